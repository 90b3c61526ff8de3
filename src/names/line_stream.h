// The stream of a plan's lines from one seed: how soon it repeats, and how
// to move through it without writing it.
//
// A draw reads bits 16 to 30 of the state, which the low 31 bits alone
// decide, so the draws repeat every 2^31 draws, and no sooner (bit 30
// takes that long to come round). The lines then repeat once a line starts
// where, mod 2^31, an earlier line started.

#ifndef NAMEDICE_NAMES_LINE_STREAM_H_
#define NAMEDICE_NAMES_LINE_STREAM_H_

#include <cstdint>
#include <optional>

#include "dice/dice.h"
#include "names/names.h"

namespace namedice {

// How many draws the stream of draws has before it repeats.
inline constexpr std::uint64_t DRAW_PERIOD = std::uint64_t{1} << 31U;

// The most lines of a stream before it repeats: each starts at its own
// state mod 2^31.
inline constexpr std::uint64_t MOST_STREAM_LINES = DRAW_PERIOD;

// The part of a state that decides every draw after it.
constexpr std::uint32_t stream_place(std::uint32_t state) {
  return state & static_cast<std::uint32_t>(DRAW_PERIOD - 1);
}

// After how many lines of `draws` draws each a stream of draws with a
// period of `draw_period` (a power of two) repeats: draw_period / gcd(draws,
// draw_period).
constexpr std::uint64_t lines_period(std::uint64_t draws,
                                     std::uint64_t draw_period) {
  std::uint64_t period = draw_period;
  for (; draws % 2 == 0 && period > 1; draws /= 2) {
    period /= 2;
  }
  return period;
}

// After how many lines the stream of every seed repeats, where each line of
// `plan` takes the same draws d: 2^31 / gcd(d, 2^31), so 2^29 for d = 4
// and 2^30 for d = 6; 1 for a refused plan, whose lines roll nothing.
// nullopt where lines can reach the limit and take fewer draws when they
// do: the stream of each seed then repeats after a number of lines of its
// own (at most MOST_STREAM_LINES), which a StreamCycle finds.
std::optional<std::uint64_t> stream_period(const LinePlan& plan) noexcept;

// Moves `dice` past one line of `plan`, which is not refused, taking the
// draws compose_lines() would take for it: it looks up only each part's
// listed length, by draw, to find where the line stops (23 M -f20 lines a
// second, against 13.5 M rolling their places; bench/budgets.txt).
void step_line(Dice& dice, const LinePlan& plan) noexcept;

// The cycle of a stream: its length in lines, 0 where not found yet, and
// the top bit of the state it flips. (Stepping from a state with its top
// bit flipped gives the same draws and the state with its top bit flipped:
// the multiplier is odd. So a cycle of places flips the top bit of every
// state or of none.)
struct CycleFound {
  std::uint64_t lines = 0;
  std::uint32_t flip = 0;  // 0 or 2^31
};

// Finds where a stream of lines comes round again: fed each line's start
// state in order, it tells, a few tens of thousands of lines at most after
// the first line that starts where an earlier one did, how many lines the
// repeating cycle has. It keeps the line number of each start whose place
// has bits 15 to 30 clear (1 in 65,536 of the places, 2^15 of them in all,
// so a 256 KiB table of them, taken on the first use, holds every one); a
// start that is kept twice lies on the cycle, and the two numbers are a
// whole cycle apart.
class StreamCycle {
 public:
  StreamCycle() noexcept = default;
  ~StreamCycle();
  StreamCycle(const StreamCycle&) = delete;
  StreamCycle& operator=(const StreamCycle&) = delete;

  // Line `line` starts at `state`; lines are fed in order, from any first
  // number below 2^63. Returns the cycle once a kept start comes round,
  // else none (also when the table could not be had: then it never finds
  // the cycle).
  CycleFound see(std::uint32_t state, std::uint64_t line) noexcept {
    return (stream_place(state) >> KEPT_BITS) == 0 ? keep(state, line)
                                                   : CycleFound{};
  }

 private:
  static constexpr unsigned KEPT_BITS = 15;

  CycleFound keep(std::uint32_t state, std::uint64_t line) noexcept;

  // By the kept place's low 15 bits: 1 + its line, and at bit 63 the top
  // bit of its state; or 0.
  std::uint64_t* lines_ = nullptr;
  bool failed_ = false;
};

// Moves `dice` past `count` lines of `plan`: in one jump where every line
// takes the same draws; else line by line with step_line(), but once the
// stream's cycle is found only the lines of the last part-cycle: a skip of
// any length then costs at most about a tail and two cycles of lines.
void skip_lines(Dice& dice, std::uint64_t count, const LinePlan& plan) noexcept;

// skip_lines() a part at a time, for a caller that looks for an interrupt
// between parts: the same moves, the same cost in all.
class LineSkip {
 public:
  LineSkip(std::uint64_t count, const LinePlan& plan) noexcept
      : count_(plan.refused ? 0 : count), plan_(plan) {}

  // Moves `dice` on by at most `lines` steps of the skip (a jump, or a line
  // stepped); returns whether the skip is done.
  bool advance(Dice& dice, std::uint64_t lines) noexcept;

 private:
  std::uint64_t count_;
  std::uint64_t line_ = 0;
  LinePlan plan_;
  StreamCycle cycle_;
  bool looking_ = true;  // for the cycle, where the skip is worth it
};

}  // namespace namedice

#endif  // NAMEDICE_NAMES_LINE_STREAM_H_
