// Name lines: a run of given names of one gender followed by a run of
// surnames, each part picked by one roll of the dice from the built-in
// lists, and the run loop that writes the lines of a run in any style.

#ifndef NAMEDICE_NAMES_NAMES_H_
#define NAMEDICE_NAMES_NAMES_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "namedice/namedice.h"
#include "names/name_table.h"
#include "names/seen_lines.h"
#include "names/slots.h"

namespace namedice {

// The length beyond which a line takes no more parts. The test follows each
// append, so the last part of a line may carry it past this length.
inline constexpr std::size_t NAME_LINE_LIMIT = 236;

// The longest line there can be: a line at the limit plus the longest entry
// and its space.
inline constexpr std::size_t NAME_LINE_MAX = NAME_LINE_LIMIT + LONGEST_NAME + 1;

// The most parts a line can have: all but the last stay within the limit,
// and none is shorter than the shortest entry and its space.
static_assert(MAX_NAME_PARTS == NAME_LINE_LIMIT / (SHORTEST_NAME + 1) + 1);

// Counts of names, which can pass 2^64: each result is exact, or SATURATED
// where it would pass 2^64 - 1.
inline constexpr std::uint64_t SATURATED = UINT64_MAX;

constexpr std::uint64_t saturating_times(std::uint64_t a, std::uint64_t b) {
  return a != 0 && b > SATURATED / a ? SATURATED : a * b;
}

constexpr std::uint64_t saturating_plus(std::uint64_t a, std::uint64_t b) {
  return b > SATURATED - a ? SATURATED : a + b;
}

constexpr std::uint64_t saturating_power(std::uint64_t base,
                                         std::int32_t exponent) {
  std::uint64_t result = 1;
  for (std::int32_t i = 0; i < exponent && result != SATURATED; ++i) {
    result = saturating_times(result, base);
  }
  return result;
}

// The gender a letter stands for: m or M male, f or F female, any other
// character none.
constexpr Gender gender_of_letter(char letter) {
  if (letter == 'm' || letter == 'M') {
    return Gender::male;
  }
  return letter == 'f' || letter == 'F' ? Gender::female : Gender::none;
}

// The storage a line is composed in by compose_name(): the last slot may
// start at the limit.
inline constexpr std::size_t NAME_LINE_CAPACITY =
    NAME_LINE_LIMIT + NAME_SLOT_SIZE;

// A line buffer lent to compose_name(): NAME_LINE_CAPACITY writable bytes at
// `text`, of which the first `length` hold the line (not zero-terminated).
struct NameLine {
  char* text;
  std::size_t length;

  std::string_view view() const { return {text, length}; }
};

// Fills `name_line` with one name: for gender 'm'/'M' `first_count` male
// given names, for 'f'/'F' female ones, for any other gender none; then
// `sur_count` surnames; each part followed by one space, one roll of `dice`
// each, in line order. Returns without touching the line or the dice when
// `name_line` is null or either count is below 1.
void compose_name(Dice& dice, NameLine* name_line, char gender,
                  std::int32_t first_count, std::int32_t sur_count) noexcept;

using GivenSlots = ListSlots<MALE_FIRST_NAMES_SIZE>;
using SurnameSlots = ListSlots<SUR_NAMES_SIZE>;

// How every line of a run is made, worked out once from its shape and style.
struct LinePlan {
  LinePlan(const Shape& shape, const Style& style) noexcept;

  Format format;
  // A count below 1: every line is empty (in jsonl, empty fields) and rolls
  // nothing.
  bool refused;
  // No line can pass the limit, so each has exactly its counts of parts: the
  // counts times the longest entry of each list stay within it.
  bool limit_free;
  std::int32_t given_count;  // 0 without given names, or when refused
  std::int32_t surname_count;
  // Each line rolls a two-faced die before its given names: 1 male, 2
  // female. The lists below are then indexed by that face less 1; with one
  // gender both of their places hold its list.
  bool mixed;
  // The given-name lists in the run's form; null without given names.
  std::array<const GivenSlots*, 2> given;
  const SurnameSlots* surnames;
  // The given-name lists as listed: the lengths the limit counts.
  std::array<const GivenSlots*, 2> given_listed;
  // For the texts of the parts: where each given-name list starts in
  // name_table, and whether they are the plain forms (plain_table). Only
  // roll_line() reads the texts, so the run loop needs neither table.
  std::array<std::size_t, 2> given_start;
  bool plain;
  // The most bytes a line can take, its end included.
  std::size_t longest_line;
  // Line keys: where the plan is limit-free, each line's parts can be read
  // as the digits of a number, each its rank among the readings of its list
  // (readings.h), and two lines read the same exactly when their keys are
  // equal. key_size is the bytes a key takes, 4 or 8, or 0 where the
  // numbers pass 64 bits.
  std::size_t key_size;
  std::array<const std::uint16_t*, 2> given_digits;  // by gender
  const std::uint16_t* surname_digits;
  std::uint64_t given_radix, surname_radix;
};

// Storage that compose_lines() fills with whole lines: CAPACITY bytes of
// lines, and after them room for the rest of the last slot of a line, so
// that no copy of a slot can leave the block.
struct LineBlock {
  static constexpr std::size_t CAPACITY = std::size_t{64} * 1024;

  std::size_t used = 0;  // bytes of lines so far
  std::array<char, CAPACITY + NAME_SLOT_SIZE> bytes;

  std::string_view text() const { return {bytes.data(), used}; }
};

// Appends lines of `plan` to `block`, each ending in a newline, while `lines`
// is above 0 and a line surely fits; lowers `lines` by the lines written.
// A line shows the parts compose_name() would pick from the same rolls, in
// the plan's style; in the default style it is what compose_name() leaves
// in its line.
void compose_lines(LineBlock& block, std::uint64_t& lines, Dice& dice,
                   const LinePlan& plan) noexcept;

// Rolls one line of `plan` and puts its parts, as texts of the plan's form,
// into `parts`: given names first. Returns how many are given names and how
// many surnames.
std::pair<std::size_t, std::size_t> roll_line(
    Dice& dice, const LinePlan& plan,
    std::span<std::string_view, MAX_NAME_PARTS> parts) noexcept;

// Rolls one line of `plan` and puts its parts, as their places in
// name_table, into `entries`: given names first. Returns how many parts.
std::size_t roll_entries(
    Dice& dice, const LinePlan& plan,
    std::span<std::uint16_t, MAX_NAME_PARTS> entries) noexcept;

// Moves `dice` past `count` lines of `plan`: in one jump where the plan is
// limit-free, each line taking the same rolls; else rolling each line.
void skip_lines(Dice& dice, std::uint64_t count, const LinePlan& plan) noexcept;

// Where a run of distinct lines stands.
struct DistinctRun {
  SeenLines seen;
  std::uint64_t skip;         // distinct lines still to pass over
  std::uint64_t lines;        // distinct lines still to write
  std::uint64_t rolled;       // lines rolled so far
  std::uint64_t most_rolled;  // where the run stops rolling, short or not
};

// For a plan with line keys: appends to `block` the lines of `plan` that
// read differently from every line in `run.seen`, adding them, until
// `run.skip` and `run.lines` are 0, the block has no room for another
// batch, or
// `run.rolled` reaches `run.most_rolled`. The first `run.skip` such lines
// are added but not written. Lines are rolled in batches no larger than
// the lines still wanted, so the dice ends just past the last line taken.
void compose_distinct_lines(LineBlock& block, DistinctRun& run, Dice& dice,
                            const LinePlan& plan) noexcept;

}  // namespace namedice

#endif  // NAMEDICE_NAMES_NAMES_H_
