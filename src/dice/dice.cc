#include "dice/dice.h"

// With a 32-bit time_t the clock ends in 2038: time() then fails, and every
// run would get the same seed. 32-bit glibc targets are built with
// _TIME_BITS=64 for this.
static_assert(sizeof(std::time_t) >= 8, "time_t must hold the clock past 2038");

namespace namedice {

Dice Dice::from_clock() noexcept {
  return Dice(seed_from_time(std::time(nullptr)));
}

}  // namespace namedice
