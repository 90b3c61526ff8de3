// Which entries read the same: two parts print the same text exactly when
// their readings agree.

#ifndef NAMEDICE_NAMES_READINGS_H_
#define NAMEDICE_NAMES_READINGS_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "names/german_names.h"
#include "names/name_table.h"
#include "names/plain_names.h"

namespace namedice {

using Readings = std::array<std::uint16_t, name_table.size()>;

// For each entry of `texts`, the place of the first entry that reads the
// same. (Sorted, so that compilers' limits on the steps of a constant
// evaluation are not reached, as comparing every pair reaches Clang's.)
constexpr Readings readings_of(
    const std::array<std::string_view, name_table.size()>& texts) {
  Readings order{};
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = static_cast<std::uint16_t>(i);
  }
  // Equal texts end up together, in the order of their places.
  std::sort(order.begin(), order.end(),
            [&texts](std::uint16_t a, std::uint16_t b) {
              return texts[a] != texts[b] ? texts[a] < texts[b] : a < b;
            });
  Readings first{};
  for (std::size_t k = 0; k < order.size(); ++k) {
    first[order[k]] = k > 0 && texts[order[k]] == texts[order[k - 1]]
                          ? first[order[k - 1]]
                          : order[k];
  }
  return first;
}

inline constexpr Readings listed_readings = readings_of(name_table);
inline constexpr Readings plain_readings = readings_of(plain_table);
inline constexpr Readings german_readings = readings_of(german_table);

// No entry of one list of given names reads as one of the other: a name's
// given names tell its gender, and a mixed shape's names are its male ones
// and its female ones.
constexpr bool given_lists_apart(const Readings& reading) {
  for (std::size_t i = MALE_GIVEN_NAMES_SIZE;
       i < MALE_GIVEN_NAMES_SIZE + FEMALE_GIVEN_NAMES_SIZE; ++i) {
    if (reading[i] < MALE_GIVEN_NAMES_SIZE) {
      return false;
    }
  }
  return true;
}
static_assert(given_lists_apart(listed_readings) &&
              given_lists_apart(plain_readings) &&
              given_lists_apart(german_readings));

}  // namespace namedice

#endif  // NAMEDICE_NAMES_READINGS_H_
