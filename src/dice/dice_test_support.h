// For tests: a generator state chosen so that the next draw is a given one.

#ifndef NAMEDICE_DICE_DICE_TEST_SUPPORT_H_
#define NAMEDICE_DICE_DICE_TEST_SUPPORT_H_

#include <cstdint>

// A state whose next dice_draw() returns `draw` (0 to 32767): it steps back
// from the state `draw` << 16, whose bits 16-30 are the draw. 0xB9B33155 is
// the inverse of the multiplier 214013 modulo 2^32.
constexpr std::uint32_t state_before_draw(std::uint32_t draw) {
  return ((draw << 16) - 2531011U) * 0xB9B33155U;
}

#endif  // NAMEDICE_DICE_DICE_TEST_SUPPORT_H_
