// Which entries read the same: two parts print the same text exactly when
// their readings agree.

#ifndef NAMEDICE_NAMES_READINGS_H_
#define NAMEDICE_NAMES_READINGS_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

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

// The digits of line keys in one form: each entry's rank among the
// distinct readings of its list (the male given names, the female ones, the
// surnames) and among those of both given-name lists together, in the
// order they first appear; and how many ranks each has.
struct KeyDigits {
  Readings in_list{};
  std::array<std::uint16_t, MALE_FIRST_NAMES_SIZE + FEMALE_FIRST_NAMES_SIZE>
      in_given{};
  std::uint16_t male = 0, female = 0, surnames = 0, given = 0;
};

// Ranks the entries [start, start + size) by their readings into `ranks`
// (from its start); returns how many ranks there are.
constexpr std::uint16_t rank_readings(const Readings& reading,
                                      std::size_t start, std::size_t size,
                                      std::uint16_t* ranks) {
  constexpr std::uint16_t NONE = 0xFFFF;
  Readings rank_of{};  // by reading: its rank, or NONE
  for (std::uint16_t& rank : rank_of) {
    rank = NONE;
  }
  std::uint16_t count = 0;
  for (std::size_t i = start; i < start + size; ++i) {
    std::uint16_t& rank = rank_of[reading[i]];
    if (rank == NONE) {
      rank = count++;
    }
    ranks[i - start] = rank;
  }
  return count;
}

constexpr KeyDigits key_digits(const Readings& reading) {
  constexpr std::size_t surnames_start =
      MALE_FIRST_NAMES_SIZE + FEMALE_FIRST_NAMES_SIZE;
  KeyDigits digits;
  digits.male =
      rank_readings(reading, 0, MALE_FIRST_NAMES_SIZE, digits.in_list.data());
  digits.female =
      rank_readings(reading, MALE_FIRST_NAMES_SIZE, FEMALE_FIRST_NAMES_SIZE,
                    digits.in_list.data() + MALE_FIRST_NAMES_SIZE);
  digits.surnames = rank_readings(reading, surnames_start, SUR_NAMES_SIZE,
                                  digits.in_list.data() + surnames_start);
  digits.given =
      rank_readings(reading, 0, surnames_start, digits.in_given.data());
  return digits;
}

inline constexpr KeyDigits listed_digits = key_digits(listed_readings);
inline constexpr KeyDigits plain_digits = key_digits(plain_readings);

}  // namespace namedice

#endif  // NAMEDICE_NAMES_READINGS_H_
