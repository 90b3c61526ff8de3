// Entries laid out for appending: each written out in some form (followed by
// a space, or as a JSON string and a comma, ...) at the start of a slot of
// NAME_SLOT_SIZE bytes whose last byte holds the length of that form, so that
// appending one is a fixed-size copy. Built at compile time.

#ifndef NAMEDICE_NAMES_SLOTS_H_
#define NAMEDICE_NAMES_SLOTS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "names/names.h"

struct PaddedEntry {
  std::array<char, NAME_SLOT_SIZE - 1> text;
  std::uint8_t size;
};
static_assert(sizeof(PaddedEntry) == NAME_SLOT_SIZE);

// Appends `entry` at `out`, writing a whole slot; returns the end of the
// text.
inline char* append_slot(char* out, const PaddedEntry& entry) {
  std::memcpy(out, &entry, NAME_SLOT_SIZE);
  return out + entry.size;
}

// Each entry in a slot, as `form` writes it: a form writes an entry into a
// slot's text and returns its length. One that does not fit the slot fails
// to compile, as the tables are constexpr.
template <std::size_t size, class Form>
constexpr std::array<PaddedEntry, size> pad(
    std::span<const std::string_view, size> entries, Form form) {
  std::array<PaddedEntry, size> padded{};
  for (std::size_t i = 0; i < size; ++i) {
    padded[i].size = static_cast<std::uint8_t>(form(entries[i], padded[i]));
  }
  return padded;
}

// Writes `text` into `slot` from `at` on; returns the end.
constexpr std::size_t put(PaddedEntry& slot, std::size_t at,
                          std::string_view text) {
  for (char c : text) {
    slot.text.at(at++) = c;
  }
  return at;
}

// The entry and a space.
constexpr std::size_t spaced_form(std::string_view entry, PaddedEntry& slot) {
  return put(slot, put(slot, 0, entry), " ");
}

// The entry as it stands in a CSV field, its quotes doubled, and a space.
constexpr std::size_t csv_form(std::string_view entry, PaddedEntry& slot) {
  std::size_t at = 0;
  for (char c : entry) {
    at = put(slot, at, c == '"' ? "\"\"" : std::string_view(&c, 1));
  }
  return put(slot, at, " ");
}

// Whether a CSV field holding `entry` must be quoted.
constexpr bool csv_needs_quotes(std::string_view entry) {
  return entry.find_first_of(",\"\r\n") != std::string_view::npos;
}

// The entry as a JSON string, and a comma.
constexpr std::size_t json_form(std::string_view entry, PaddedEntry& slot) {
  constexpr std::string_view hex = "0123456789abcdef";
  std::size_t at = put(slot, 0, "\"");
  for (char c : entry) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      at = put(slot, put(slot, at, "\\"), std::string_view(&c, 1));
    } else if (byte < 0x20) {
      const char digits[2] = {hex[byte >> 4U], hex[byte & 0xFU]};
      at = put(slot, put(slot, at, "\\u00"), std::string_view(digits, 2));
    } else {
      at = put(slot, at, std::string_view(&c, 1));
    }
  }
  return put(slot, at, "\",");
}

#endif  // NAMEDICE_NAMES_SLOTS_H_
