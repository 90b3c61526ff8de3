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

// How compose_lines() writes each line's parts. Every style shows the parts
// compose_name() picks, with the same rolls and the same limit.
enum class LineFormat {
  text,   // each part followed by a space, as compose_name() writes them
  tsv,    // the given names, a tab, the surnames; parts joined by a space
  csv,    // the same two fields as CSV (RFC 4180), quoted where needed
  jsonl,  // {"given":[...],"surnames":[...]}
};

struct LineStyle {
  LineFormat format = LineFormat::text;
  bool plain = false;  // each entry in its plain form (names/plain_names.h)
};

// The shortest entry of any list, and so the most parts a line can hold: all
// but the last stay within the limit.
inline constexpr std::size_t SHORTEST_NAME =
    std::ranges::min(name_table, {}, &std::string_view::size).size();
inline constexpr std::size_t NAME_LINE_PARTS =
    NAME_LINE_LIMIT / (SHORTEST_NAME + 1) + 1;

// The room compose_lines() needs for one line in the default style: its
// storage and a newline.
inline constexpr std::size_t NAME_LINE_ROOM = NAME_LINE_CAPACITY + 1;

// The room for one line in any other style: a slot for each part, and the
// brackets, quotes and separators around them.
inline constexpr std::size_t STYLED_LINE_ROOM =
    NAME_LINE_PARTS * NAME_SLOT_SIZE + 32;

constexpr std::size_t line_room(const LineStyle& style) {
  return style.format == LineFormat::text && !style.plain ? NAME_LINE_ROOM
                                                          : STYLED_LINE_ROOM;
}

// Writes lines, each what compose_name() would leave in its line followed by
// a newline, from `out` on, while `lines` is above 0 and at least
// NAME_LINE_ROOM bytes are left before `end`; a shape that compose_name()
// refuses gives empty lines. Lowers `lines` by the lines written and returns
// the end of what was written. The same rolls, the same bytes as line after
// line of compose_name(), only faster.
//
// In another `style` the same parts are written in that style, while
// line_room(style) bytes are left; a refused line is then empty, or in jsonl
// {"given":[],"surnames":[]}.
char* compose_lines(char* out, const char* end, std::int32_t& lines,
                    const NameShape& shape, const LineStyle& style = {});

#endif  // NAMEDICE_NAMES_NAMES_H_
