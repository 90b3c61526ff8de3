// The calls the JavaScript package (js/src/namedice.js) makes of the
// library, compiled to WebAssembly. A call of the package that rolls many
// names opens a Roll, takes its names or blocks a batch at a time, and
// closes it, so that a stream never holds more than one block. Numbers of
// 64 bits come as two 32-bit halves, low first. Nothing here prints.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>

#include "distinct/distinct.h"
#include "library/internal.h"
#include "namedice/namedice.h"
#include "names/line_stream.h"
#include "names/names.h"

namespace {

using namedice::Dice;
using namedice::DistinctRun;
using namedice::Form;
using namedice::Format;
using namedice::Gender;
using namedice::LineBlock;
using namedice::LinePlan;
using namedice::Name;
using namedice::NamePlaces;
using namedice::Shape;

std::uint64_t join(std::uint32_t low, std::uint32_t high) {
  return (std::uint64_t{high} << 32U) | low;
}

// `gender` 0 male, 1 female, 2 none, 3 mixed.
Shape shape_of(int gender, std::int32_t given, std::int32_t surnames) {
  return {static_cast<Gender>(gender), given, surnames};
}

// `form` 0 listed, 1 plain, 2 german.
Form form_of(int form) { return static_cast<Form>(form); }

// The status of a Roll, as the package reads it.
enum Status : int {
  ok = 0,
  came_round = 1,  // a unique run's stream came round first
  no_memory = 2,
};

int status_of(std::errc error) {
  return error == std::errc{}                      ? ok
         : error == std::errc::result_out_of_range ? came_round
                                                   : no_memory;
}

// One call's rolls: the dice, the settings, what is still wanted, and for
// a unique call its run of distinct names.
struct Roll {
  Roll(std::uint32_t state, const Shape& roll_shape, Form roll_form,
       Format roll_format)
      : dice(state),
        shape(roll_shape),
        form(roll_form),
        format(roll_format),
        plan(roll_shape, roll_form) {}

  Dice dice;
  Shape shape;
  Form form;
  Format format;
  LinePlan plan;
  std::uint64_t left = 0;      // names still to give, without unique
  DistinctRun* run = nullptr;  // with unique
  int status = ok;
  LineBlock block;
};

// Room in `out` (u16 places) for one name of the most parts: its two
// counts and its places.
constexpr std::size_t NAME_ROOM = 2 + namedice::MAX_NAME_PARTS;

// Puts `name` at `out` as its given count, its surname count and its
// places; returns the end.
std::uint16_t* put_name(std::uint16_t* out, const Name& name) {
  const NamePlaces counts = namedice::name_places(name, out + 2);
  out[0] = counts.given;
  out[1] = counts.surnames;
  return out + 2 + counts.given + counts.surnames;
}

}  // namespace

extern "C" {

// The library's version, a NUL-terminated string.
EMSCRIPTEN_KEEPALIVE const char* nd_version() {
  return namedice::version().data();
}

// How many entries the lists hold, male given names, female given names
// and surnames one after another; and the place of the first female one.
EMSCRIPTEN_KEEPALIVE std::uint32_t nd_entries() {
  return static_cast<std::uint32_t>(namedice::name_table.size());
}
EMSCRIPTEN_KEEPALIVE std::uint32_t nd_first_female() {
  return namedice::FEMALE_START;
}

// The texts of the nd_entries() entries in `form`, one after another, each
// ended by a NUL; the first byte of the texts is at the returned address.
EMSCRIPTEN_KEEPALIVE const char* nd_texts(int form) {
  static char* texts[3] = {};
  const int at = std::clamp(form, 0, 2);
  if (texts[at] != nullptr) {
    return texts[at];
  }
  const std::string_view* entries = namedice::detail::entry_texts(form_of(at));
  std::size_t size = 0;
  for (std::size_t i = 0; i < namedice::name_table.size(); ++i) {
    size += entries[i].size() + 1;
  }
  char* joined = static_cast<char*>(std::malloc(size));
  if (joined == nullptr) {
    return nullptr;
  }
  char* out = joined;
  for (std::size_t i = 0; i < namedice::name_table.size(); ++i) {
    out = std::copy(entries[i].begin(), entries[i].end(), out);
    *out++ = '\0';
  }
  texts[at] = joined;
  return joined;
}

// Scratch memory for the package: room for `size` bytes, or null.
EMSCRIPTEN_KEEPALIVE void* nd_alloc(std::size_t size) {
  return std::malloc(size);
}
EMSCRIPTEN_KEEPALIVE void nd_free(void* memory) { std::free(memory); }

// How many distinct names the shape has in `form` (distinct_names()), as
// two halves at `out`; returns 0 where too many to count.
EMSCRIPTEN_KEEPALIVE int nd_distinct(int gender, std::int32_t given,
                                     std::int32_t surnames, int form,
                                     std::uint32_t* out) {
  const std::optional<std::uint64_t> distinct = namedice::distinct_names(
      shape_of(gender, given, surnames), form_of(form));
  if (!distinct) {
    return 0;
  }
  out[0] = static_cast<std::uint32_t>(*distinct);
  out[1] = static_cast<std::uint32_t>(*distinct >> 32U);
  return 1;
}

// After how many names every seed's stream of the shape repeats
// (stream_period(), at most 2^31); -1 where names can reach the limit.
EMSCRIPTEN_KEEPALIVE double nd_period(int gender, std::int32_t given,
                                      std::int32_t surnames) {
  const std::optional<std::uint64_t> period =
      namedice::stream_period(shape_of(gender, given, surnames));
  return period ? static_cast<double>(*period) : -1;
}

// Whether no name of the shape can reach the length limit, so that a skip
// is one jump.
EMSCRIPTEN_KEEPALIVE int nd_limit_free(int gender, std::int32_t given,
                                       std::int32_t surnames) {
  return LinePlan(shape_of(gender, given, surnames), Form::listed).limit_free
             ? 1
             : 0;
}

// The state of a dice at `state` moved past `count` names of the shape
// (skip_names()).
EMSCRIPTEN_KEEPALIVE std::uint32_t nd_skip(std::uint32_t state, int gender,
                                           std::int32_t given,
                                           std::int32_t surnames,
                                           std::uint32_t count_low,
                                           std::uint32_t count_high) {
  Dice dice(state);
  namedice::skip_names(dice, join(count_low, count_high),
                       shape_of(gender, given, surnames));
  return dice.state();
}

// Names `ks[0..count)` (each two halves) of the stream at `state`, each a
// jump from it (for shapes whose names cannot reach the limit), put at
// `out` one after another as nd_names() puts them; `out` has room for
// NAME_ROOM values a name. Returns how many u16 values it put.
EMSCRIPTEN_KEEPALIVE std::uint32_t nd_records(std::uint32_t state, int gender,
                                              std::int32_t given,
                                              std::int32_t surnames, int form,
                                              const std::uint32_t* ks,
                                              std::uint32_t count,
                                              std::uint16_t* out) {
  const Shape shape = shape_of(gender, given, surnames);
  std::uint16_t* const start = out;
  for (std::uint32_t i = 0; i < count; ++i) {
    Dice dice(state);
    namedice::skip_names(dice, join(ks[2 * i], ks[2 * i + 1]), shape);
    out = put_name(out, namedice::roll_name(dice, shape, form_of(form)));
  }
  return static_cast<std::uint32_t>(out - start);
}

// Opens a Roll from the dice state `state`: without `unique`, the dice
// moved past `skip` names and `count` names to give; with it, a run that
// passes over `skip` distinct names and gives the next `count`. `format`
// 0 text, 1 tsv, 2 csv, 3 jsonl (for nd_block()). Returns null where
// memory runs out; a unique run that cannot start says why in nd_status().
EMSCRIPTEN_KEEPALIVE Roll* nd_open(std::uint32_t state, int gender,
                                   std::int32_t given, std::int32_t surnames,
                                   int form, int format, int unique,
                                   std::uint32_t skip_low,
                                   std::uint32_t skip_high,
                                   std::uint32_t count_low,
                                   std::uint32_t count_high) {
  const Shape shape = shape_of(gender, given, surnames);
  const std::uint64_t skip = join(skip_low, skip_high);
  const std::uint64_t count = join(count_low, count_high);
  auto* roll = new (std::nothrow)
      Roll(state, shape, form_of(form), static_cast<Format>(format));
  if (roll == nullptr) {
    return nullptr;
  }
  if (unique == 0) {
    namedice::skip_names(roll->dice, skip, shape);
    roll->left = count;
    return roll;
  }
  roll->run = new (std::nothrow) DistinctRun(roll->plan, skip, count);
  if (roll->run == nullptr) {
    delete roll;
    return nullptr;
  }
  roll->status = status_of(roll->run->start());
  return roll;
}

EMSCRIPTEN_KEEPALIVE void nd_close(Roll* roll) {
  if (roll != nullptr) {
    delete roll->run;
    delete roll;
  }
}

// ok, or why the Roll stopped giving names: came_round, no_memory.
EMSCRIPTEN_KEEPALIVE int nd_status(const Roll* roll) { return roll->status; }

// The distinct names a unique Roll has found, passed over and given.
EMSCRIPTEN_KEEPALIVE double nd_found(const Roll* roll) {
  return roll->run != nullptr ? static_cast<double>(roll->run->found()) : 0;
}

// The dice's state: just past the last name given.
EMSCRIPTEN_KEEPALIVE std::uint32_t nd_state(const Roll* roll) {
  return roll->dice.state();
}

// Whether the Roll has names still to give.
EMSCRIPTEN_KEEPALIVE int nd_wanted(const Roll* roll) {
  if (roll->status != ok) {
    return 0;
  }
  return (roll->run != nullptr ? roll->run->wanted() : roll->left > 0) ? 1 : 0;
}

// Moves a Roll without unique past `skip` names, and sets the names it
// is still to give to `count`.
EMSCRIPTEN_KEEPALIVE void nd_advance(Roll* roll, std::uint32_t skip_low,
                                     std::uint32_t skip_high,
                                     std::uint32_t count_low,
                                     std::uint32_t count_high) {
  namedice::skip_names(roll->dice, join(skip_low, skip_high), roll->shape);
  roll->left = join(count_low, count_high);
}

// Puts the Roll's next names at `out`, which has room for `room` u16
// values, each name as its given count, its surname count and its places
// (given names first); at most `most` names. Returns how many u16 values
// it put, and the names at `names`.
EMSCRIPTEN_KEEPALIVE std::uint32_t nd_names(Roll* roll, std::uint16_t* out,
                                            std::uint32_t room,
                                            std::uint32_t most,
                                            std::uint32_t* names) {
  std::uint16_t* const start = out;
  std::uint16_t* const end = out + room;
  std::uint32_t put = 0;
  if (roll->run == nullptr) {
    while (roll->left > 0 && put < most &&
           static_cast<std::size_t>(end - out) >= NAME_ROOM) {
      out = put_name(out,
                     namedice::roll_name(roll->dice, roll->shape, roll->form));
      --roll->left;
      ++put;
    }
    *names = put;
    return static_cast<std::uint32_t>(out - start);
  }
  DistinctRun& run = *roll->run;
  DistinctRun::Batch batch;
  while (roll->status == ok && run.wanted() &&
         most - put >= namedice::BATCH_LINES &&
         static_cast<std::size_t>(end - out) >=
             NAME_ROOM * namedice::BATCH_LINES) {
    const std::errc error = run.next(roll->dice, batch);
    if (error != std::errc{}) {
      roll->status = status_of(error);
      break;
    }
    // The batch's names rolled again from where it started.
    Dice again = batch.first;
    for (std::size_t i = 0; i < batch.size; ++i) {
      const Name name = namedice::roll_name(again, roll->shape, roll->form);
      if (batch.taken[i]) {
        out = put_name(out, name);
        ++put;
      }
    }
  }
  *names = put;
  return static_cast<std::uint32_t>(out - start);
}

// Composes the Roll's next block of whole lines in its format, as the
// program writes them; returns its address, and its size at `size`. A
// block of a unique run may be empty while it passes over names.
EMSCRIPTEN_KEEPALIVE const char* nd_block(Roll* roll, std::uint32_t* size) {
  LineBlock& block = roll->block;
  block.used = 0;
  if (roll->run == nullptr) {
    namedice::compose_lines(block, roll->left, roll->dice, roll->plan,
                            roll->format);
  } else {
    DistinctRun& run = *roll->run;
    const std::size_t longest =
        namedice::longest_line(run.plan(), roll->format);
    while (roll->status == ok && run.wanted() &&
           LineBlock::CAPACITY - block.used >= longest) {
      const std::errc error = run.compose(block, roll->dice, roll->format);
      if (error != std::errc{}) {
        roll->status = status_of(error);
      }
    }
  }
  *size = static_cast<std::uint32_t>(block.used);
  return block.bytes.data();
}

}  // extern "C"
