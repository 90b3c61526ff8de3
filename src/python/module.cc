// namedice._namedice: the library's calls for the Python package. The
// package's __init__.py checks and converts every argument; these calls take
// them checked (gender, form and format as the library's enum values, seeds
// as dice states). They roll without the GIL, a chunk of names at a time,
// make the chunk's Python objects with it, and look for signals between
// chunks, so that other threads run and Ctrl-C stops a call within
// milliseconds.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/memory_limit.h"
#include "distinct/distinct.h"
#include "library/internal.h"
#include "namedice/namedice.h"
#include "names/line_stream.h"
#include "names/names.h"

namespace py = pybind11;

namespace {

using namedice::Dice;
using namedice::DistinctRun;
using namedice::Form;
using namedice::Format;
using namedice::Gender;
using namedice::LinePlan;
using namedice::Name;
using namedice::NamePlaces;
using namedice::Shape;
using namedice::Style;

// The lists' entries, 100 + 100 + 272, and the first surname's place.
constexpr std::size_t ENTRIES = 472;
constexpr std::uint16_t FIRST_SURNAME = 200;
constexpr std::uint16_t FIRST_FEMALE = 100;

// Names rolled without the GIL before their objects are made with it:
// about a millisecond of work for the default shape (bench/python: a
// million names in some 70 ms).
constexpr std::size_t CHUNK = 16384;
// Lines a long skip steps between looks for signals: at the 20 to 50
// million lines a second skip_names() steps, 20 to 50 ms.
constexpr std::uint64_t SKIP_STEP = std::uint64_t{1} << 20U;
// Below this many names a call keeps the GIL: releasing it costs more.
constexpr std::uint64_t KEEP_GIL_BELOW = 256;

// The GIL released for the scope where `release`, else kept.
class MaybeRelease {
 public:
  explicit MaybeRelease(bool release) {
    if (release) {
      released_.emplace();
    }
  }

 private:
  std::optional<py::gil_scoped_release> released_;
};

// Raises what a signal handler raised (KeyboardInterrupt for Ctrl-C).
void check_signals() {
  if (PyErr_CheckSignals() != 0) {
    throw py::error_already_set();
  }
}

// One Python str for each text of the lists in each form, made once: a
// part of a Name is a lookup, not a decoding. Never released: the str
// objects must outlive every Name.
PyObject* entry_strs[3][ENTRIES];

void make_entry_strs() {
  for (const Form form : {Form::listed, Form::plain, Form::german}) {
    const std::string_view* texts = namedice::detail::entry_texts(form);
    for (std::size_t i = 0; i < ENTRIES; ++i) {
      PyObject* text = PyUnicode_DecodeUTF8(
          texts[i].data(), static_cast<Py_ssize_t>(texts[i].size()), nullptr);
      if (text == nullptr) {
        throw py::error_already_set();
      }
      entry_strs[static_cast<int>(form)][i] = text;
    }
  }
}

// namedice.Name: a CPython type of its own, a variable-sized object that
// holds the places of a name's parts in the lists, 2 bytes each, after a
// head of 26 bytes: a default name takes 32 bytes, against 123 for the
// library's Name and about 60 for its text as a str.
struct NameObject {
  PyVarObject head;    // its ob_size: the name's parts
  std::uint8_t given;  // the given names, the first parts
  std::uint8_t form;
};
constexpr Py_ssize_t PLACES_AT = offsetof(NameObject, form) + 1;

PyTypeObject* name_type = nullptr;

unsigned char* places_in(PyObject* self) {
  return reinterpret_cast<unsigned char*>(self) + PLACES_AT;
}

// A new namedice.Name, or nullptr with MemoryError set.
PyObject* make_name(NamePlaces counts, const std::uint16_t* places) noexcept {
  const std::size_t parts = std::size_t{counts.given} + counts.surnames;
  PyVarObject* object =
      PyObject_NewVar(PyVarObject, name_type, static_cast<Py_ssize_t>(parts));
  if (object == nullptr) {
    return nullptr;
  }
  auto* name = reinterpret_cast<NameObject*>(object);
  name->given = counts.given;
  name->form = static_cast<std::uint8_t>(counts.form);
  std::memcpy(places_in(reinterpret_cast<PyObject*>(object)), places,
              parts * sizeof(std::uint16_t));
  return reinterpret_cast<PyObject*>(object);
}

// A new namedice.Name; raises MemoryError where it cannot be made.
py::object new_name(NamePlaces counts, const std::uint16_t* places) {
  PyObject* name = make_name(counts, places);
  if (name == nullptr) {
    throw py::error_already_set();
  }
  return py::reinterpret_steal<py::object>(name);
}

// Puts a new reference `value`, or the error its maker set, at `at` of
// `list`, whose place there is empty.
void put(py::list& list, std::size_t at, PyObject* value) {
  if (value == nullptr) {
    throw py::error_already_set();
  }
  PyList_SET_ITEM(list.ptr(), static_cast<Py_ssize_t>(at), value);
}

// What a namedice.Name holds: its counts, and its places in `places`.
NamePlaces held_in(PyObject* self, std::uint16_t* places) {
  const auto* name = reinterpret_cast<const NameObject*>(self);
  const auto parts = static_cast<std::size_t>(Py_SIZE(self));
  std::memcpy(places, places_in(self), parts * sizeof(std::uint16_t));
  return {name->given, static_cast<std::uint8_t>(parts - name->given),
          static_cast<Form>(name->form)};
}

// The library's Name for a namedice.Name.
Name name_in(PyObject* self) {
  std::uint16_t places[namedice::MAX_NAME_PARTS];
  const NamePlaces counts = held_in(self, places);
  return namedice::name_of_places(counts, places);
}

// The name as people write it, in `buffer`.
std::string_view full_text(const Name& name,
                           char (&buffer)[namedice::MAX_NAME_TEXT]) {
  const std::to_chars_result written =
      namedice::to_chars(buffer, buffer + sizeof buffer, name);
  std::size_t size = static_cast<std::size_t>(written.ptr - buffer);
  if (size > 0) {
    --size;  // the space after the last part
  }
  return {buffer, size};
}

PyObject* str_of(const Name& name) {
  char buffer[namedice::MAX_NAME_TEXT];
  const std::string_view text = full_text(name, buffer);
  return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()),
                              nullptr);
}

// Names rolled without the GIL, kept as places until their objects are
// made with it.
class Chunk {
 public:
  explicit Chunk(const Shape& shape)
      : parts_(std::min<std::size_t>(
            static_cast<std::size_t>(std::max(shape.given_count, 0)) +
                static_cast<std::size_t>(std::max(shape.surname_count, 0)),
            namedice::MAX_NAME_PARTS)),
        places_(CHUNK * parts_ + namedice::MAX_NAME_PARTS) {
    counts_.reserve(CHUNK);
  }

  void clear() noexcept {
    counts_.clear();
    used_ = 0;
  }
  std::size_t size() const noexcept { return counts_.size(); }
  // Whether it has room for `more` names.
  bool room(std::size_t more) const noexcept {
    return counts_.size() + more <= CHUNK;
  }
  // Allocates nothing.
  void add(const Name& name) noexcept {
    counts_.push_back(namedice::name_places(name, places_.data() + used_));
    used_ += std::size_t{counts_.back().given} + counts_.back().surnames;
  }
  // Calls `use(counts, places)` for each name, in order.
  template <class Use>
  void each(Use&& use) const {
    std::size_t at = 0;
    for (const NamePlaces& counts : counts_) {
      use(counts, places_.data() + at);
      at += std::size_t{counts.given} + counts.surnames;
    }
  }

 private:
  std::size_t parts_;  // the most a name of the shape has
  std::vector<NamePlaces> counts_;
  std::vector<std::uint16_t> places_;
  std::size_t used_ = 0;
};

Shape shape_of(int gender, std::int32_t given, std::int32_t surnames) {
  return {static_cast<Gender>(gender), given, surnames};
}

// How many distinct names a unique run of `shape` can take from one
// seed's names: the shape's distinct names, or the names of one round of
// the stream where fewer.
std::uint64_t capacity_of(const Shape& shape, Form form) {
  const std::optional<std::uint64_t> distinct =
      namedice::distinct_names(shape, form);
  const std::uint64_t round =
      namedice::stream_period(shape).value_or(std::uint64_t{1} << 31U);
  return distinct ? std::min(*distinct, round) : round;
}

// How a call asked for its names, in the caller's words: "the 30000 asked
// for", "the 30001 that record k=30000 needs".
using Words = std::string (*)(std::uint64_t skip, std::uint64_t count);

std::string count_words(std::uint64_t skip, std::uint64_t count) {
  const std::string asked = std::to_string(skip + count);
  if (skip == 0) {
    return "the " + asked + " asked for";
  }
  return "the " + asked + " that skip=" + std::to_string(skip) +
         " and count=" + std::to_string(count) + " ask for";
}

// A record's: skip + count names, the last of them record k.
std::string record_words(std::uint64_t skip, std::uint64_t count) {
  return "the " + std::to_string(skip + count) +
         " that record k=" + std::to_string(skip + count - 1) + " needs";
}

std::string records_words(std::uint64_t skip, std::uint64_t count) {
  return "the " + std::to_string(skip + count) + " that the largest of ks, " +
         std::to_string(skip + count - 1) + ", needs";
}

// Raises ValueError where a unique run of `shape` cannot give skip + count
// names from any seed, as the program refuses such a run before it rolls.
void check_unique(const Shape& shape, Form form, std::uint64_t skip,
                  std::uint64_t count, Words words) {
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
              words(skip, count);
  } else if (period) {
    message = "unique: the names of every seed repeat after " +
              std::to_string(*period) + " names, fewer than " +
              words(skip, count);
  } else {
    message = "unique: the names of every seed repeat after at most " +
              std::to_string(capacity) + " names, fewer than " +
              words(skip, count);
  }
  throw py::value_error(message);
}

// "about 3.2 GB", as the program writes a size.
std::string bytes_words(std::uint64_t bytes) {
  const double value = static_cast<double>(bytes);
  char text[64];
  if (value >= 1e12) {
    (void)std::snprintf(text, sizeof text, "about %.1f TB", value / 1e12);
  } else if (value >= 1e9) {
    (void)std::snprintf(text, sizeof text, "about %.1f GB", value / 1e9);
  } else {
    (void)std::snprintf(text, sizeof text, "about %.0f MB",
                        value / 1e6 < 1 ? 1 : value / 1e6);
  }
  return text;
}

std::string bound_words(namedice::MemoryBound bound) {
  switch (bound) {
    case namedice::MemoryBound::address_space:
      return " under this process's address space limit (ulimit -v)";
    case namedice::MemoryBound::data:
      return " under this process's data limit (ulimit -d)";
    case namedice::MemoryBound::cgroup:
      return " under the memory limit of this process's cgroup";
    case namedice::MemoryBound::job:
      return " under the memory limit of this process's job";
    default:
      return "";
  }
}

// The fewest bytes a list of `count` values takes, each at least `each`
// bytes and its place in the list.
std::uint64_t list_bytes(std::uint64_t count, std::uint64_t each) {
  const std::uint64_t per = each + sizeof(PyObject*);
  return count > std::numeric_limits<std::uint64_t>::max() / per
             ? std::numeric_limits<std::uint64_t>::max()
             : count * per;
}

// Raises MemoryError before anything is made where `bytes` for `count`
// values would not fit the memory the process may take, as the program
// refuses a distinct run it has no room for.
void check_room(const char* what, std::uint64_t count, std::uint64_t bytes) {
  // Reading the limits costs some tens of microseconds: not for lists
  // any machine holds.
  if (bytes < (std::uint64_t{64} << 20U)) {
    return;
  }
  const namedice::MemoryBound bound = namedice::memory_bound({bytes, bytes});
  if (bound == namedice::MemoryBound::none &&
      bytes / sizeof(PyObject*) <= static_cast<std::uint64_t>(PY_SSIZE_T_MAX)) {
    return;
  }
  PyErr_SetString(PyExc_MemoryError,
                  ("not enough memory for " + std::to_string(count) + " " +
                   what + " (" + bytes_words(bytes) + ")" + bound_words(bound))
                      .c_str());
  throw py::error_already_set();
}

// The fewest bytes of a Name object, and of a str of a name.
constexpr std::uint64_t NAME_BYTES = 32;
constexpr std::uint64_t STR_BYTES = 64;

// Raises the Python exception for a library error of a unique run from
// `seed` that started rolling and found `found` distinct names.
[[noreturn]] void raise_error(std::errc error, std::uint32_t seed,
                              std::uint64_t found, std::uint64_t skip,
                              std::uint64_t count, Words words) {
  if (error == std::errc::not_enough_memory) {
    PyErr_SetString(PyExc_MemoryError,
                    "unique: the table of distinct names could not grow");
    throw py::error_already_set();
  }
  if (error == std::errc::result_out_of_range) {
    // As the program says it.
    throw py::value_error("unique: the names of seed " + std::to_string(seed) +
                          " repeat after " + std::to_string(found) +
                          " distinct name" + (found == 1 ? "" : "s") +
                          ", fewer than " + words(skip, count));
  }
  throw std::system_error(std::make_error_code(error));
}

// Moves `dice` past `count` names of `shape`, without the GIL where that
// takes a while, looking for signals every SKIP_STEP lines.
void skip_interruptibly(Dice& dice, std::uint64_t count, const Shape& shape) {
  const LinePlan plan(shape, Form::listed);
  if (plan.limit_free) {
    namedice::skip_names(dice, count, shape);  // one jump
    return;
  }
  namedice::LineSkip skip(count, plan);
  for (bool done = false; !done;) {
    {
      const MaybeRelease release(true);
      done = skip.advance(dice, SKIP_STEP);
    }
    check_signals();
  }
}

// Opens a distinct run over skip + count names, or raises.
void start_run(DistinctRun& run, std::uint64_t skip, std::uint64_t count,
               const char* what) {
  const std::errc error = run.start();
  if (error == std::errc{}) {
    return;
  }
  if (error == std::errc::not_enough_memory) {
    const std::uint64_t lines = skip + count;
    PyErr_SetString(
        PyExc_MemoryError,
        ("unique: not enough memory for " + std::to_string(lines) +
         " distinct " + what + " (" +
         bytes_words(namedice::table_bytes(run.plan(), lines)) + ")")
            .c_str());
    throw py::error_already_set();
  }
  throw std::system_error(std::make_error_code(error));
}

// Rolls `count` names of `shape` in `form` from `dice`, after `skip` names
// or, with `unique`, after `skip` distinct names and each unlike every name
// before it, CHUNK at a time without the GIL, and hands each chunk to
// `take` with the GIL. The dice ends just past the last name taken.
template <class Take>
void roll_chunks(Dice& dice, std::uint64_t count, const Shape& shape, Form form,
                 bool unique, std::uint64_t skip, Words words, Take&& take) {
  Chunk chunk(shape);
  if (!unique) {
    skip_interruptibly(dice, skip, shape);
    for (std::uint64_t left = count; left > 0;) {
      const auto size =
          static_cast<std::size_t>(std::min<std::uint64_t>(left, CHUNK));
      chunk.clear();
      {
        const MaybeRelease release(size >= KEEP_GIL_BELOW);
        for (std::size_t i = 0; i < size; ++i) {
          chunk.add(namedice::roll_name(dice, shape, form));
        }
      }
      take(chunk);
      left -= size;
      check_signals();
    }
    return;
  }
  check_unique(shape, form, skip, count, words);
  const std::uint32_t seed = dice.state();
  const LinePlan plan(shape, form);
  DistinctRun run(plan, skip, count);
  start_run(run, skip, count, "names");
  DistinctRun::Batch batch;
  while (run.wanted()) {
    chunk.clear();
    std::errc error{};
    {
      const MaybeRelease release(skip + count >= KEEP_GIL_BELOW);
      // A chunk's names, or as many lines rolled (when skipping).
      for (std::size_t rolled = 0;
           run.wanted() && chunk.room(namedice::BATCH_LINES) && rolled < CHUNK;
           rolled += batch.size) {
        error = run.next(dice, batch);
        if (error != std::errc{}) {
          break;
        }
        // The batch's names rolled again from where it started.
        Dice again = batch.first;
        for (std::size_t i = 0; i < batch.size; ++i) {
          const Name name = namedice::roll_name(again, shape, form);
          if (batch.taken[i]) {
            chunk.add(name);
          }
        }
      }
    }
    take(chunk);
    if (error != std::errc{}) {
      raise_error(error, seed, run.found(), skip, count, words);
    }
    check_signals();
  }
}

// A list of `count` values; `make` turns a name's counts and places into a
// new reference, or nullptr with the error set.
template <class Make>
py::tuple roll_list(std::uint32_t state, std::uint64_t count,
                    const Shape& shape, Form form, bool unique,
                    std::uint64_t skip, Words words, Make make) {
  py::list list(static_cast<std::size_t>(count));
  std::size_t filled = 0;
  Dice dice(state);
  try {
    roll_chunks(
        dice, count, shape, form, unique, skip, words, [&](const Chunk& chunk) {
          chunk.each([&](NamePlaces counts, const std::uint16_t* places) {
            put(list, filled, make(counts, places));
            ++filled;
          });
        });
  } catch (...) {
    // The list as far as it was filled, so that freeing it does not pass
    // over every empty place of a large count (Ctrl-C in a call of 10^8
    // names); its empty places are nullptr, which it may drop.
    Py_SET_SIZE(list.ptr(), static_cast<Py_ssize_t>(filled));
    throw;
  }
  return py::make_tuple(std::move(list), dice.state());
}

PyObject* make_str(NamePlaces counts, const std::uint16_t* places) noexcept {
  return str_of(namedice::name_of_places(counts, places));
}

// The names of a call, as (list of Name, the dice's state after them).
py::tuple names(std::uint32_t state, std::uint64_t count, int gender,
                std::int32_t given, std::int32_t surnames, int form,
                bool unique, std::uint64_t skip) {
  check_room("names", count, list_bytes(count, NAME_BYTES));
  return roll_list(state, count, shape_of(gender, given, surnames),
                   static_cast<Form>(form), unique, skip, count_words,
                   make_name);
}

// The same as (list of str, state): each name as str() gives it.
py::tuple full_names(std::uint32_t state, std::uint64_t count, int gender,
                     std::int32_t given, std::int32_t surnames, int form,
                     bool unique, std::uint64_t skip) {
  check_room("names", count, list_bytes(count, STR_BYTES));
  return roll_list(state, count, shape_of(gender, given, surnames),
                   static_cast<Form>(form), unique, skip, count_words,
                   make_str);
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
  py::list found;
  Dice dice(state);
  try {
    roll_chunks(
        dice, count, shape, name_form, true, skip, count_words,
        [&](const Chunk& chunk) {
          chunk.each([&](NamePlaces counts, const std::uint16_t* places) {
            found.append(new_name(counts, places));
          });
        });
  } catch (const py::value_error&) {
    // The seed's names came round: those found are all it holds.
  }
  return found;
}

py::object record(std::uint64_t k, std::uint32_t seed, int gender,
                  std::int32_t given, std::int32_t surnames, int form,
                  bool unique) {
  const Shape shape = shape_of(gender, given, surnames);
  if (!unique && LinePlan(shape, Form::listed).limit_free) {
    // A jump from the seed.
    Dice dice(seed);
    namedice::skip_names(dice, k, shape);
    std::uint16_t places[namedice::MAX_NAME_PARTS];
    const NamePlaces counts = namedice::name_places(
        namedice::roll_name(dice, shape, static_cast<Form>(form)), places);
    return new_name(counts, places);
  }
  py::tuple rolled = roll_list(seed, 1, shape, static_cast<Form>(form), unique,
                               k, record_words, make_name);
  return py::list(rolled[0])[0];
}

// The indices of `items` as whole numbers from 0 to 2^64 - 1, checked
// here rather than in Python, where a check a record cost more than the
// record.
std::vector<std::uint64_t> indices_of(const py::iterable& items) {
  std::vector<std::uint64_t> ks;
  // Room for as many as a sized iterable holds (a range too), so that the
  // vector never copies gigabytes as it grows. Not for a length hint, which
  // may be anything.
  Py_ssize_t size = PyObject_Size(items.ptr());
  if (size < 0) {
    PyErr_Clear();
    size = 0;
  }
  check_room("records", static_cast<std::uint64_t>(size),
             list_bytes(static_cast<std::uint64_t>(size), NAME_BYTES + 24));
  ks.reserve(static_cast<std::size_t>(size));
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
    if (ks.size() % CHUNK == 0) {
      // Another thread may run, and a signal be seen, between chunks.
      { const py::gil_scoped_release release; }
      check_signals();
    }
  }
  return ks;
}

// Rolls the records of `order` (index, place in the list) from `dice`, in
// the order of their indices, without the GIL a chunk at a time, and puts
// each into its place of `found`.
void roll_records(
    const std::vector<std::pair<std::uint64_t, std::size_t>>& order, Dice& dice,
    const Shape& shape, Form form, py::list& found) {
  const LinePlan plan(shape, Form::listed);
  Chunk chunk(shape);
  std::optional<namedice::LineSkip> skip;
  std::uint64_t at = 0;
  std::size_t next = 0;
  while (next < order.size()) {
    chunk.clear();
    const std::size_t first = next;
    {
      const MaybeRelease release(order.size() >= KEEP_GIL_BELOW ||
                                 !plan.limit_free);
      // Lines stepped in this chunk, counted where the shape must step
      // them one by one.
      std::uint64_t stepped = 0;
      while (next < order.size() && chunk.room(1) && stepped < SKIP_STEP) {
        const std::uint64_t k = order[next].first;
        if (k != at) {
          if (!skip) {
            skip.emplace(k - at, plan);
          }
          const bool done = skip->advance(dice, SKIP_STEP - stepped);
          if (!plan.limit_free) {
            stepped += std::min(k - at, SKIP_STEP - stepped);
          }
          if (!done) {
            break;
          }
          skip.reset();
          at = k;
        }
        Dice copy = dice;
        chunk.add(namedice::roll_name(copy, shape, form));
        ++next;
      }
    }
    std::size_t i = first;
    chunk.each([&](NamePlaces counts, const std::uint16_t* places) {
      put(found, order[i++].second, make_name(counts, places));
    });
    check_signals();
  }
}

// The records `ks` of a shape whose names cannot reach the limit, each
// rolled after a jump from `seed`, without the GIL a chunk at a time, into
// `found`.
void roll_jumps(const std::vector<std::uint64_t>& ks, std::uint32_t seed,
                const Shape& shape, Form form, py::list& found) {
  Chunk chunk(shape);
  for (std::size_t first = 0; first < ks.size(); first += chunk.size()) {
    chunk.clear();
    {
      const MaybeRelease release(ks.size() >= KEEP_GIL_BELOW);
      for (std::size_t i = first; i < ks.size() && chunk.room(1); ++i) {
        Dice dice(seed);
        namedice::skip_names(dice, ks[i], shape);
        chunk.add(namedice::roll_name(dice, shape, form));
      }
    }
    std::size_t i = first;
    chunk.each([&](NamePlaces counts, const std::uint16_t* places) {
      put(found, i++, make_name(counts, places));
    });
    check_signals();
  }
}

py::list records(const py::iterable& items, std::uint32_t seed, int gender,
                 std::int32_t given, std::int32_t surnames, int form,
                 bool unique) {
  const std::vector<std::uint64_t> ks = indices_of(items);
  const Shape shape = shape_of(gender, given, surnames);
  const Form name_form = static_cast<Form>(form);
  check_room("records", ks.size(), list_bytes(ks.size(), NAME_BYTES));
  py::list found(ks.size());
  if (ks.empty()) {
    return found;
  }
  if (!unique && LinePlan(shape, Form::listed).limit_free) {
    // Each record a jump from the seed, in the order asked for.
    roll_jumps(ks, seed, shape, name_form, found);
    return found;
  }
  // From one index to the next in the order of the indices; each record
  // is put straight into its place in the list.
  std::vector<std::pair<std::uint64_t, std::size_t>> order(ks.size());
  {
    const MaybeRelease release(ks.size() >= KEEP_GIL_BELOW);
    for (std::size_t i = 0; i < ks.size(); ++i) {
      order[i] = {ks[i], i};
    }
    std::sort(order.begin(), order.end());
  }
  if (!unique) {
    Dice dice(seed);
    roll_records(order, dice, shape, name_form, found);
    return found;
  }
  // One distinct run up to the largest index, whose names are taken where
  // their index is asked for.
  const std::uint64_t last = order.back().first;
  check_unique(shape, name_form, last, 1, records_words);
  std::uint64_t index = 0;  // of the next distinct name
  std::size_t next = 0;     // in `order`
  Dice dice(seed);
  roll_chunks(dice, last + 1, shape, name_form, true, 0, records_words,
              [&](const Chunk& chunk) {
                chunk.each([&](NamePlaces counts, const std::uint16_t* places) {
                  for (; next < order.size() && order[next].first == index;
                       ++next) {
                    put(found, order[next].second, make_name(counts, places));
                  }
                  ++index;
                });
              });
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

// Writes the names to `write_method`; returns the dice's state after them.
std::uint32_t write_file(py::object write_method, std::uint64_t count,
                         std::uint32_t seed, int gender, std::int32_t given,
                         std::int32_t surnames, int form, int format,
                         bool header, bool unique, std::uint64_t skip) {
  const Shape shape = shape_of(gender, given, surnames);
  const Style style{static_cast<Format>(format), static_cast<Form>(form)};
  std::string header_line;
  if (header) {
    header_line =
        style.format == Format::csv ? "given,surnames\n" : "given\tsurnames\n";
  }
  if (unique) {
    check_unique(shape, style.form, skip, count, count_words);
  }
  Dice dice(seed);
  PythonSink sink(std::move(write_method), std::move(header_line));
  std::errc error{};
  std::uint64_t found = 0;  // by a unique run
  if (!unique) {
    // The program writes the header first, whatever follows.
    sink.finish();
    skip_interruptibly(dice, skip, shape);
    const MaybeRelease release(true);
    error = namedice::write_names(sink, dice, count, shape, style);
  } else {
    const LinePlan plan(shape, style.form);
    DistinctRun run(plan, skip, count);
    start_run(run, skip, count, "names");
    // The distinct names passed over, a batch at a time, looking for
    // signals between batches. The batch that ends the skip may take names
    // past it: those are written here.
    DistinctRun::Batch batch;
    std::string taken;
    while (error == std::errc{} && run.found() < skip) {
      {
        const MaybeRelease release(true);
        for (std::uint64_t rolled = 0; run.found() < skip && rolled < SKIP_STEP;
             rolled += batch.size) {
          error = run.next(dice, batch);
          if (error != std::errc{}) {
            break;
          }
        }
      }
      check_signals();
    }
    if (error == std::errc{} && skip > 0) {
      Dice again = batch.first;
      for (std::size_t i = 0; i < batch.size; ++i) {
        const Name name = namedice::roll_name(again, shape, style.form);
        if (batch.taken[i]) {
          taken += namedice::name_text(name, style.format);
          taken += '\n';
        }
      }
      if (!taken.empty() && !sink(taken)) {
        error = std::errc::operation_canceled;
      }
    }
    if (error == std::errc{}) {
      const MaybeRelease release(true);
      error = namedice::write_distinct_lines(namedice::Sink(sink), run, dice,
                                             style.format);
    }
    found = run.found();
  }
  sink.raise_stored();
  if (error == std::errc{} || error == std::errc::result_out_of_range) {
    // A run that started writes its header even without names.
    sink.finish();
  }
  if (error != std::errc{}) {
    raise_error(error, seed, found, skip, count, count_words);
  }
  return dice.state();
}

// What a unique run of the settings can deliver: the shape's distinct
// names, or the names of its stream's period where fewer; None where names
// reach the limit, whose streams each repeat after a number of names of
// their own.
std::optional<std::uint64_t> distinct_count(int gender, std::int32_t given,
                                            std::int32_t surnames, int form) {
  const Shape shape = shape_of(gender, given, surnames);
  const std::optional<std::uint64_t> distinct =
      namedice::distinct_names(shape, static_cast<Form>(form));
  const std::optional<std::uint64_t> period = namedice::stream_period(shape);
  if (!distinct || !period) {
    return std::nullopt;
  }
  return std::min(*distinct, *period);
}

// Runs `make`, which returns a new reference or nullptr with the error
// set, for a slot of the type, turning C++ exceptions into Python ones.
template <class Make>
PyObject* slot(Make&& make) noexcept {
  try {
    return make();
  } catch (py::error_already_set& error) {
    error.restore();
  } catch (const py::builtin_exception& error) {
    error.set_error();
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  } catch (const std::exception& error) {
    PyErr_SetString(PyExc_RuntimeError, error.what());
  }
  return nullptr;
}

PyObject* word_male = nullptr;
PyObject* word_female = nullptr;
PyObject* word_none = nullptr;
PyObject* form_words[3] = {};

PyObject* parts_tuple(PyObject* self, std::size_t from, std::size_t to) {
  const auto* name = reinterpret_cast<const NameObject*>(self);
  PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(to - from));
  if (tuple == nullptr) {
    return nullptr;
  }
  const unsigned char* places = places_in(self);
  for (std::size_t i = from; i < to; ++i) {
    const std::uint16_t place = namedice::detail::place_at(places + 2 * i);
    PyObject* text = entry_strs[name->form][place];
    Py_INCREF(text);
    PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i - from), text);
  }
  return tuple;
}

// The slots of namedice.Name.
PyObject* name_given(PyObject* self, void* /*unused*/) {
  return parts_tuple(self, 0, reinterpret_cast<NameObject*>(self)->given);
}
PyObject* name_surnames(PyObject* self, void* /*unused*/) {
  return parts_tuple(self, reinterpret_cast<NameObject*>(self)->given,
                     static_cast<std::size_t>(Py_SIZE(self)));
}
PyObject* name_gender(PyObject* self, void* /*unused*/) {
  const auto* name = reinterpret_cast<const NameObject*>(self);
  PyObject* word = word_none;
  if (name->given > 0) {
    word = namedice::detail::place_at(places_in(self)) < FIRST_FEMALE
               ? word_male
               : word_female;
  }
  Py_INCREF(word);
  return word;
}
PyObject* name_spelling(PyObject* self, void* /*unused*/) {
  PyObject* word = form_words[reinterpret_cast<NameObject*>(self)->form];
  Py_INCREF(word);
  return word;
}
PyObject* name_str(PyObject* self) {
  return slot([self] { return str_of(name_in(self)); });
}
PyObject* name_repr(PyObject* self) {
  return slot([self] {
    const py::object given =
        py::reinterpret_steal<py::object>(name_given(self, nullptr));
    const py::object surnames =
        py::reinterpret_steal<py::object>(name_surnames(self, nullptr));
    const py::object gender =
        py::reinterpret_steal<py::object>(name_gender(self, nullptr));
    if (!given || !surnames || !gender) {
      throw py::error_already_set();
    }
    return PyUnicode_FromFormat("Name(given=%R, surnames=%R, gender=%R)",
                                given.ptr(), surnames.ptr(), gender.ptr());
  });
}
Py_hash_t name_hash(PyObject* self) {
  const auto hash = static_cast<Py_hash_t>(std::hash<Name>{}(name_in(self)));
  return hash == -1 ? -2 : hash;  // -1 says "error" to Python
}
// Equal when they read the same; ordered by their text, as str() gives it.
PyObject* name_compare(PyObject* a, PyObject* b, int op) {
  if (Py_TYPE(b) != name_type) {
    Py_RETURN_NOTIMPLEMENTED;
  }
  const Name left = name_in(a);
  const Name right = name_in(b);
  if (op == Py_EQ || op == Py_NE) {
    return PyBool_FromLong((op == Py_EQ) == (left == right) ? 1 : 0);
  }
  char left_buffer[namedice::MAX_NAME_TEXT];
  char right_buffer[namedice::MAX_NAME_TEXT];
  // UTF-8 keeps the order of code points, which is str's order.
  const int order =
      full_text(left, left_buffer).compare(full_text(right, right_buffer));
  bool result = false;
  switch (op) {
    case Py_LT:
      result = order < 0;
      break;
    case Py_LE:
      result = order <= 0;
      break;
    case Py_GT:
      result = order > 0;
      break;
    default:
      result = order >= 0;
      break;
  }
  return PyBool_FromLong(result ? 1 : 0);
}
// A Name is a value no call changes: a copy is the name itself.
PyObject* name_copy(PyObject* self, PyObject* /*unused*/) {
  Py_INCREF(self);
  return self;
}
// format(name, layout): its str laid out by `layout`, as f"{name:>20}".
PyObject* name_format(PyObject* self, PyObject* layout) {
  PyObject* text = name_str(self);
  if (text == nullptr) {
    return nullptr;
  }
  PyObject* formatted = PyObject_Format(text, layout);
  Py_DECREF(text);
  return formatted;
}

PyObject* rebuild = nullptr;  // namedice._namedice._name, which pickles

// Pickles as _name(spelling, given, places): the places little-endian,
// the same on every machine (the lists never change).
PyObject* name_reduce(PyObject* self, PyObject* /*unused*/) {
  const auto* name = reinterpret_cast<const NameObject*>(self);
  const auto parts = static_cast<std::size_t>(Py_SIZE(self));
  unsigned char bytes[2 * namedice::MAX_NAME_PARTS];
  for (std::size_t i = 0; i < parts; ++i) {
    const std::uint16_t place =
        namedice::detail::place_at(places_in(self) + 2 * i);
    bytes[2 * i] = static_cast<unsigned char>(place & 0xFFU);
    bytes[2 * i + 1] = static_cast<unsigned char>(place >> 8U);
  }
  PyObject* data = PyBytes_FromStringAndSize(
      reinterpret_cast<const char*>(bytes), static_cast<Py_ssize_t>(2 * parts));
  if (data == nullptr) {
    return nullptr;
  }
  // "N" takes the reference to `data`.
  return Py_BuildValue("O(iiN)", rebuild, static_cast<int>(name->form),
                       static_cast<int>(name->given), data);
}

// The Name a pickle holds; ValueError for bytes no name has.
py::object name_of_pickle(int form, int given, std::string_view bytes) {
  const std::size_t parts = bytes.size() / 2;
  bool valid = form >= 0 && form <= 2 && bytes.size() % 2 == 0 &&
               parts <= namedice::MAX_NAME_PARTS && given >= 0 &&
               static_cast<std::size_t>(given) <= parts;
  std::uint16_t places[namedice::MAX_NAME_PARTS];
  for (std::size_t i = 0; valid && i < parts; ++i) {
    places[i] = static_cast<std::uint16_t>(
        static_cast<unsigned char>(bytes[2 * i]) |
        (static_cast<unsigned>(static_cast<unsigned char>(bytes[2 * i + 1]))
         << 8U));
    const bool is_given = i < static_cast<std::size_t>(given);
    valid =
        places[i] < ENTRIES && (places[i] < FIRST_SURNAME) == is_given &&
        (!is_given || (places[i] < FIRST_FEMALE) == (places[0] < FIRST_FEMALE));
  }
  if (!valid) {
    throw py::value_error("not the pickle of a namedice.Name");
  }
  const NamePlaces counts{static_cast<std::uint8_t>(given),
                          static_cast<std::uint8_t>(parts - given),
                          static_cast<Form>(form)};
  return new_name(counts, places);
}

// _name(spelling, given, places): a plain function of the module, not
// pybind11's, which pickle could not name.
PyObject* name_unpickle(PyObject* /*module*/, PyObject* args) {
  int form = 0;
  int given = 0;
  PyObject* data = nullptr;
  if (PyArg_ParseTuple(args, "iiO!:_name", &form, &given, &PyBytes_Type,
                       &data) == 0) {
    return nullptr;
  }
  return slot([&] {
    return name_of_pickle(form, given,
                          {PyBytes_AS_STRING(data),
                           static_cast<std::size_t>(PyBytes_GET_SIZE(data))})
        .release()
        .ptr();
  });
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
      {"__format__", name_format, METH_O,
       "str(name) laid out as the format string asks, as f'{name:>20}'."},
      {"__reduce__", name_reduce, METH_NOARGS,
       "Pickles the name: its places in the lists, the same on every "
       "machine."},
      {nullptr, nullptr, 0, nullptr}};
  // A static type: Python cannot make one (no tp_new), nor change it.
  static PyTypeObject type{};
  Py_SET_REFCNT(reinterpret_cast<PyObject*>(&type), 1);
  type.tp_name = "namedice.Name";
  type.tp_basicsize = PLACES_AT;
  type.tp_itemsize = sizeof(std::uint16_t);
  type.tp_flags = Py_TPFLAGS_DEFAULT;
  type.tp_doc =
      "One name: its given names and surnames, as texts of the built-in "
      "lists in the spelling it was rolled in. str() joins the parts by "
      "single spaces; names are equal, and hash alike, when they read the "
      "same, and sort by their str().";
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

PyObject* interned(const char* text) {
  PyObject* word = PyUnicode_InternFromString(text);
  if (word == nullptr) {
    throw py::error_already_set();
  }
  return word;
}

}  // namespace

PYBIND11_MODULE(_namedice, module) {
  module.doc() =
      "The namedice library's calls; use them through the namedice package.";
  make_entry_strs();
  word_male = interned("male");
  word_female = interned("female");
  word_none = interned("none");
  form_words[0] = interned("listed");
  form_words[1] = interned("plain");
  form_words[2] = interned("german");

  name_type = make_name_type();
  module.add_object("Name", reinterpret_cast<PyObject*>(name_type));

  module.def("version", [] { return std::string(namedice::version()); });
  module.def("names", &names);
  module.def("full_names", &full_names);
  module.def("distinct_from", &distinct_from);
  module.def("record", &record);
  module.def("records", &records);
  module.def("write", &write_file);
  module.def("distinct_count", &distinct_count);
  static PyMethodDef unpickle = {"_name", name_unpickle, METH_VARARGS,
                                 "The Name a pickle holds."};
  rebuild =
      PyCFunction_NewEx(&unpickle, module.ptr(), module.attr("__name__").ptr());
  if (rebuild == nullptr) {
    throw py::error_already_set();
  }
  module.add_object("_name", rebuild);
  module.def(
      "skip_state", [](std::uint32_t state, std::uint64_t count, int gender,
                       std::int32_t given, std::int32_t surnames) {
        Dice dice(state);
        skip_interruptibly(dice, count, shape_of(gender, given, surnames));
        return dice.state();
      });
  module.def("check_unique",
             [](int gender, std::int32_t given, std::int32_t surnames, int form,
                std::uint64_t skip, std::uint64_t count) {
               check_unique(shape_of(gender, given, surnames),
                            static_cast<Form>(form), skip, count, count_words);
             });
}
