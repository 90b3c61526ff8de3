#include "names/names.h"

#include <cstring>
#include <span>

#include "dice/dice.h"

namespace {

// Appends `count` entries of `list`, each followed by a space. Returns false
// once the line has passed the limit, which ends the line.
bool append_parts(NameLine& line, std::span<const std::string_view> list,
                  std::int32_t count) {
  const auto sides = static_cast<std::uint16_t>(list.size());
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string_view part = list[roll_die(sides) - 1U];
    std::memcpy(line.text + line.length, part.data(), part.size());
    line.length += part.size();
    line.text[line.length++] = ' ';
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
  name_line->length = 0;
  bool room = true;
  if (gender == 'm' || gender == 'M') {
    room = append_parts(*name_line, male_first_names, first_count);
  } else if (gender == 'f' || gender == 'F') {
    room = append_parts(*name_line, female_first_names, first_count);
  }
  if (room) {
    append_parts(*name_line, sur_names, sur_count);
  }
}
