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

// Room for the longest line compose_name() can make: a line at the limit plus
// the longest entry and its space.
inline constexpr std::size_t NAME_LINE_SIZE =
    NAME_LINE_LIMIT + LONGEST_NAME + 1;

// One composed name, kept with its length (it is not zero-terminated).
struct NameLine {
  char text[NAME_LINE_SIZE];
  std::size_t length = 0;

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
