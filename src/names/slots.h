// Entries laid out for appending: each entry written out in some form (the
// entry and a space, a JSON string and a comma, ...) at the start of a slot
// of NAME_SLOT_SIZE bytes whose last byte holds the length of that form.
// Built at compile time; a form that does not fit its slot fails to compile.

#ifndef NAMEDICE_NAMES_SLOTS_H_
#define NAMEDICE_NAMES_SLOTS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "namedice/namedice.h"

namespace namedice {

// Parts are appended as whole slots of this many bytes, of which the form of
// the entry uses the first ones and the rest is scratch, so that a copy is
// two fixed 16-byte moves, not a call of memcpy (41% fewer instructions; see
// bench/budgets.txt). A copy may write up to NAME_SLOT_SIZE - 1 bytes past
// the text it appends.
inline constexpr std::size_t NAME_SLOT_SIZE = 32;

struct EntrySlot {
  std::array<char, NAME_SLOT_SIZE - 1> text;
  std::uint8_t size;
};
static_assert(sizeof(EntrySlot) == NAME_SLOT_SIZE);

// Appends the text of `slot` at `out`, copying the whole slot; returns the
// end of the text.
inline char* append_slot(char* out, const EntrySlot& slot) {
  std::memcpy(out, &slot, NAME_SLOT_SIZE);
  return out + slot.size;
}

// Writes `text` into `slot` from `at` on; returns the end.
constexpr std::size_t put(EntrySlot& slot, std::size_t at,
                          std::string_view text) {
  for (char c : text) {
    slot.text.at(at++) = c;
  }
  return at;
}

// The entry and a space.
constexpr std::size_t spaced_form(std::string_view entry, EntrySlot& slot) {
  return put(slot, put(slot, 0, entry), " ");
}

// The entry as it stands in a CSV field, its quotes doubled, and a space.
constexpr std::size_t csv_form(std::string_view entry, EntrySlot& slot) {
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
constexpr std::size_t json_form(std::string_view entry, EntrySlot& slot) {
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

// Every entry of a table in each form the formats append, at the same
// places as in the table. (It holds no pointer, so that the tables stay
// read-only data that needs no relocation at start.)
template <std::size_t size>
struct TableSlots {
  std::array<EntrySlot, size> spaced;  // text and tsv
  std::array<EntrySlot, size> csv;
  std::array<EntrySlot, size> json;
  std::array<bool, size> csv_quoted;  // a CSV field holding the entry is quoted
  bool any_csv_quoted;                // whether any entry is

  // The form `format` appends.
  template <Format format>
  constexpr const std::array<EntrySlot, size>& in() const {
    if constexpr (format == Format::csv) {
      return csv;
    } else if constexpr (format == Format::jsonl) {
      return json;
    } else {
      return spaced;
    }
  }
};

template <std::size_t size>
constexpr TableSlots<size> slots_of(
    const std::array<std::string_view, size>& entries) {
  TableSlots<size> table{};
  for (std::size_t i = 0; i < size; ++i) {
    table.spaced[i].size =
        static_cast<std::uint8_t>(spaced_form(entries[i], table.spaced[i]));
    table.csv[i].size =
        static_cast<std::uint8_t>(csv_form(entries[i], table.csv[i]));
    table.json[i].size =
        static_cast<std::uint8_t>(json_form(entries[i], table.json[i]));
    table.csv_quoted[i] = csv_needs_quotes(entries[i]);
    table.any_csv_quoted = table.any_csv_quoted || table.csv_quoted[i];
  }
  return table;
}

// The longest text among the slots [start, start + count) of `slots`.
template <std::size_t size>
constexpr std::size_t longest_slot(const std::array<EntrySlot, size>& slots,
                                   std::size_t start, std::size_t count) {
  std::size_t longest = 0;
  for (std::size_t i = start; i < start + count; ++i) {
    longest = slots[i].size > longest ? slots[i].size : longest;
  }
  return longest;
}

}  // namespace namedice

#endif  // NAMEDICE_NAMES_SLOTS_H_
