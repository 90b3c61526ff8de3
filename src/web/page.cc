// The calls the page makes of the library, compiled to WebAssembly: the
// names for one set of the page's settings, written into memory the page
// reads, exactly as the namedice program prints them for the same options.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "namedice/namedice.h"

namespace {

// The text of the last run. The page runs one thing at a time.
std::string text;

// The shape of the page's settings: `gender` 0 male, 1 female, 2 none,
// 3 mixed (any other value, male).
namedice::Shape shape_of(int given, int surnames, int gender) {
  return {gender == 3   ? namedice::Gender::mixed
          : gender == 2 ? namedice::Gender::none
          : gender == 1 ? namedice::Gender::female
                        : namedice::Gender::male,
          given, surnames};
}

// The form of the page's spelling: 1 plain, 2 german (any other value,
// listed).
namedice::Form form_of(int spelling) {
  return spelling == 2   ? namedice::Form::german
         : spelling == 1 ? namedice::Form::plain
                         : namedice::Form::listed;
}

}  // namespace

extern "C" {

// Writes `count` names from `seed` in the shape and style given, as
// `namedice --seed=SEED -nCOUNT -fGIVEN -sSURNAMES --gender=GENDER
// --format=FORMAT --spelling=SPELLING [--unique]` prints them, into the text
// that namedice_text() and namedice_size() show. `gender` is 0 male, 1
// female, 2 none, 3 mixed; `format` 0 text, 1 tsv, 2 csv, 3 jsonl;
// `spelling` 0 listed, 1 plain, 2 german. Returns 0; or,
// with `unique`, 1 when the shape has fewer distinct names than asked (no
// text; namedice_distinct() tells how many it has); 2 when memory runs out.
EMSCRIPTEN_KEEPALIVE int namedice_run(std::uint32_t seed, double count,
                                      int given, int surnames, int gender,
                                      int format, int spelling, int unique) {
  text.clear();
  const namedice::Shape shape = shape_of(given, surnames, gender);
  const namedice::Style style{static_cast<namedice::Format>(format),
                              form_of(spelling)};
  const auto names = static_cast<std::uint64_t>(count > 0 ? count : 0);
  const auto into = [](std::string_view block) {
    text.append(block);
    return true;
  };
  namedice::Dice dice(seed);
  const std::errc error =
      unique != 0
          ? namedice::write_distinct_names(into, dice, 0, names, shape, style)
          : namedice::write_names(into, dice, names, shape, style);
  if (error == std::errc::result_out_of_range) {
    text.clear();
    return 1;
  }
  return error == std::errc{} ? 0 : 2;
}

// How many distinct names the shape has, as namedice_run() takes it; -1
// where too many to count.
EMSCRIPTEN_KEEPALIVE double namedice_distinct(int given, int surnames,
                                              int gender, int spelling) {
  const std::optional<std::uint64_t> distinct = namedice::distinct_names(
      shape_of(given, surnames, gender), form_of(spelling));
  return distinct ? static_cast<double>(*distinct) : -1;
}

// The text of the last run: its first byte, and how many bytes it has.
EMSCRIPTEN_KEEPALIVE const char* namedice_text() { return text.data(); }
EMSCRIPTEN_KEEPALIVE double namedice_size() {
  return static_cast<double>(text.size());
}

// For timing the run loop alone: writes `count` default names from `seed`
// into blocks that are counted and dropped; returns the bytes.
EMSCRIPTEN_KEEPALIVE double namedice_bench(std::uint32_t seed, double count) {
  std::uint64_t bytes = 0;
  namedice::Dice dice(seed);
  (void)namedice::write_names(
      [&bytes](std::string_view block) {
        bytes += block.size();
        return true;
      },
      dice, static_cast<std::uint64_t>(count));
  return static_cast<double>(bytes);
}

}  // extern "C"
