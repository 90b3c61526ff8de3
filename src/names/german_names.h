// The German form of every entry, for readers who want a name as German
// writes it: its plain form (plain_names.h) in UTF-8, with ä, ö, ü and ß
// where German writes them and slips of the pen mended (german_corrections).
// Worked out at compile time, in the order of name_table.

#ifndef NAMEDICE_NAMES_GERMAN_NAMES_H_
#define NAMEDICE_NAMES_GERMAN_NAMES_H_

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "names/name_table.h"
#include "names/plain_names.h"

namespace namedice {

// The plain forms German writes otherwise, and how it writes them; every
// other plain form is already written so. Old, rare and foreign names and
// spellings that may be real stay as they are, as do the lists' own "ae",
// "oe" and "ue" (Schroeder, Mueller), which are real spellings. The German
// texts are UTF-8 (this file is), checked below byte for byte.
inline constexpr std::pair<std::string_view, std::string_view>
    german_corrections[] = {
        // clang-format off
        // umlauts the plain forms lack
        {"Bjornstrand", "Björnstrand"},
        {"Buecker", "Bücker"},
        {"Guhne", "Gühne"},
        {"Jurgen", "Jürgen"},
        {"Kappelmuller", "Kappelmüller"},
        {"Kochl", "Köchl"},
        {"Kruger", "Krüger"},
        {"Kuefer", "Küfer"},
        {"Rottlander", "Rottländer"},
        {"Rudiger", "Rüdiger"},
        {"Sagebrecht", "Sägebrecht"},
        {"Schoen", "Schön"},
        {"Topfer", "Töpfer"},
        {"von Konigswald", "von Königswald"},
        {"von Weizsacker", "von Weizsäcker"},
        // slips of the pen
        {"Aderson", "Anderson"},
        {"Alfricht", "Alfried"},
        {"Brandaur", "Brandauer"},
        {"Brustelin", "Brustellin"},
        {"Drexol", "Drexel"},
        {"Grobschmeid", "Grobschmied"},
        {"Hildagard", "Hildegard"},
        {"Hilderbrand", "Hildebrand"},
        {"Margritha", "Margaretha"},
        {"Marlanne", "Marianne"},
        {"Silma", "Selma"},
        {"Wertha", "Hertha"},
        {"Weyraih", "Weyrauch"},
        // letters the plain form dropped with the parentheses around them
        {"Elisabet", "Elisabeth"},
        {"Herman", "Hermann"},
        // clang-format on
};

// Whether `text` is written as a German form must be: ASCII letters and
// single spaces inside, and beyond ASCII only ä, ö, ü, Ä, Ö, Ü and ß in
// UTF-8 (0xC3 and one of 0xA4, 0xB6, 0xBC, 0x84, 0x96, 0x9C, 0x9F). Such a
// text is valid UTF-8, holds nothing that CSV or JSON escape, and its bytes
// are the ones written here, whatever a compiler took this file for.
constexpr bool is_german_text(std::string_view text) {
  // (By hand, not with find(): GCC's sanitizers make find()'s pointer
  // tests no constant expression.)
  if (text.empty() || text.front() == ' ' || text.back() == ' ') {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == ' ' && text[i + 1] == ' ') {
      return false;  // the last byte is no space
    }
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        byte == ' ') {
      continue;
    }
    if (byte != 0xC3 || i + 1 == text.size()) {
      return false;
    }
    switch (static_cast<unsigned char>(text[++i])) {
      case 0xA4:  // ä
      case 0xB6:  // ö
      case 0xBC:  // ü
      case 0x84:  // Ä
      case 0x96:  // Ö
      case 0x9C:  // Ü
      case 0x9F:  // ß
        break;
      default:
        return false;
    }
  }
  return true;
}

// The German form of the entry whose plain form is `plain`.
constexpr PlainName german_name(std::string_view plain) {
  std::string_view text = plain;
  for (const auto& [written, german] : german_corrections) {
    if (plain == written) {
      text = german;
    }
  }
  PlainName name;
  for (char c : text) {
    name.text.at(name.size++) = c;
  }
  return name;
}

inline constexpr auto german_name_storage = [] {
  std::array<PlainName, name_table.size()> german{};
  for (std::size_t i = 0; i < name_table.size(); ++i) {
    german[i] = german_name(plain_table[i]);
  }
  return german;
}();

// german_table[i] is the German form of name_table[i].
inline constexpr std::array<std::string_view, name_table.size()> german_table =
    [] {
      std::array<std::string_view, name_table.size()> views{};
      for (std::size_t i = 0; i < name_table.size(); ++i) {
        views[i] = {german_name_storage[i].text.data(),
                    german_name_storage[i].size};
      }
      return views;
    }();

static_assert(
    [] {
      for (std::string_view german : german_table) {
        if (!is_german_text(german)) {
          return false;
        }
      }
      return true;
    }(),
    "every German form is letters and spaces in UTF-8");

}  // namespace namedice

#endif  // NAMEDICE_NAMES_GERMAN_NAMES_H_
