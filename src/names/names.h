// Composes one name line from the built-in lists: a run of given names of the
// chosen gender followed by a run of surnames, each part picked by one die roll
// and followed by one space.

#ifndef NAMEDICE_NAMES_NAMES_H_
#define NAMEDICE_NAMES_NAMES_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "names/name_table.h"

// The length beyond which compose_name() stops adding parts. The test follows
// each append, so the last part of a line may carry it past this length.
inline constexpr std::size_t NAME_LINE_LIMIT = 236;

// The longest entry of any list.
inline constexpr std::size_t LONGEST_NAME =
    std::ranges::max(name_table, {}, &std::string_view::size).size();

// The longest line compose_name() can make: a line at the limit plus the
// longest entry and its space.
inline constexpr std::size_t NAME_LINE_MAX = NAME_LINE_LIMIT + LONGEST_NAME + 1;

// Parts are appended as fixed-size slots of this many bytes, of which the
// entry and its space use the first ones and the rest is scratch: a
// fixed-size copy compiles to a few vector moves, where a copy of the exact
// length calls memcpy. The last byte of a slot is not part of the text.
inline constexpr std::size_t NAME_SLOT_SIZE = 32;
static_assert(LONGEST_NAME + 1 < NAME_SLOT_SIZE);

// The storage a line needs: the last slot may start at the limit.
inline constexpr std::size_t NAME_LINE_SIZE = NAME_LINE_LIMIT + NAME_SLOT_SIZE;

// A line buffer lent to compose_name(): NAME_LINE_SIZE writable bytes at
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

#endif  // NAMEDICE_NAMES_NAMES_H_
