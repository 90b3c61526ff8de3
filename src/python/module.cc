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
#include <type_traits>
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
  return "Name(given=" + py::repr(tuple_of(name.given())).cast<std::string>() +
         ", surnames=" +
         py::repr(tuple_of(name.surnames())).cast<std::string>() +
         ", gender='" + gender_word(name.gender()) + "')";
}

// namedice.Name: a CPython type of its own that holds the library's Name
// inline, made without pybind11's instance machinery, so that a list of
// names costs one small allocation a name. With pybind11's class_<Name> a
// default name cost about 0.8 us; this way, 0.1 us (bench/python).
struct NameObject {
  PyObject_HEAD Name name;
};
static_assert(std::is_trivially_destructible_v<Name>);

PyTypeObject* name_type = nullptr;

// A new namedice.Name holding `name`.
py::object wrap(const Name& name) {
  auto* object = static_cast<NameObject*>(PyObject_Malloc(sizeof(NameObject)));
  if (object == nullptr) {
    throw std::bad_alloc();
  }
  PyObject_Init(reinterpret_cast<PyObject*>(object), name_type);
  new (&object->name) Name(name);
  return py::reinterpret_steal<py::object>(reinterpret_cast<PyObject*>(object));
}

const Name& name_in(PyObject* self) {
  return reinterpret_cast<NameObject*>(self)->name;
}

// Runs `make`, which returns a py::object, for a slot of the type: its
// result as a new reference, or nullptr with the Python error set.
template <class Make>
PyObject* slot(Make&& make) noexcept {
  try {
    return make().release().ptr();
  } catch (py::error_already_set& error) {
    error.restore();
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  } catch (const std::exception& error) {
    PyErr_SetString(PyExc_RuntimeError, error.what());
  }
  return nullptr;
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
    PyList_SET_ITEM(result.ptr(), static_cast<Py_ssize_t>(i),
                    wrap(names[i]).release().ptr());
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

py::object record(std::uint64_t k, std::uint32_t seed, int gender,
                  std::int32_t given, std::int32_t surnames, int form,
                  bool unique) {
  Dice dice(seed);
  return wrap(roll(dice, 1, shape_of(gender, given, surnames),
                   static_cast<Form>(form), unique, k)
                  .front());
}

// The indices of `items` as whole numbers from 0 to 2^64 - 1, checked
// here rather than in Python, where a check a record cost more than the
// record (400 ms a million, against 0.8 s for the whole call).
std::vector<std::uint64_t> indices_of(const py::iterable& items) {
  std::vector<std::uint64_t> ks;
  if (PyList_Check(items.ptr()) || PyTuple_Check(items.ptr())) {
    ks.reserve(static_cast<std::size_t>(PySequence_Size(items.ptr())));
  }
  const auto where = [&ks] { return "ks[" + std::to_string(ks.size()) + "]"; };
  for (const py::handle item : items) {
    if (PyBool_Check(item.ptr()) != 0) {
      throw py::type_error(where() + " must be a whole number, not bool");
    }
    const py::object number =
        py::reinterpret_steal<py::object>(PyNumber_Index(item.ptr()));
    if (!number) {
      PyErr_Clear();
      throw py::type_error(where() + " must be a whole number, not " +
                           std::string(Py_TYPE(item.ptr())->tp_name));
    }
    const unsigned long long k = PyLong_AsUnsignedLongLong(number.ptr());
    if (k == static_cast<unsigned long long>(-1) &&
        PyErr_Occurred() != nullptr) {
      PyErr_Clear();
      throw py::value_error(
          where() + " must be from 0 to " +
          std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", not " +
          py::str(number).cast<std::string>());
    }
    ks.push_back(static_cast<std::uint64_t>(k));
  }
  return ks;
}

py::list records(const py::iterable& items, std::uint32_t seed, int gender,
                 std::int32_t given, std::int32_t surnames, int form,
                 bool unique) {
  const std::vector<std::uint64_t> ks = indices_of(items);
  const Shape shape = shape_of(gender, given, surnames);
  const Form name_form = static_cast<Form>(form);
  py::list found(ks.size());
  if (ks.empty()) {
    return found;
  }
  const auto put = [&found](std::size_t i, const Name& name) {
    PyList_SET_ITEM(found.ptr(), static_cast<Py_ssize_t>(i),
                    wrap(name).release().ptr());
  };
  if (unique) {
    // One distinct run up to the largest index, which the settings must
    // reach (and which must not be the last whole number, 2^64 - 1).
    const std::uint64_t last = *std::max_element(ks.begin(), ks.end());
    check_unique(shape, name_form, last, 1);
    Dice dice(seed);
    const std::vector<Name> run =
        roll(dice, last + 1, shape, name_form, true, 0);
    for (std::size_t i = 0; i < ks.size(); ++i) {
      put(i, run[static_cast<std::size_t>(ks[i])]);
    }
    return found;
  }
  // From one index to the next in the order of the indices, on one dice,
  // each name rolled on a copy and put straight into its place in the list.
  // Sorting (index, place) pairs, not places by their index, and no vector
  // of Name between: a million records in 0.4 s instead of 0.7.
  std::vector<std::pair<std::uint64_t, std::size_t>> order(ks.size());
  for (std::size_t i = 0; i < ks.size(); ++i) {
    order[i] = {ks[i], i};
  }
  std::sort(order.begin(), order.end());
  Dice dice(seed);
  std::uint64_t at = 0;
  for (const auto& [k, i] : order) {
    namedice::skip_names(dice, k - at, shape);
    at = k;
    Dice copy = dice;
    put(i, namedice::roll_name(copy, shape, name_form));
  }
  return found;
}

// What write() writes to a Python file through a callable: each block handed
// over once, as bytes, with the GIL held, and signals checked after each.
// What the callable returns is ignored: the package's writer for a raw file
// completes its short writes.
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
  void hand_over(std::string_view bytes) {
    write_(py::bytes(bytes.data(), bytes.size()));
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

// The slots of namedice.Name.
PyObject* name_given(PyObject* self, void*) {
  return slot([self] { return tuple_of(name_in(self).given()); });
}
PyObject* name_surnames(PyObject* self, void*) {
  return slot([self] { return tuple_of(name_in(self).surnames()); });
}
PyObject* name_gender(PyObject* self, void*) {
  return PyUnicode_FromString(gender_word(name_in(self).gender()));
}
PyObject* name_spelling(PyObject* self, void*) {
  return PyUnicode_FromString(form_word(name_in(self).form()));
}
PyObject* name_str(PyObject* self) {
  return slot([self] {
    const std::string text = namedice::full_name(name_in(self));
    return py::reinterpret_steal<py::object>(PyUnicode_DecodeUTF8(
        text.data(), static_cast<Py_ssize_t>(text.size()), nullptr));
  });
}
PyObject* name_repr(PyObject* self) {
  return slot([self] { return py::str(repr_of(name_in(self))); });
}
Py_hash_t name_hash(PyObject* self) {
  const auto hash = static_cast<Py_hash_t>(std::hash<Name>{}(name_in(self)));
  return hash == -1 ? -2 : hash;  // -1 says "error" to Python
}
PyObject* name_compare(PyObject* a, PyObject* b, int op) {
  if (Py_TYPE(b) != name_type || (op != Py_EQ && op != Py_NE)) {
    Py_RETURN_NOTIMPLEMENTED;
  }
  const bool equal = name_in(a) == name_in(b);
  return PyBool_FromLong((op == Py_EQ) == equal ? 1 : 0);
}
// A Name is a value no call changes: a copy is the name itself.
PyObject* name_copy(PyObject* self, PyObject* /*unused*/) {
  Py_INCREF(self);
  return self;
}

void name_dealloc(PyObject* self) { PyObject_Free(self); }

PyTypeObject* make_name_type() {
  static PyGetSetDef getset[] = {
      {"given", name_given, nullptr,
       "The given names, in order (empty without given names).", nullptr},
      {"surnames", name_surnames, nullptr, "The surnames, in order.", nullptr},
      {"gender", name_gender, nullptr,
       "'male' or 'female', whose given names these are (a mixed roll says "
       "which), or 'none' without given names.",
       nullptr},
      {"spelling", name_spelling, nullptr,
       "The spelling of its texts: 'listed', 'plain' or 'german'.", nullptr},
      {nullptr, nullptr, nullptr, nullptr, nullptr}};
  static PyMethodDef methods[] = {
      {"__copy__", name_copy, METH_NOARGS,
       "The name itself: names are values."},
      {"__deepcopy__", name_copy, METH_O, "The name itself: names are values."},
      {nullptr, nullptr, 0, nullptr}};
  // A static type: Python cannot make one (no tp_new), nor change it.
  static PyTypeObject type{};
  Py_SET_REFCNT(reinterpret_cast<PyObject*>(&type), 1);
  type.tp_name = "namedice.Name";
  type.tp_basicsize = static_cast<Py_ssize_t>(sizeof(NameObject));
  type.tp_flags = Py_TPFLAGS_DEFAULT;
  type.tp_doc =
      "One name: its given names and surnames, as texts of the built-in "
      "lists in the spelling it was rolled in. str() joins the parts by "
      "single spaces; names are equal, and hash alike, when they read the "
      "same.";
  type.tp_methods = methods;
  type.tp_getset = getset;
  type.tp_str = name_str;
  type.tp_repr = name_repr;
  type.tp_hash = name_hash;
  type.tp_richcompare = name_compare;
  type.tp_dealloc = name_dealloc;
  if (PyType_Ready(&type) != 0) {
    throw py::error_already_set();
  }
  return &type;
}

}  // namespace

PYBIND11_MODULE(_namedice, module) {
  module.doc() =
      "The namedice library's calls; use them through the namedice package.";
  texts = new Texts();

  name_type = make_name_type();
  module.add_object("Name", reinterpret_cast<PyObject*>(name_type));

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
