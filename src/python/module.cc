// namedice._namedice: the library's calls for the Python package. The
// package's __init__.py checks and converts every argument; these calls take
// them checked (gender, form and format as the library's enum values, seeds
// as dice states) and release the GIL while they roll.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "namedice/namedice.h"

namespace py = pybind11;

namespace {

using namedice::Dice;
using namedice::Form;
using namedice::Format;
using namedice::Gender;
using namedice::Name;
using namedice::Shape;
using namedice::Style;

// The lists' entries in every form, 100 + 100 + 272.
constexpr std::size_t ENTRIES = 472;

// One Python str for each text of the lists, made once: a part of a Name
// is a lookup, not a decoding.
class Texts {
 public:
  Texts() {
    for (const Form form : {Form::listed, Form::plain, Form::german}) {
      const std::string_view* texts = namedice::detail::entry_texts(form);
      for (std::size_t i = 0; i < ENTRIES; ++i) {
        const std::string_view text = texts[i];
        const Key key{text.data(), text.size()};
        if (strings_.find(key) == strings_.end()) {
          strings_.emplace(key, py::str(text.data(), text.size()));
        }
      }
    }
  }
  // The str of `text`, one of the lists' texts.
  py::str of(std::string_view text) const {
    const auto found = strings_.find(Key{text.data(), text.size()});
    return found != strings_.end() ? found->second
                                   : py::str(text.data(), text.size());
  }

 private:
  struct Key {
    const char* data;
    std::size_t size;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept {
      return std::hash<const void*>()(key.data) ^ (key.size * 0x9E3779B9U);
    }
  };
  std::unordered_map<Key, py::str, KeyHash> strings_;
};

// Made on import, never destroyed: its str objects must not be released
// after the interpreter has gone.
const Texts* texts = nullptr;

py::tuple tuple_of(const Name::Parts& parts) {
  py::tuple result(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    result[i] = texts->of(parts[i]);
  }
  return result;
}

// The parts joined by single spaces.
std::string joined(const Name& name) {
  std::string text;
  for (const Name::Parts& parts : {name.given(), name.surnames()}) {
    for (const std::string_view part : parts) {
      if (!text.empty()) {
        text += ' ';
      }
      text += part;
    }
  }
  return text;
}

// A hash of what the name reads, so that names that are == hash alike
// whatever their form: FNV-1a over the texts, each ended by a 0 byte and
// the given names by a 1 byte.
std::size_t hash_of(const Name& name) {
  std::uint64_t hash = 0xCBF29CE484222325U;
  const auto add = [&hash](unsigned char byte) {
    hash = (hash ^ byte) * 0x100000001B3U;
  };
  for (const std::string_view part : name.given()) {
    for (const char c : part) {
      add(static_cast<unsigned char>(c));
    }
    add(0);
  }
  add(1);
  for (const std::string_view part : name.surnames()) {
    for (const char c : part) {
      add(static_cast<unsigned char>(c));
    }
    add(0);
  }
  return static_cast<std::size_t>(hash);
}

const char* gender_word(Gender gender) {
  switch (gender) {
    case Gender::male:
      return "male";
    case Gender::female:
      return "female";
    default:
      return "none";
  }
}

const char* form_word(Form form) {
  switch (form) {
    case Form::plain:
      return "plain";
    case Form::german:
      return "german";
    default:
      return "listed";
  }
}

std::string repr_of(const Name& name) {
  const auto parts = [](const Name::Parts& list) {
    std::string text = "(";
    for (const std::string_view part : list) {
      text += py::repr(texts->of(part)).cast<std::string>();
      text += ", ";
    }
    if (list.size() > 1) {
      text.resize(text.size() - 1);
      text.back() = ')';
    } else {
      text += ")";
      if (list.size() == 1) {
        text.erase(text.size() - 2, 1);
      }
    }
    return text;
  };
  return "Name(given=" + parts(name.given()) +
         ", surnames=" + parts(name.surnames()) + ", gender='" +
         gender_word(name.gender()) + "')";
}

Shape shape_of(int gender, std::int32_t given, std::int32_t surnames) {
  return {static_cast<Gender>(gender), given, surnames};
}

Dice dice_of(std::optional<std::uint32_t> seed) {
  return seed ? Dice(*seed) : Dice::from_clock();
}

// How many distinct names a --unique run of `shape` can take from one
// seed's names: the shape's distinct names, or the names of one round of
// the stream where fewer.
std::uint64_t capacity_of(const Shape& shape, Form form) {
  const std::optional<std::uint64_t> distinct =
      namedice::distinct_names(shape, form);
  const std::uint64_t round =
      namedice::stream_period(shape).value_or(std::uint64_t{1} << 31U);
  return distinct ? std::min(*distinct, round) : round;
}

std::string asked_words(std::uint64_t skip, std::uint64_t count) {
  const std::string asked = std::to_string(skip + count);
  if (skip == 0) {
    return "the " + asked + " asked for";
  }
  return "the " + asked + " that skip=" + std::to_string(skip) +
         " and count=" + std::to_string(count) + " ask for";
}

// Raises ValueError where a unique run of `shape` cannot give skip + count
// names from any seed, as the program refuses such a run before it rolls.
void check_unique(const Shape& shape, Form form, std::uint64_t skip,
                  std::uint64_t count) {
  if (skip > std::numeric_limits<std::uint64_t>::max() - count) {
    throw py::value_error(
        "unique: skip and count ask for more than 18446744073709551615 "
        "names");
  }
  const std::uint64_t asked = skip + count;
  const std::optional<std::uint64_t> distinct =
      namedice::distinct_names(shape, form);
  const std::optional<std::uint64_t> period = namedice::stream_period(shape);
  const std::uint64_t capacity = capacity_of(shape, form);
  if (asked <= capacity) {
    return;
  }
  std::string message;
  if (distinct && *distinct == capacity) {
    message = "unique: these settings give only " + std::to_string(capacity) +
              " distinct name" + (capacity == 1 ? "" : "s") + ", fewer than " +
              asked_words(skip, count);
  } else if (period) {
    message = "unique: the names of every seed repeat after " +
              std::to_string(*period) + " names, fewer than " +
              asked_words(skip, count);
  } else {
    message = "unique: the names of every seed repeat after at most " +
              std::to_string(capacity) + " names, fewer than " +
              asked_words(skip, count);
  }
  throw py::value_error(message);
}

// Raises the Python exception for a library error of a unique run from
// `seed` that started rolling.
[[noreturn]] void raise_error(std::errc error, std::uint32_t seed,
                              std::uint64_t skip, std::uint64_t count) {
  if (error == std::errc::not_enough_memory) {
    throw std::bad_alloc();
  }
  if (error == std::errc::result_out_of_range) {
    throw py::value_error("unique: the names of seed " + std::to_string(seed) +
                          " repeat before " + asked_words(skip, count) +
                          " distinct names");
  }
  throw std::system_error(std::make_error_code(error));
}

// Rolls `count` names from `dice`: after `skip` names, or with `unique`
// after `skip` distinct names, names unlike every one before them.
std::vector<Name> roll(Dice& dice, std::uint64_t count, const Shape& shape,
                       Form form, bool unique, std::uint64_t skip) {
  if (unique) {
    check_unique(shape, form, skip, count);
  }
  if (count > std::numeric_limits<std::size_t>::max() / sizeof(Name)) {
    throw std::bad_alloc();
  }
  std::vector<Name> names(static_cast<std::size_t>(count));
  const std::uint32_t seed = dice.state();
  std::errc error{};
  {
    py::gil_scoped_release release;
    if (unique) {
      error = namedice::roll_distinct_names(dice, skip, names, shape, form);
    } else {
      namedice::skip_names(dice, skip, shape);
      for (Name& name : names) {
        name = namedice::roll_name(dice, shape, form);
      }
    }
  }
  if (error != std::errc{}) {
    raise_error(error, seed, skip, count);
  }
  return names;
}

py::list list_of(std::vector<Name>&& names) {
  py::list result(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    result[i] = py::cast(names[i]);
  }
  names.clear();
  return result;
}

py::list names(std::uint64_t count, std::optional<std::uint32_t> seed,
               int gender, std::int32_t given, std::int32_t surnames, int form,
               bool unique, std::uint64_t skip) {
  Dice dice = dice_of(seed);
  return list_of(roll(dice, count, shape_of(gender, given, surnames),
                      static_cast<Form>(form), unique, skip));
}

// The next `count` names of the stream at `state`, and the state after
// them.
py::tuple roll_on(std::uint32_t state, std::uint64_t count, int gender,
                  std::int32_t given, std::int32_t surnames, int form) {
  Dice dice(state);
  py::list rolled = list_of(roll(dice, count, shape_of(gender, given, surnames),
                                 static_cast<Form>(form), false, 0));
  return py::make_tuple(rolled, dice.state());
}

// Distinct names `skip` to `skip + count` of the stream at `state`; where
// the stream comes round before, those it holds.
py::list distinct_from(std::uint32_t state, std::uint64_t skip,
                       std::uint64_t count, int gender, std::int32_t given,
                       std::int32_t surnames, int form) {
  const Shape shape = shape_of(gender, given, surnames);
  const Form name_form = static_cast<Form>(form);
  const std::uint64_t capacity = capacity_of(shape, name_form);
  if (skip >= capacity) {
    return py::list();
  }
  count = std::min(count, capacity - skip);
  Dice dice(state);
  try {
    return list_of(roll(dice, count, shape, name_form, true, skip));
  } catch (const py::value_error&) {
    // The seed's names came round: count those it has, and take them.
  }
  std::uint64_t found = 0;
  {
    py::gil_scoped_release release;
    Dice counting(state);
    (void)namedice::write_distinct_names(
        [&found](std::string_view block) {
          found += static_cast<std::uint64_t>(
              std::count(block.begin(), block.end(), '\n'));
          return true;
        },
        counting, skip, count, shape, {Format::text, name_form});
  }
  dice = Dice(state);
  return list_of(roll(dice, found, shape, name_form, true, skip));
}

Name record(std::uint64_t k, std::uint32_t seed, int gender, std::int32_t given,
            std::int32_t surnames, int form, bool unique) {
  Dice dice(seed);
  return roll(dice, 1, shape_of(gender, given, surnames),
              static_cast<Form>(form), unique, k)
      .front();
}

py::list records(const std::vector<std::uint64_t>& ks, std::uint32_t seed,
                 int gender, std::int32_t given, std::int32_t surnames,
                 int form, bool unique) {
  const Shape shape = shape_of(gender, given, surnames);
  const Form name_form = static_cast<Form>(form);
  std::vector<std::size_t> order(ks.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  std::sort(order.begin(), order.end(),
            [&ks](std::size_t a, std::size_t b) { return ks[a] < ks[b]; });
  std::vector<Name> found(ks.size());
  if (!ks.empty() && unique) {
    // One distinct run up to the largest index.
    const std::uint64_t last = ks[order.back()];
    Dice dice(seed);
    const std::vector<Name> run =
        roll(dice, last + 1, shape, name_form, true, 0);
    for (std::size_t i = 0; i < ks.size(); ++i) {
      found[i] = run[static_cast<std::size_t>(ks[i])];
    }
  } else if (!ks.empty()) {
    py::gil_scoped_release release;
    // From one index to the next on one dice, each name rolled on a copy.
    Dice dice(seed);
    std::uint64_t at = 0;
    for (const std::size_t i : order) {
      namedice::skip_names(dice, ks[i] - at, shape);
      at = ks[i];
      Dice copy = dice;
      found[i] = namedice::roll_name(copy, shape, name_form);
    }
  }
  return list_of(std::move(found));
}

// What write() writes to a Python file through its write method: blocks
// handed over with the GIL held, signals checked after each.
class PythonSink {
 public:
  PythonSink(py::object write, std::string header)
      : write_(std::move(write)), header_(std::move(header)) {}

  // The sink's callback: runs without the GIL, returns whether to go on.
  bool operator()(std::string_view block) noexcept {
    py::gil_scoped_acquire acquire;
    try {
      if (!header_.empty()) {
        hand_over(header_);
        header_.clear();
      }
      hand_over(block);
      if (PyErr_CheckSignals() != 0) {
        throw py::error_already_set();
      }
      return true;
    } catch (py::error_already_set& error) {
      error_ = std::move(error);
    } catch (...) {
      failure_ = std::current_exception();
    }
    return false;
  }

  // The header, where no block has taken it yet.
  void finish() {
    if (!header_.empty()) {
      hand_over(header_);
      header_.clear();
    }
  }

  // Raises what the file or a signal raised, if anything did.
  void raise_stored() {
    if (error_) {
      throw std::move(*error_);
    }
    if (failure_) {
      std::rethrow_exception(failure_);
    }
  }

 private:
  // Writes `bytes` whole: a raw file may take a part of them at a time.
  void hand_over(std::string_view bytes) {
    py::bytes data(bytes.data(), bytes.size());
    std::size_t written = 0;
    while (true) {
      const py::object result = write_(data);
      if (!py::isinstance<py::int_>(result)) {
        return;
      }
      const auto took = result.cast<std::size_t>();
      if (took == 0 || took >= bytes.size() - written) {
        return;
      }
      written += took;
      data = py::bytes(bytes.data() + written, bytes.size() - written);
    }
  }

  py::object write_;
  std::string header_;
  std::optional<py::error_already_set> error_;
  std::exception_ptr failure_;
};

void write_file(py::object write_method, std::uint64_t count,
                std::optional<std::uint32_t> seed, int gender,
                std::int32_t given, std::int32_t surnames, int form, int format,
                bool header, bool unique, std::uint64_t skip) {
  const Shape shape = shape_of(gender, given, surnames);
  const Style style{static_cast<Format>(format), static_cast<Form>(form)};
  std::string header_line;
  if (header) {
    header_line =
        style.format == Format::csv ? "given,surnames\n" : "given\tsurnames\n";
  }
  if (unique) {
    check_unique(shape, style.form, skip, count);
  }
  Dice dice = dice_of(seed);
  const std::uint32_t start = dice.state();
  PythonSink sink(std::move(write_method), std::move(header_line));
  if (!unique) {
    // The program writes the header first, whatever follows.
    sink.finish();
  }
  std::errc error{};
  {
    py::gil_scoped_release release;
    if (unique) {
      error =
          namedice::write_distinct_names(sink, dice, skip, count, shape, style);
    } else {
      namedice::skip_names(dice, skip, shape);
      error = namedice::write_names(sink, dice, count, shape, style);
    }
  }
  sink.raise_stored();
  if (error == std::errc{} || error == std::errc::result_out_of_range) {
    // A run that started writes its header even without names.
    sink.finish();
  }
  if (error != std::errc{}) {
    raise_error(error, start, skip, count);
  }
}

std::optional<std::uint64_t> distinct_count(int gender, std::int32_t given,
                                            std::int32_t surnames, int form) {
  return namedice::distinct_names(shape_of(gender, given, surnames),
                                  static_cast<Form>(form));
}

}  // namespace

PYBIND11_MODULE(_namedice, module) {
  module.doc() =
      "The namedice library's calls; use them through the namedice package.";
  texts = new Texts();

  py::class_<Name>(module, "Name",
                   "One name: its given names and surnames, as texts of the "
                   "built-in lists in the spelling it was rolled in.")
      .def_property_readonly(
          "given", [](const Name& name) { return tuple_of(name.given()); },
          "The given names, in order (empty without given names).")
      .def_property_readonly(
          "surnames",
          [](const Name& name) { return tuple_of(name.surnames()); },
          "The surnames, in order.")
      .def_property_readonly(
          "gender", [](const Name& name) { return gender_word(name.gender()); },
          "'male' or 'female', whose given names these are (a mixed roll "
          "says which), or 'none' without given names.")
      .def_property_readonly(
          "spelling", [](const Name& name) { return form_word(name.form()); },
          "The spelling of its texts: 'listed', 'plain' or 'german'.")
      .def("__str__", &joined,
           "The parts joined by single spaces, with no space at the end.")
      .def("__repr__", &repr_of)
      .def("__hash__", &hash_of)
      .def(
          "__eq__",
          [](const Name& a, const py::object& b) -> py::object {
            if (!py::isinstance<Name>(b)) {
              return py::reinterpret_borrow<py::object>(Py_NotImplemented);
            }
            return py::bool_(a == b.cast<const Name&>());
          },
          py::is_operator())
      .def(
          "__ne__",
          [](const Name& a, const py::object& b) -> py::object {
            if (!py::isinstance<Name>(b)) {
              return py::reinterpret_borrow<py::object>(Py_NotImplemented);
            }
            return py::bool_(!(a == b.cast<const Name&>()));
          },
          py::is_operator());

  module.def("version", [] { return std::string(namedice::version()); });
  module.def("names", &names);
  module.def("roll_on", &roll_on);
  module.def("distinct_from", &distinct_from);
  module.def("record", &record);
  module.def("records", &records);
  module.def("write", &write_file);
  module.def("distinct_count", &distinct_count);
  module.def(
      "skip_state", [](std::uint32_t state, std::uint64_t count, int gender,
                       std::int32_t given, std::int32_t surnames) {
        Dice dice(state);
        {
          py::gil_scoped_release release;
          namedice::skip_names(dice, count, shape_of(gender, given, surnames));
        }
        return dice.state();
      });
  module.def("check_unique",
             [](int gender, std::int32_t given, std::int32_t surnames, int form,
                std::uint64_t skip, std::uint64_t count) {
               check_unique(shape_of(gender, given, surnames),
                            static_cast<Form>(form), skip, count);
             });
  module.def("clock_seed", [] { return Dice::from_clock().state(); });
}
