#include "names/names.h"

#include <array>
#include <cstring>
#include <span>

#include "dice/dice.h"

namespace {

// An entry with its trailing space, padded to a slot whose last byte holds
// the length of both.
struct PaddedEntry {
  char text[NAME_SLOT_SIZE - 1];
  std::uint8_t size;
};
static_assert(sizeof(PaddedEntry) == NAME_SLOT_SIZE);

template <std::size_t size>
using List = std::span<const PaddedEntry, size>;

template <std::size_t size>
constexpr std::array<PaddedEntry, size> pad(
    std::span<const std::string_view, size> entries) {
  std::array<PaddedEntry, size> padded{};
  for (std::size_t i = 0; i < size; ++i) {
    entries[i].copy(padded[i].text, entries[i].size());
    padded[i].text[entries[i].size()] = ' ';
    padded[i].size = static_cast<std::uint8_t>(entries[i].size() + 1);
  }
  return padded;
}

constexpr auto padded_male = pad(male_first_names);
constexpr auto padded_female = pad(female_first_names);
constexpr auto padded_sur = pad(sur_names);
constexpr List<MALE_FIRST_NAMES_SIZE> male_list{padded_male};
constexpr List<FEMALE_FIRST_NAMES_SIZE> female_list{padded_female};
constexpr List<SUR_NAMES_SIZE> sur_list{padded_sur};
static_assert(MALE_FIRST_NAMES_SIZE == FEMALE_FIRST_NAMES_SIZE,
              "one type serves both lists of given names");
using GivenList = List<MALE_FIRST_NAMES_SIZE>;

// The longest entry of a list and its space.
template <std::size_t size>
constexpr std::size_t longest_part(List<size> list) {
  return std::ranges::max(list, {}, &PaddedEntry::size).size;
}

// Appends one part, the entry that one roll picks from `list`, at `out`;
// returns the end of the line.
template <std::size_t size>
char* append_part(char* out, List<size> list, Dice& dice) {
  const PaddedEntry& part = list[dice.roll<size>() - 1U];
  std::memcpy(out, &part, NAME_SLOT_SIZE);
  return out + part.size;
}

// Appends up to `count` parts from `list` to the line that starts at
// `line`, stopping once the line has passed the limit; returns its end.
template <std::size_t size>
char* append_parts(const char* line, char* out, List<size> list,
                   std::int32_t count, Dice& dice) {
  for (std::int32_t i = 0; i < count; ++i) {
    out = append_part(out, list, dice);
    if (static_cast<std::size_t>(out - line) > NAME_LINE_LIMIT) {
      break;
    }
  }
  return out;
}

// One line at `out` by the rules, with the limit test after every part;
// `given` is empty for a gender that selects no given names.
char* compose_line(char* out, std::span<const PaddedEntry> given,
                   const NameShape& shape, Dice& dice) {
  const char* const line = out;
  if (!given.empty()) {
    out = append_parts(line, out, GivenList{given}, shape.first_count, dice);
    if (static_cast<std::size_t>(out - line) > NAME_LINE_LIMIT) {
      return out;
    }
  }
  return append_parts(line, out, sur_list, shape.sur_count, dice);
}

std::span<const PaddedEntry> given_list(char gender) {
  if (gender == 'm' || gender == 'M') {
    return male_list;
  }
  if (gender == 'f' || gender == 'F') {
    return female_list;
  }
  return {};
}

// The longest line of `shape` and its newline, if no line of it can pass the
// limit (the test is "longer than the limit"); 0 where one can.
std::size_t longest_plain_line(std::span<const PaddedEntry> given,
                               const NameShape& shape) {
  constexpr std::size_t male_longest = longest_part(male_list);
  constexpr std::size_t female_longest = longest_part(female_list);
  constexpr std::size_t sur_longest = longest_part(sur_list);
  const std::size_t given_longest =
      given.data() == male_list.data() ? male_longest : female_longest;
  const auto first =
      static_cast<std::uint64_t>(given.empty() ? 0 : shape.first_count);
  const auto sur = static_cast<std::uint64_t>(shape.sur_count);
  const std::uint64_t longest = first * given_longest + sur * sur_longest;
  return longest <= NAME_LINE_LIMIT ? static_cast<std::size_t>(longest) + 1 : 0;
}

// Lines of a shape that cannot reach the limit: each is its parts, with no
// limit test, and as many as surely fit are written without a check of the
// room. `first` and `sur` are the counts where known at compile time, 0
// where the shape's counts hold.
template <std::int32_t first, std::int32_t sur>
char* compose_plain_lines(char* out, const char* end, std::int32_t& left,
                          std::span<const PaddedEntry> given,
                          const NameShape& shape, std::size_t longest_line,
                          Dice& dice) {
  const std::int32_t first_count =
      first != 0 ? first : (given.empty() ? 0 : shape.first_count);
  const std::int32_t sur_count = sur != 0 ? sur : shape.sur_count;
  // Without given names the list is never rolled; any list will do.
  const GivenList given_entries =
      given.empty() ? male_list : GivenList{given.data(), GivenList::extent};
  while (left > 0 && static_cast<std::size_t>(end - out) >= NAME_LINE_ROOM) {
    // The last slot of a line may write past the line's end.
    const auto fit = static_cast<std::int32_t>(
        (static_cast<std::size_t>(end - out) - NAME_SLOT_SIZE) / longest_line);
    const std::int32_t batch = std::min(left, fit);
    for (std::int32_t line = 0; line < batch; ++line) {
      for (std::int32_t i = 0; i < first_count; ++i) {
        out = append_part(out, given_entries, dice);
      }
      for (std::int32_t i = 0; i < sur_count; ++i) {
        out = append_part(out, sur_list, dice);
      }
      *out++ = '\n';
    }
    left -= batch;
  }
  return out;
}

}  // namespace

void compose_name(NameLine* name_line, char gender, std::int32_t first_count,
                  std::int32_t sur_count) {
  if (name_line == nullptr || first_count < 1 || sur_count < 1) {
    return;
  }
  Dice dice;
  const char* end = compose_line(name_line->text, given_list(gender),
                                 {gender, first_count, sur_count}, dice);
  name_line->length = static_cast<std::size_t>(end - name_line->text);
}

char* compose_lines(char* out, const char* end, std::int32_t& lines,
                    const NameShape& shape) {
  // Keeps `lines` in a register: the lines written are chars, which may
  // alias it as far as the compiler knows.
  std::int32_t left = lines;
  const auto room = [&] {
    return left > 0 && static_cast<std::size_t>(end - out) >= NAME_LINE_ROOM;
  };
  if (shape.first_count < 1 || shape.sur_count < 1) {
    for (; room(); --left) {
      *out++ = '\n';
    }
    lines = left;
    return out;
  }
  const std::span<const PaddedEntry> given = given_list(shape.gender);
  Dice dice;
  const std::size_t longest_line = longest_plain_line(given, shape);
  if (longest_line == 0) {
    for (; room(); --left) {
      out = compose_line(out, given, shape, dice);
      *out++ = '\n';
    }
  } else if (!given.empty() && shape.first_count == 1 && shape.sur_count == 1) {
    out = compose_plain_lines<1, 1>(out, end, left, given, shape, longest_line,
                                    dice);
  } else {
    out = compose_plain_lines<0, 0>(out, end, left, given, shape, longest_line,
                                    dice);
  }
  lines = left;
  return out;
}
