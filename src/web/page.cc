// The calls the page's worker makes of the library, compiled to WebAssembly:
// the names for one set of the page's settings, handed to the worker's
// JavaScript block by block (Module.onBlock), exactly as the namedice program
// prints them for the same options. Nothing is kept between calls, so the
// WebAssembly memory holds only the library's 64 KiB block and, for distinct
// names, their table.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

#include "namedice/namedice.h"

namespace {

// Hands one block of whole lines to Module.onBlock(bytes), a view of the
// WebAssembly memory valid only during the call, which returns whether to
// go on.
// clang-format off
EM_JS(int, hand_block, (const char* data, std::size_t size), {
  return Module["onBlock"](HEAPU8.subarray(data, data + size)) ? 1 : 0;
});
// clang-format on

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

// A count from JavaScript, where every number is a double.
std::uint64_t count_of(double count) {
  return count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

// The page's status for what the library returned.
int status_of(std::errc error) {
  return error == std::errc{}                      ? 0
         : error == std::errc::result_out_of_range ? 1
         : error == std::errc::operation_canceled  ? 3
                                                   : 2;
}

}  // namespace

extern "C" {

// Writes names `skip` to `skip + count - 1` (counting from 0) of the stream
// of `seed` in the shape and style given, as `namedice --seed=SEED
// --skip=SKIP -nCOUNT -fGIVEN -sSURNAMES --gender=GENDER --format=FORMAT
// --spelling=SPELLING [--unique]` prints them, to Module.onBlock. `gender`
// is 0 male, 1 female, 2 none, 3 mixed; `format` 0 text, 1 tsv, 2 csv,
// 3 jsonl; `spelling` 0 listed, 1 plain, 2 german. Returns 0 when every
// name was written; 1, with `unique`, when the shape has fewer distinct
// names than asked (nothing written where that is known before the first
// roll; namedice_distinct() tells how many it has); 2 when memory runs out;
// 3 when onBlock returned false.
EMSCRIPTEN_KEEPALIVE int namedice_write(std::uint32_t seed, double skip,
                                        double count, int given, int surnames,
                                        int gender, int format, int spelling,
                                        int unique) {
  const namedice::Shape shape = shape_of(given, surnames, gender);
  const namedice::Style style{static_cast<namedice::Format>(format),
                              form_of(spelling)};
  const auto into = [](std::string_view block) {
    return hand_block(block.data(), block.size()) != 0;
  };
  namedice::Dice dice(seed);
  if (unique != 0) {
    return status_of(namedice::write_distinct_names(
        into, dice, count_of(skip), count_of(count), shape, style));
  }
  namedice::skip_names(dice, count_of(skip), shape);
  return status_of(
      namedice::write_names(into, dice, count_of(count), shape, style));
}

// How many distinct names the shape has, as namedice_write() takes it; -1
// where too many to count.
EMSCRIPTEN_KEEPALIVE double namedice_distinct(int given, int surnames,
                                              int gender, int spelling) {
  const std::optional<std::uint64_t> distinct = namedice::distinct_names(
      shape_of(given, surnames, gender), form_of(spelling));
  return distinct ? static_cast<double>(*distinct) : -1;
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
      dice, count_of(count));
  return static_cast<double>(bytes);
}

}  // extern "C"
