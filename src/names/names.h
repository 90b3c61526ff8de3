// Composes name lines from the built-in lists: a run of given names of the
// chosen gender followed by a run of surnames, each part picked by one die roll
// and followed by one space.

#ifndef NAMEDICE_NAMES_NAMES_H_
#define NAMEDICE_NAMES_NAMES_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "names/name_table.h"

// The length beyond which a line takes no more parts. The test follows each
// append, so the last part of a line may carry it past this length.
inline constexpr std::size_t NAME_LINE_LIMIT = 236;

// The longest entry of any list.
inline constexpr std::size_t LONGEST_NAME =
    std::ranges::max(name_table, {}, &std::string_view::size).size();

// The longest line there can be: a line at the limit plus the longest entry
// and its space.
inline constexpr std::size_t NAME_LINE_MAX = NAME_LINE_LIMIT + LONGEST_NAME + 1;

// Parts are appended as fixed-size slots of this many bytes, of which the
// entry and its space use the first ones and the rest is scratch: a
// fixed-size copy compiles to a few vector moves, where a copy of the exact
// length calls memcpy. The last byte of a slot is not part of the text.
inline constexpr std::size_t NAME_SLOT_SIZE = 32;
static_assert(LONGEST_NAME + 1 < NAME_SLOT_SIZE);

// The storage a line is composed in: the last slot may start at the limit.
inline constexpr std::size_t NAME_LINE_CAPACITY =
    NAME_LINE_LIMIT + NAME_SLOT_SIZE;

// A line buffer lent to compose_name(): NAME_LINE_CAPACITY writable bytes at
// `text`, of which the first `length` hold the line (not zero-terminated).
struct NameLine {
  char* text;
  std::size_t length;

  std::string_view view() const { return {text, length}; }
};

// Fills `name_line` with one composed name. 'm'/'M' draws `first_count` male
// given names, 'f'/'F' female ones, any other gender none; then `sur_count`
// surnames follow. Rolls the dice once per part, in line order. Returns without
// touching the line or the dice when `name_line` is null or either count is
// below 1.
void compose_name(NameLine* name_line, char gender, std::int32_t first_count,
                  std::int32_t sur_count);

// What every line of a run is made of, as compose_name() takes it.
struct NameShape {
  char gender;
  std::int32_t first_count;
  std::int32_t sur_count;
};

// The room compose_lines() needs for one line: its storage and a newline.
inline constexpr std::size_t NAME_LINE_ROOM = NAME_LINE_CAPACITY + 1;

// Writes lines, each what compose_name() would leave in its line followed by
// a newline, from `out` on, while `lines` is above 0 and at least
// NAME_LINE_ROOM bytes are left before `end`; a shape that compose_name()
// refuses gives empty lines. Lowers `lines` by the lines written and returns
// the end of what was written. The same rolls, the same bytes as line after
// line of compose_name(), only faster.
char* compose_lines(char* out, const char* end, std::int32_t& lines,
                    const NameShape& shape);

#endif  // NAMEDICE_NAMES_NAMES_H_
