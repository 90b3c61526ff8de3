// For tests: a generator whose next draw is a given one.

#ifndef NAMEDICE_TESTS_SUPPORT_DICE_STATES_H_
#define NAMEDICE_TESTS_SUPPORT_DICE_STATES_H_

#include <cstdint>

#include "namedice/namedice.h"

// The state whose next draw is `draw` (0 to 32767): one step back from the
// state `draw` << 16, whose bits 16-30 are the draw. 0xB9B33155 is the
// inverse of the multiplier 214013 modulo 2^32.
constexpr std::uint32_t state_before_draw(std::uint32_t draw) {
  return ((draw << 16) - namedice::Dice::INCREMENT) * 0xB9B33155U;
}

constexpr namedice::Dice dice_before_draw(std::uint32_t draw) {
  return namedice::Dice(state_before_draw(draw));
}

#endif  // NAMEDICE_TESTS_SUPPORT_DICE_STATES_H_
