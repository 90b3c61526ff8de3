// The stream of a plan's lines: its period, stepping through it by lengths
// alone, and finding its cycle.

#include "names/line_stream.h"

#include <array>
#include <cstdlib>

namespace namedice {
namespace {

// By draw: the listed length, and its space, of the entry a draw picks from
// the list that starts at `start`.
template <std::size_t start, std::uint16_t sides>
constexpr std::array<std::uint8_t, DRAW_RANGE> spaced_lengths() {
  std::array<std::uint8_t, DRAW_RANGE> lengths{};
  for (std::uint32_t draw = 0; draw < DRAW_RANGE; ++draw) {
    lengths[draw] = static_cast<std::uint8_t>(
        name_table[start + DIE_FACES<sides>[draw] - 1].size() + 1);
  }
  return lengths;
}
static_assert(LONGEST_NAME + 1 <= UINT8_MAX);

constexpr std::array<std::uint8_t, DRAW_RANGE> MALE_LENGTHS =
    spaced_lengths<MALE_START, MALE_GIVEN_NAMES_SIZE>();
constexpr std::array<std::uint8_t, DRAW_RANGE> FEMALE_LENGTHS =
    spaced_lengths<FEMALE_START, FEMALE_GIVEN_NAMES_SIZE>();
constexpr std::array<std::uint8_t, DRAW_RANGE> SURNAME_LENGTHS =
    spaced_lengths<SURNAMES_START, SURNAMES_SIZE>();

// Lines a skip rolls one by one before it looks for the cycle: below this
// the table costs more than the lines.
constexpr std::uint64_t CYCLE_WORTH = std::uint64_t{1} << 20U;

}  // namespace

std::optional<std::uint64_t> stream_period(const LinePlan& plan) noexcept {
  if (plan.refused) {
    return 1;
  }
  if (!plan.limit_free) {
    return std::nullopt;
  }
  return lines_period(plan.draws(), DRAW_PERIOD);
}

namespace {

// A roll_line() visitor that only tells each part's listed length, looked
// up by draw.
class LengthStepper {
 public:
  explicit LengthStepper(const LinePlan& plan)
      : given_(plan.given_start == FEMALE_START ? FEMALE_LENGTHS.data()
                                                : MALE_LENGTHS.data()) {}

  void gender(Roll<2> roll) {
    if (roll.face() == 2) {
      given_ = FEMALE_LENGTHS.data();
    }
  }
  std::size_t given(Roll<MALE_GIVEN_NAMES_SIZE> roll) {
    return given_[roll.draw];
  }
  void between() {}
  std::size_t surname(Roll<SURNAMES_SIZE> roll) {
    return SURNAME_LENGTHS[roll.draw];
  }

 private:
  const std::uint8_t* given_;
};

}  // namespace

void step_line(Dice& dice, const LinePlan& plan) noexcept {
  LengthStepper line(plan);
  roll_line<true>(dice, plan, line);
}

StreamCycle::~StreamCycle() { std::free(lines_); }

CycleFound StreamCycle::keep(std::uint32_t state, std::uint64_t line) noexcept {
  if (lines_ == nullptr) {
    if (failed_) {
      return {};
    }
    lines_ = static_cast<std::uint64_t*>(
        std::calloc(std::size_t{1} << KEPT_BITS, sizeof(std::uint64_t)));
    if (lines_ == nullptr) {
      failed_ = true;
      return {};
    }
  }
  constexpr std::uint64_t TOP = std::uint64_t{1} << 63U;
  const std::uint64_t top = (state >> 31U) != 0 ? TOP : 0;
  std::uint64_t& kept = lines_[state & ((1U << KEPT_BITS) - 1)];
  if (kept != 0) {
    return {line - ((kept & ~TOP) - 1),
            (kept & TOP) != top ? std::uint32_t{1} << 31U : 0U};
  }
  kept = (line + 1) | top;
  return {};
}

void skip_lines(Dice& dice, std::uint64_t count,
                const LinePlan& plan) noexcept {
  LineSkip skip(count, plan);
  (void)skip.advance(dice, UINT64_MAX);
}

bool LineSkip::advance(Dice& dice, std::uint64_t lines) noexcept {
  if (plan_.limit_free) {
    // The stream repeats every 2^32 draws, so a product that wraps around
    // 2^64 still lands where it should.
    dice.discard((count_ - line_) * plan_.draws());
    line_ = count_;
    return true;
  }
  const std::uint64_t end = count_ - line_ > lines ? line_ + lines : count_;
  if (looking_ && count_ >= CYCLE_WORTH) {
    for (; line_ < end; ++line_) {
      const CycleFound found = cycle_.see(dice.state(), line_);
      if (found.lines != 0) {
        // Line `line_` lies on the cycle: the lines a whole number of
        // cycles on start where it does, the top bit flipped once a cycle.
        const std::uint64_t cycles = (count_ - line_) / found.lines;
        if (cycles % 2 != 0) {
          dice = Dice(dice.state() ^ found.flip);
        }
        line_ = count_ - (count_ - line_) % found.lines;
        looking_ = false;
        return line_ == count_;
      }
      step_line(dice, plan_);
    }
  } else {
    for (; line_ < end; ++line_) {
      step_line(dice, plan_);
    }
  }
  return line_ == count_;
}

}  // namespace namedice
