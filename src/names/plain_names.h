// The plain form of every entry, for readers who want one name rather than
// its variants: the text up to the first "/" or ",", with every parenthesised
// group removed ("Bernhard(t)/Berthold(t)" is "Bernhard", "Brunhild(e)" is
// "Brunhild"), and spelled as a person would write it where the list has it
// damaged (plain_corrections). Worked out at compile time, in the order of
// name_table.

#ifndef NAMEDICE_NAMES_PLAIN_NAMES_H_
#define NAMEDICE_NAMES_PLAIN_NAMES_H_

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include "names/name_table.h"

namespace namedice {

// A plain form, or any other form of an entry, stored in place.
struct PlainName {
  std::array<char, LONGEST_NAME> text{};
  std::size_t size = 0;
};

// The plain forms the lists have damaged, and what they print instead:
// letters whose ü or ö lost its top bit ("|" is ü, "v" is ö), written as
// German writes umlauts without them, as the lists already do
// ("Schroeder"); and plain misspellings. Old and rare spellings stay. Text
// as listed, and every other plain form, is printed as the lists have it.
inline constexpr std::pair<std::string_view, std::string_view>
    plain_corrections[] = {
        {"Farnz", "Franz"},          {"Heironymus", "Hieronymus"},
        {"Wilhem", "Wilhelm"},       {"Aliee", "Alice"},
        {"Withemina", "Wilhelmina"}, {"B|cker", "Buecker"},
        {"K|fer", "Kuefer"},         {"Schvn", "Schoen"},
};

constexpr PlainName plain_name(std::string_view entry) {
  PlainName plain;
  int depth = 0;  // how many parentheses are open
  for (char c : entry) {
    if (c == '/' || c == ',') {
      break;
    }
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      depth = depth > 0 ? depth - 1 : 0;
    } else if (depth == 0) {
      plain.text.at(plain.size++) = c;
    }
  }
  for (const auto& [damaged, corrected] : plain_corrections) {
    if (std::string_view(plain.text.data(), plain.size) == damaged) {
      plain = PlainName{};
      corrected.copy(plain.text.data(), corrected.size());
      plain.size = corrected.size();
    }
  }
  return plain;
}

inline constexpr auto plain_name_storage = [] {
  std::array<PlainName, name_table.size()> plain{};
  for (std::size_t i = 0; i < name_table.size(); ++i) {
    plain[i] = plain_name(name_table[i]);
  }
  return plain;
}();

// plain_table[i] is the plain form of name_table[i].
inline constexpr std::array<std::string_view, name_table.size()> plain_table =
    [] {
      std::array<std::string_view, name_table.size()> views{};
      for (std::size_t i = 0; i < name_table.size(); ++i) {
        views[i] = {plain_name_storage[i].text.data(),
                    plain_name_storage[i].size};
      }
      return views;
    }();

inline constexpr std::span<const std::string_view, MALE_GIVEN_NAMES_SIZE>
    plain_male_given_names{plain_table.data(), MALE_GIVEN_NAMES_SIZE};
inline constexpr std::span<const std::string_view, FEMALE_GIVEN_NAMES_SIZE>
    plain_female_given_names{plain_table.data() + MALE_GIVEN_NAMES_SIZE,
                             FEMALE_GIVEN_NAMES_SIZE};
inline constexpr std::span<const std::string_view, SURNAMES_SIZE>
    plain_surnames{
        plain_table.data() + MALE_GIVEN_NAMES_SIZE + FEMALE_GIVEN_NAMES_SIZE,
        SURNAMES_SIZE};

}  // namespace namedice

#endif  // NAMEDICE_NAMES_PLAIN_NAMES_H_
