// Entries laid out for appending: each entry written out in some form (the
// entry and a space, a JSON string and a comma, ...) at the start of a slot
// of NAME_SLOT_SIZE bytes whose last byte holds the length of that form.
// Built at compile time; a form that does not fit its slot fails to compile.

#ifndef NAMEDICE_NAMES_SLOTS_H_
#define NAMEDICE_NAMES_SLOTS_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "namedice/namedice.h"

namespace namedice {

// Parts are appended as whole slots of this many bytes, of which the form of
// the entry uses the first ones and the rest is scratch: a fixed-size copy
// is two 16-byte moves, where a copy of the exact length calls memcpy, and a
// million default lines cost 34.4 M instructions so, 58.0 M with copies of
// the exact length (callgrind, bench build, GCC 12). A copy may so write up
// to NAME_SLOT_SIZE - 1 bytes past the text it appends.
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

// A list in one form: each entry's slot, and the longest text among them.
template <std::size_t size>
struct FormSlots {
  std::array<EntrySlot, size> slots;
  std::uint8_t longest;

  const EntrySlot& operator[](std::size_t entry) const { return slots[entry]; }
};

// Each entry in `form` (one of the forms above).
template <std::size_t size, class Form>
constexpr FormSlots<size> form_slots(
    std::span<const std::string_view, size> entries, Form form) {
  FormSlots<size> list{{}, 0};
  for (std::size_t i = 0; i < size; ++i) {
    list.slots[i].size =
        static_cast<std::uint8_t>(form(entries[i], list.slots[i]));
    list.longest = (std::max)(list.longest, list.slots[i].size);
  }
  return list;
}

// A list in every form the formats write. (It holds no pointer, so that the
// tables stay read-only data that needs no relocation at start.)
template <std::size_t size>
struct ListSlots {
  FormSlots<size> spaced;  // text and tsv
  FormSlots<size> csv;
  FormSlots<size> json;
  std::array<bool, size> csv_quoted;  // a CSV field holding the entry is quoted
  bool any_csv_quoted;                // whether any entry is

  // The form `format` appends.
  template <Format format>
  constexpr const FormSlots<size>& in() const {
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
constexpr ListSlots<size> slots_of(
    std::span<const std::string_view, size> entries) {
  ListSlots<size> list{form_slots(entries, spaced_form),
                       form_slots(entries, csv_form),
                       form_slots(entries, json_form),
                       {},
                       false};
  for (std::size_t i = 0; i < size; ++i) {
    list.csv_quoted[i] = csv_needs_quotes(entries[i]);
    list.any_csv_quoted = list.any_csv_quoted || list.csv_quoted[i];
  }
  return list;
}

}  // namespace namedice

#endif  // NAMEDICE_NAMES_SLOTS_H_
