// The program's only source of chance: a linear congruential generator with
// one global state, seeded from the clock once per run, and a die roll that
// maps one draw onto the faces 1 to n.

#ifndef NAMEDICE_DICE_DICE_H_
#define NAMEDICE_DICE_DICE_H_

#include <cstdint>
#include <ctime>

// The generator state. It holds 1 until seed_dice() runs; only seed_dice()
// and dice_draw() change it.
inline std::uint32_t dice_state = 1;

// The seed for a clock reading: its low 32 bits, so clocks before 1970 and
// after 2106 wrap around instead of overflowing.
constexpr std::uint32_t seed_from_time(std::time_t seconds) {
  return static_cast<std::uint32_t>(seconds);
}

// Seeds the generator with the current calendar time in whole seconds.
void seed_dice();

// Advances the generator one step and returns its next draw, 0 to 32767.
inline std::uint16_t dice_draw() {
  dice_state = dice_state * 214013U + 2531011U;
  return static_cast<std::uint16_t>((dice_state >> 16) & 0x7FFFU);
}

// How many different draws there are: 0 to 32767.
inline constexpr std::uint32_t DRAW_RANGE = 0x8000;

// The face, 1 to `sides`, on which `draw` lands; `sides` is at least 1. Draws
// 0 and 1 both land on face 1; the other faces share the remaining draws as
// evenly as whole numbers allow.
constexpr std::uint16_t die_face(std::uint16_t sides, std::uint16_t draw) {
  const std::uint32_t r = draw != 0 ? draw - 1U : 0U;
  return static_cast<std::uint16_t>((sides * r + 32767U) / 32767U);
}

// Returns a face from 1 to `sides` using one draw, or 0 without drawing when
// `sides` is 0.
inline std::uint16_t roll_die(std::uint16_t sides) {
  return sides == 0 ? 0 : die_face(sides, dice_draw());
}

#endif  // NAMEDICE_DICE_DICE_H_
