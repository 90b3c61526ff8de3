// Name lines: what a line of a shape looks like (LinePlan), the run loop
// that writes lines in any format into a block (compose_lines), and one
// line's parts as places in name_table (roll_entries).

#ifndef NAMEDICE_NAMES_NAMES_H_
#define NAMEDICE_NAMES_NAMES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "dice/dice.h"
#include "namedice/namedice.h"
#include "names/name_table.h"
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

// Where each list starts in name_table.
inline constexpr std::uint16_t MALE_START = 0;
inline constexpr std::uint16_t FEMALE_START = MALE_GIVEN_NAMES_SIZE;
inline constexpr std::uint16_t SURNAMES_START =
    MALE_GIVEN_NAMES_SIZE + FEMALE_GIVEN_NAMES_SIZE;

// The gender a letter stands for: m or M male, f or F female, any other
// character none.
constexpr Gender gender_of_letter(char letter) {
  if (letter == 'm' || letter == 'M') {
    return Gender::male;
  }
  return letter == 'f' || letter == 'F' ? Gender::female : Gender::none;
}

// The longest entry of each list, with its space: how far a part can carry
// a line.
constexpr std::size_t longest_spaced(std::size_t start, std::size_t size) {
  std::size_t longest = 0;
  for (std::size_t i = start; i < start + size; ++i) {
    longest = name_table[i].size() > longest ? name_table[i].size() : longest;
  }
  return longest + 1;
}
inline constexpr std::size_t MALE_REACH =
    longest_spaced(MALE_START, MALE_GIVEN_NAMES_SIZE);
inline constexpr std::size_t FEMALE_REACH =
    longest_spaced(FEMALE_START, FEMALE_GIVEN_NAMES_SIZE);
inline constexpr std::size_t SURNAME_REACH =
    longest_spaced(SURNAMES_START, SURNAMES_SIZE);

// What every line of a shape looks like, worked out once.
struct LinePlan {
  constexpr LinePlan(const Shape& shape, Form line_form) noexcept
      : refused(shape.given_count < 1 || shape.surname_count < 1),
        mixed(shape.gender == Gender::mixed && !refused),
        form(line_form == Form::plain || line_form == Form::german
                 ? line_form
                 : Form::listed) {
    if (refused) {
      return;
    }
    std::size_t given_reach = 0;  // the longest given name and its space
    if (shape.gender == Gender::female) {
      given_start = FEMALE_START;
      given_reach = FEMALE_REACH;
    } else if (shape.gender == Gender::male) {
      given_reach = MALE_REACH;
    } else if (mixed) {
      given_reach = MALE_REACH > FEMALE_REACH ? MALE_REACH : FEMALE_REACH;
    }
    given_count = given_reach != 0 ? shape.given_count : 0;
    surname_count = shape.surname_count;
    limit_free =
        static_cast<std::uint64_t>(given_count) * given_reach +
            static_cast<std::uint64_t>(surname_count) * SURNAME_REACH <=
        NAME_LINE_LIMIT;
  }

  // A count below 1: every line is empty (in jsonl, empty fields) and rolls
  // nothing.
  bool refused;
  // Each line rolls a two-faced die before its given names: 1 male, 2
  // female.
  bool mixed;
  // No line can pass the limit, so each has exactly its counts of parts.
  bool limit_free = true;
  Form form;  // listed, plain or german: other values of Form are listed
  std::int32_t given_count = 0;  // 0 without given names, or when refused
  std::int32_t surname_count = 0;
  // Where the given-name list starts in name_table; in a mixed plan, the
  // male list's, and a line whose roll is 2 takes the female list, which
  // follows it.
  std::uint16_t given_start = MALE_START;

  // Where the given names of a line start, for its gender roll less 1.
  constexpr std::size_t given_list(std::size_t roll) const {
    return given_start + roll * FEMALE_START;
  }

  // The draws each line takes, where the plan is limit-free.
  constexpr std::uint64_t draws() const {
    return static_cast<std::uint64_t>(given_count) +
           static_cast<std::uint64_t>(surname_count) + (mixed ? 1U : 0U);
  }
};

// The most bytes a line of `plan` can take in `format`, its end included.
std::size_t longest_line(const LinePlan& plan, Format format) noexcept;

// Storage that compose_lines() fills with whole lines: CAPACITY bytes of
// lines, and after them room for the rest of the last slot of a line, so
// that no copy of a slot can leave the block.
struct LineBlock {
  static constexpr std::size_t CAPACITY = std::size_t{64} * 1024;

  std::size_t used = 0;  // bytes of lines so far
  std::array<char, CAPACITY + NAME_SLOT_SIZE> bytes;

  std::string_view text() const { return {bytes.data(), used}; }
};

// Appends lines of `plan` in `format` to `block`, each ending in a newline,
// while `lines` is above 0 and a line surely fits; lowers `lines` by the
// lines written. Each line shows the parts its rolls pick; in the default
// style it is the parts, each followed by a space.
void compose_lines(LineBlock& block, std::uint64_t& lines, Dice& dice,
                   const LinePlan& plan, Format format) noexcept;

// Room for one line of any plan in any format, with a slot's scratch after
// it: its parts, at most the longest entry's form each, and the marks.
inline constexpr std::size_t LINE_ROOM =
    MAX_NAME_PARTS * (NAME_SLOT_SIZE - 1) + 2 * NAME_SLOT_SIZE;

// Writes one line of `plan` in `format`, its newline included, at `out`,
// which has LINE_ROOM bytes; returns its length.
std::size_t compose_line(char* out, Dice& dice, const LinePlan& plan,
                         Format format) noexcept;

// One line's parts as places in name_table, given names first.
struct LineEntries {
  std::array<std::uint16_t, MAX_NAME_PARTS> places;
  std::uint8_t given;  // how many of the places are given names
  std::uint8_t size;   // how many places there are
};

// How many parts a line rolled: given names, and all.
struct PartCounts {
  std::uint8_t given, size;
};

// The rolls of one line, in the order they fall; every road that rolls
// lines (the run loop, one name at a time, a skip by lengths) goes through
// here and differs only in what `line` does with each roll:
//   - where `mixed`, a two-faced die: line.gender(roll), face 1 male, 2
//     female;
//   - `given_count` rolls of the 100-faced die: line.given(roll);
//   - line.between();
//   - `surname_count` rolls of the 272-faced die: line.surname(roll).
// line.given() and line.surname() return the part's listed length with its
// space. With `limit_test` a line takes no more parts once it is longer
// than NAME_LINE_LIMIT; without, the counts must be those of a limit-free
// plan, and the lengths go unused. Counts known at compile time unroll.
template <bool limit_test, class Line>
inline void roll_line(Dice& dice, bool mixed, std::int32_t given_count,
                      std::int32_t surname_count, Line& line) {
  if (mixed) {
    line.gender(Roll<2>{dice.draw()});
  }
  std::size_t length = 0;
  for (std::int32_t i = 0;
       i < given_count && (!limit_test || length <= NAME_LINE_LIMIT); ++i) {
    length += line.given(Roll<MALE_GIVEN_NAMES_SIZE>{dice.draw()});
  }
  line.between();
  for (std::int32_t i = 0;
       i < surname_count && (!limit_test || length <= NAME_LINE_LIMIT); ++i) {
    length += line.surname(Roll<SURNAMES_SIZE>{dice.draw()});
  }
}

// roll_line() for a line of `plan`, which is not refused.
template <bool limit_test, class Line>
inline void roll_line(Dice& dice, const LinePlan& plan, Line& line) {
  roll_line<limit_test>(dice, plan.mixed, plan.given_count, plan.surname_count,
                        line);
}

// A roll_line() visitor that hands each part's place in name_table to
// `put(index, place)`, given names first, and counts them.
template <class Put>
class PlacePutter {
 public:
  PlacePutter(std::size_t given_start, Put put)
      : given_start_(given_start), put_(put) {}

  void gender(Roll<2> roll) { given_start_ += roll.entry() * FEMALE_START; }
  std::size_t given(Roll<MALE_GIVEN_NAMES_SIZE> roll) {
    return part(given_start_ + roll.entry());
  }
  void between() { counts_.given = counts_.size; }
  std::size_t surname(Roll<SURNAMES_SIZE> roll) {
    return part(SURNAMES_START + roll.entry());
  }
  PartCounts counts() const { return counts_; }

 private:
  std::size_t part(std::size_t place) {
    put_(counts_.size++, static_cast<std::uint16_t>(place));
    return name_table[place].size() + 1;
  }

  std::size_t given_start_;
  Put put_;
  PartCounts counts_{0, 0};
};

// Rolls one line of `plan`, exactly as compose_lines() rolls it, and hands
// each part's place in name_table to `put(index, place)`, given names
// first; costs its rolls. With `limit_test` a line stops taking parts once
// it is longer than the limit, counted as listed; without, `plan` must be
// limit-free (or refused). Inline, for the callers that roll one name at a
// time.
template <bool limit_test, class Put>
inline PartCounts roll_places(Dice& dice, const LinePlan& plan, Put put) {
  if (plan.refused) {
    return {0, 0};
  }
  Dice local = dice;
  PlacePutter<Put> line(plan.given_start, put);
  roll_line<limit_test>(local, plan, line);
  dice = local;
  return line.counts();
}

// Whether `shape` is one given name of one gender and one surname, the
// default: its lines take no plan (see roll_one_each()).
constexpr bool is_one_each(const Shape& shape) {
  return shape.given_count == 1 && shape.surname_count == 1 &&
         (shape.gender == Gender::male || shape.gender == Gender::female);
}

// roll_places() for a shape of one given name and one surname, with
// no plan: a default name through roll_name() costs half the instructions
// so (bench/budgets.txt).
template <class Put>
inline PartCounts roll_one_each(Dice& dice, const Shape& shape, Put put) {
  static_assert(static_cast<int>(Gender::male) == 0 &&
                static_cast<int>(Gender::female) == 1 && MALE_START == 0);
  Dice local = dice;
  PlacePutter<Put> line(static_cast<std::size_t>(shape.gender) * FEMALE_START,
                        put);
  roll_line<false>(local, false, 1, 1, line);
  dice = local;
  return line.counts();
}
static_assert(MALE_REACH + SURNAME_REACH <= NAME_LINE_LIMIT &&
              FEMALE_REACH + SURNAME_REACH <= NAME_LINE_LIMIT);

// Rolls one line of `shape` in `form` and stores each part's place at
// `places`, 2 bytes each in the machine's order (room for MAX_NAME_PARTS);
// returns its counts. Out of line, so that roll_one_each()'s callers stay
// small.
PartCounts roll_place_bytes(Dice& dice, const Shape& shape, Form form,
                            unsigned char* places) noexcept;

// Rolls one line of `plan` into `line`.
inline void roll_entries(Dice& dice, const LinePlan& plan,
                         LineEntries& line) noexcept {
  const auto put = [&line](std::uint8_t i, std::uint16_t place) {
    line.places[i] = place;
  };
  const PartCounts counts = plan.limit_free
                                ? roll_places<false>(dice, plan, put)
                                : roll_places<true>(dice, plan, put);
  line.given = counts.given;
  line.size = counts.size;
}

}  // namespace namedice

#endif  // NAMEDICE_NAMES_NAMES_H_
