// The program's only source of chance: a linear congruential generator with
// one global state, seeded once per run, and a die roll that maps one draw
// onto the faces 1 to n.

#ifndef NAMEDICE_DICE_DICE_H_
#define NAMEDICE_DICE_DICE_H_

#include <array>
#include <cstdint>
#include <ctime>

// Draws run from 0 to DRAW_MAX: bits 16 to 30 of the state.
inline constexpr std::uint32_t DRAW_MAX = 0x7FFF;
inline constexpr std::uint32_t DRAW_RANGE = DRAW_MAX + 1;

// The generator state. It holds 1 until it is seeded; only the functions and
// the Dice of this header change it.
inline std::uint32_t dice_state = 1;

// The seed for a clock reading: its low 32 bits, so clocks before 1970 and
// after 2106 wrap around instead of overflowing.
constexpr std::uint32_t seed_from_time(std::time_t seconds) {
  return static_cast<std::uint32_t>(seconds);
}

// Seeds the generator with the current calendar time in whole seconds.
void seed_dice();

// Seeds the generator with `seed`.
inline void seed_dice(std::uint32_t seed) { dice_state = seed; }

// The face, 1 to `sides`, on which `draw` lands; `sides` is at least 1. Draws
// 0 and 1 both land on face 1; the other faces share the remaining draws as
// evenly as whole numbers allow.
constexpr std::uint16_t die_face(std::uint16_t sides, std::uint16_t draw) {
  const std::uint32_t r = draw != 0 ? draw - 1U : 0U;
  return static_cast<std::uint16_t>((sides * r + DRAW_MAX) / DRAW_MAX);
}

// The face of a die of `sides` faces for every draw, worked out at compile
// time: a roll is then one step of the generator and one look-up.
template <std::uint16_t sides>
inline constexpr std::array<std::uint16_t, DRAW_RANGE> DIE_FACES = [] {
  static_assert(sides >= 1);
  std::array<std::uint16_t, DRAW_RANGE> faces{};
  for (std::uint32_t draw = 0; draw < DRAW_RANGE; ++draw) {
    faces[draw] = die_face(sides, static_cast<std::uint16_t>(draw));
  }
  return faces;
}();

// The generator's step: state = state * DICE_MULTIPLIER + DICE_INCREMENT,
// modulo 2^32.
inline constexpr std::uint32_t DICE_MULTIPLIER = 214013;
inline constexpr std::uint32_t DICE_INCREMENT = 2531011;

// The generator state borrowed for a run of rolls: it starts where
// dice_state stands and writes its state back when it goes, so that in
// between the state can live in a register. Use dice_state only through it
// while one exists.
class Dice {
 public:
  Dice() : state_(dice_state) {}
  ~Dice() { dice_state = state_; }
  Dice(const Dice&) = delete;
  Dice& operator=(const Dice&) = delete;

  // Advances the generator one step and returns its next draw.
  std::uint16_t draw() {
    state_ = state_ * DICE_MULTIPLIER + DICE_INCREMENT;
    return to_draw(state_);
  }

  // A face from 1 to `sides` for one draw, or 0 without drawing when `sides`
  // is 0.
  std::uint16_t roll(std::uint16_t sides) {
    return sides == 0 ? 0 : die_face(sides, draw());
  }

  // The same for a die whose size is known at compile time.
  template <std::uint16_t sides>
  std::uint16_t roll() {
    return DIE_FACES<sides>[draw()];
  }

 private:
  static constexpr std::uint16_t to_draw(std::uint32_t state) {
    return static_cast<std::uint16_t>((state >> 16) & DRAW_MAX);
  }

  std::uint32_t state_;
};

// One draw, one roll of a die of `sides` faces, or of `sides` known at
// compile time, from dice_state.
inline std::uint16_t dice_draw() { return Dice().draw(); }
inline std::uint16_t roll_die(std::uint16_t sides) {
  return Dice().roll(sides);
}
template <std::uint16_t sides>
std::uint16_t roll_die() {
  return Dice().template roll<sides>();
}

#endif  // NAMEDICE_DICE_DICE_H_
