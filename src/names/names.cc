#include "names/names.h"

#include <array>
#include <cstring>

#include "dice/dice.h"

namespace {

// Every entry with its trailing space, padded to a slot.
struct PaddedEntry {
  char text[NAME_SLOT_SIZE];
  std::uint8_t size;  // the entry and its space
};

constexpr std::array<PaddedEntry, name_table.size()> pad_entries() {
  std::array<PaddedEntry, name_table.size()> padded{};
  for (std::size_t i = 0; i < name_table.size(); ++i) {
    const std::string_view entry = name_table[i];
    entry.copy(padded[i].text, entry.size());
    padded[i].text[entry.size()] = ' ';
    padded[i].size = static_cast<std::uint8_t>(entry.size() + 1);
  }
  return padded;
}

constexpr std::array<PaddedEntry, name_table.size()> padded_table =
    pad_entries();

// Appends `count` parts rolled from the `sides` entries that start at `first`
// in the padded table. Returns false once the line has passed the limit,
// which ends the line.
bool append_parts(NameLine& line, const PaddedEntry* first, std::uint16_t sides,
                  std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    const PaddedEntry& part = first[roll_die(sides) - 1U];
    std::memcpy(line.text + line.length, part.text, NAME_SLOT_SIZE);
    line.length += part.size;
    if (line.length > NAME_LINE_LIMIT) {
      return false;
    }
  }
  return true;
}

}  // namespace

void compose_name(NameLine* name_line, char gender, std::int32_t first_count,
                  std::int32_t sur_count) {
  if (name_line == nullptr || first_count < 1 || sur_count < 1) {
    return;
  }
  constexpr std::size_t male = 0;
  constexpr std::size_t female = MALE_FIRST_COUNT;
  constexpr std::size_t sur = MALE_FIRST_COUNT + FEMALE_FIRST_COUNT;
  name_line->length = 0;
  bool room = true;
  if (gender == 'm' || gender == 'M') {
    room = append_parts(*name_line, &padded_table[male], MALE_FIRST_COUNT,
                        first_count);
  } else if (gender == 'f' || gender == 'F') {
    room = append_parts(*name_line, &padded_table[female], FEMALE_FIRST_COUNT,
                        first_count);
  }
  if (room) {
    append_parts(*name_line, &padded_table[sur], SUR_COUNT, sur_count);
  }
}
