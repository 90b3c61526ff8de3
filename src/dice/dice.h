// The dice as the name lists roll them: dice of a size fixed at compile time,
// and the clock's seed. The generator itself is namedice::Dice, of the public
// header.

#ifndef NAMEDICE_DICE_DICE_H_
#define NAMEDICE_DICE_DICE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>

#include "namedice/namedice.h"

namespace namedice {

// How many draws there are: 0 to Dice::DRAW_MAX.
inline constexpr std::uint32_t DRAW_RANGE = Dice::DRAW_MAX + 1;

// The face of a die of `sides` faces for every draw, worked out at compile
// time: a roll is then one step of the generator and one look-up, where
// Dice::roll() multiplies and divides (41% fewer instructions for the
// default shape; bench/budgets.txt).
template <std::uint16_t sides>
inline constexpr std::array<std::uint16_t, DRAW_RANGE> DIE_FACES = [] {
  static_assert(sides >= 1);
  std::array<std::uint16_t, DRAW_RANGE> faces{};
  for (std::uint32_t draw = 0; draw < DRAW_RANGE; ++draw) {
    faces[draw] = Dice::face(sides, static_cast<std::uint16_t>(draw));
  }
  return faces;
}();

// The seed for a clock reading: its low 32 bits, so clocks before 1970 and
// after 2106 wrap around instead of overflowing.
constexpr std::uint32_t seed_from_time(std::time_t seconds) {
  return static_cast<std::uint32_t>(seconds);
}

// A generator seeded from the clock: the program's one Dice.
inline Dice seed_dice() { return Dice::from_clock(); }

// One roll of a die of `sides` faces, as the draw it took: what the roll
// picks is read from the draw, by face or by anything worked out per draw.
template <std::uint16_t sides>
struct Roll {
  std::uint16_t draw;

  // The face, 1 to `sides`.
  std::uint16_t face() const { return DIE_FACES<sides>[draw]; }
  // The face less 1, the entry of a list of `sides` entries the roll picks:
  // wide before the subtraction, so that an index scaled from it folds the
  // 1 into the address.
  std::size_t entry() const { return std::size_t{DIE_FACES<sides>[draw]} - 1; }
};

}  // namespace namedice

#endif  // NAMEDICE_DICE_DICE_H_
