// The clock's seed: Dice::from_clock(), from time() or, in WebAssembly,
// from JavaScript's clock.

#include "dice/dice.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#endif

namespace namedice {

#if defined(__EMSCRIPTEN__)
// Emscripten's time_t has 32 bits, which end in 2038; JavaScript's clock,
// milliseconds since 1970 as a double, has room for all of them.
EM_JS(double, milliseconds_since_1970, (), { return Date.now(); });

Dice Dice::from_clock() noexcept {
  const auto seconds =
      static_cast<std::int64_t>(std::floor(milliseconds_since_1970() / 1000));
  return Dice(static_cast<std::uint32_t>(seconds));
}
#else
// With a 32-bit time_t the clock ends in 2038: time() then fails, and every
// run would get the same seed. 32-bit glibc targets are built with
// _TIME_BITS=64 for this.
static_assert(sizeof(std::time_t) >= 8, "time_t must hold the clock past 2038");

Dice Dice::from_clock() noexcept {
  return Dice(seed_from_time(std::time(nullptr)));
}
#endif

}  // namespace namedice
