#include "names/names.h"

#include <array>
#include <cstring>

#include "dice/dice.h"

namespace {

// Every entry with its trailing space, padded to a slot whose last byte
// holds the length of both.
struct PaddedEntry {
  char text[NAME_SLOT_SIZE - 1];
  std::uint8_t size;
};
static_assert(sizeof(PaddedEntry) == NAME_SLOT_SIZE);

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

// The entry each draw picks from a list of `sides` entries: the die roll
// worked out in advance for every draw, which halves the work of a part.
template <std::uint16_t sides>
constexpr std::array<std::uint16_t, DRAW_RANGE> faces = [] {
  std::array<std::uint16_t, DRAW_RANGE> entry{};
  for (std::uint32_t draw = 0; draw < DRAW_RANGE; ++draw) {
    const std::uint16_t face =
        die_face(sides, static_cast<std::uint16_t>(draw));
    entry[draw] = static_cast<std::uint16_t>(face - 1U);
  }
  return entry;
}();

// Appends `count` parts rolled from the `sides` entries that start at `first`
// in the padded table. Returns false once the line has passed the limit,
// which ends the line.
template <std::uint16_t sides>
bool append_parts(NameLine& line, const PaddedEntry* first,
                  std::int32_t count) {
  // The length lives in a register while the parts are copied: the copies
  // write chars, which may alias it as far as the compiler knows.
  std::size_t length = line.length;
  for (std::int32_t i = 0; i < count; ++i) {
    const PaddedEntry& part = first[faces<sides>[dice_draw()]];
    std::memcpy(line.text + length, &part, NAME_SLOT_SIZE);
    length += part.size;
    if (length > NAME_LINE_LIMIT) {
      line.length = length;
      return false;
    }
  }
  line.length = length;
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
    room = append_parts<MALE_FIRST_COUNT>(*name_line, &padded_table[male],
                                          first_count);
  } else if (gender == 'f' || gender == 'F') {
    room = append_parts<FEMALE_FIRST_COUNT>(*name_line, &padded_table[female],
                                            first_count);
  }
  if (room) {
    append_parts<SUR_COUNT>(*name_line, &padded_table[sur], sur_count);
  }
}
