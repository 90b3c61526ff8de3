#include "names/names.h"

#include <array>
#include <cstring>
#include <span>

#include "dice/dice.h"
#include "names/plain_names.h"
#include "names/slots.h"

namespace {

template <std::size_t size>
using List = std::span<const PaddedEntry, size>;

// The lists as the default style writes them, each entry with its space.
// Their sizes are also the lengths the line limit counts, in every style.
constexpr auto padded_male = pad(male_first_names, spaced_form);
constexpr auto padded_female = pad(female_first_names, spaced_form);
constexpr auto padded_sur = pad(sur_names, spaced_form);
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
  return append_slot(out, list[dice.roll<size>() - 1U]);
}

// Whether a line must be tested against the limit as it grows: `unlimited`
// only where no line of the shape can pass it.
enum class Limit { tested, unlimited };

// Picks up to `count` parts from `list` for a line `length` long so far, one
// roll each, stopping once the line has passed the limit. Hands each part to
// `take` as its index in the list and its entry; returns the line's new
// length.
template <Limit limit, std::size_t size, class Take>
std::size_t pick_parts(List<size> list, std::int32_t count, std::size_t length,
                       Dice& dice, Take take) {
  for (std::int32_t i = 0; i < count; ++i) {
    if constexpr (limit == Limit::tested) {
      if (length > NAME_LINE_LIMIT) {
        break;
      }
    }
    const std::size_t entry = dice.roll<size>() - 1U;
    take(entry, list[entry]);
    if constexpr (limit == Limit::tested) {
      length += list[entry].size;
    }
  }
  return length;
}

// Picks the parts of one line by the rules: the given names from `given`
// (empty for a gender that selects none), then the surnames, as long as the
// line of listed entries, each with its space, is within the limit. Hands
// them to `line.given()`, then `line.sur()`, and calls `line.between()` in
// between.
template <Limit limit, class Line>
void pick_line(std::span<const PaddedEntry> given, const NameShape& shape,
               Dice& dice, Line& line) {
  std::size_t length = 0;
  if (!given.empty()) {
    length =
        pick_parts<limit>(GivenList{given}, shape.first_count, length, dice,
                          [&line](std::size_t entry, const PaddedEntry& part) {
                            line.given(entry, part);
                          });
  }
  line.between();
  pick_parts<limit>(sur_list, shape.sur_count, length, dice,
                    [&line](std::size_t entry, const PaddedEntry& part) {
                      line.sur(entry, part);
                    });
}

// A line as the lists write it.
struct ListedLine {
  char* out;

  void given(std::size_t /*entry*/, const PaddedEntry& part) {
    out = append_slot(out, part);
  }
  void between() {}
  void sur(std::size_t /*entry*/, const PaddedEntry& part) {
    out = append_slot(out, part);
  }
};

// One line at `out` by the rules, with the limit test after every part.
char* compose_line(char* out, std::span<const PaddedEntry> given,
                   const NameShape& shape, Dice& dice) {
  ListedLine line{out};
  pick_line<Limit::tested>(given, shape, dice, line);
  return line.out;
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
                          const NameShape& shape, std::size_t longest_line) {
  Dice dice;  // a local, which the lines written cannot alias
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

// The styles other than the default write each part in the style's form of
// its entry, from a slot like the default's, and mark the fields around
// them.

// A list in every form the styles write.
template <std::size_t size>
struct ListForms {
  std::array<PaddedEntry, size> spaced;
  std::array<PaddedEntry, size> csv;
  std::array<bool, size> csv_quoted;  // a field holding the entry is quoted
  bool any_csv_quoted;                // whether any entry is
  std::array<PaddedEntry, size> json;

  // The form `format` writes.
  template <LineFormat format>
  const std::array<PaddedEntry, size>& slots() const {
    if constexpr (format == LineFormat::csv) {
      return csv;
    } else if constexpr (format == LineFormat::jsonl) {
      return json;
    } else {
      return spaced;
    }
  }
};

template <std::size_t size>
constexpr ListForms<size> forms_of(
    std::span<const std::string_view, size> entries) {
  ListForms<size> forms{pad(entries, spaced_form),
                        pad(entries, csv_form),
                        {},
                        false,
                        pad(entries, json_form)};
  for (std::size_t i = 0; i < size; ++i) {
    forms.csv_quoted[i] = csv_needs_quotes(entries[i]);
    forms.any_csv_quoted = forms.any_csv_quoted || forms.csv_quoted[i];
  }
  return forms;
}

using GivenForms = ListForms<MALE_FIRST_NAMES_SIZE>;
using SurForms = ListForms<SUR_NAMES_SIZE>;
constexpr GivenForms listed_male_forms = forms_of(male_first_names);
constexpr GivenForms listed_female_forms = forms_of(female_first_names);
constexpr SurForms listed_sur_forms = forms_of(sur_names);
constexpr GivenForms plain_male_forms = forms_of(plain_male_first_names);
constexpr GivenForms plain_female_forms = forms_of(plain_female_first_names);
constexpr SurForms plain_sur_forms = forms_of(plain_sur_names);

// What a format writes before the given names, between them and the
// surnames, and after the surnames; all but text drop the space or comma
// that follows the last part of a field.
struct Marks {
  std::string_view begin, between, end;
};

template <LineFormat format>
constexpr Marks MARKS = [] {
  switch (format) {
    case LineFormat::text:
      return Marks{"", "", "\n"};
    case LineFormat::tsv:
      return Marks{"", "\t", "\n"};
    case LineFormat::csv:
      return Marks{"", ",", "\n"};
    case LineFormat::jsonl:
      return Marks{"{\"given\":[", "],\"surnames\":[", "]}\n"};
  }
}();

char* write_text(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// A line in `format`, written at `out` as its parts are picked.
template <LineFormat format>
class StyledLine {
 public:
  StyledLine(char* out, const GivenForms* given_forms,
             const SurForms& sur_forms)
      : out_(write_text(out, MARKS<format>.begin)),
        field_(out_),
        given_forms_(given_forms),
        sur_forms_(sur_forms) {}

  void given(std::size_t entry, const PaddedEntry& /*listed*/) {
    append(*given_forms_, entry);
  }
  void between() {
    end_field();
    out_ = write_text(out_, MARKS<format>.between);
    field_ = out_;
  }
  void sur(std::size_t entry, const PaddedEntry& /*listed*/) {
    append(sur_forms_, entry);
  }

  // Ends the line; returns its end.
  char* end() {
    end_field();
    return write_text(out_, MARKS<format>.end);
  }

 private:
  template <std::size_t size>
  void append(const ListForms<size>& forms, std::size_t entry) {
    out_ = append_slot(out_, forms.template slots<format>()[entry]);
    if constexpr (format == LineFormat::csv) {
      if (forms.any_csv_quoted) {
        quoted_ = quoted_ || forms.csv_quoted[entry];
      }
    }
  }

  void end_field() {
    if constexpr (format != LineFormat::text) {
      if (out_ != field_) {
        --out_;  // the space or comma after the last part
      }
    }
    if constexpr (format == LineFormat::csv) {
      if (quoted_) {
        std::memmove(field_ + 1, field_,
                     static_cast<std::size_t>(out_ - field_));
        *field_ = '"';
        out_ += 1;
        *out_++ = '"';
        quoted_ = false;
      }
    }
  }

  char* out_;
  char* field_;  // where the current field starts
  bool quoted_ = false;
  const GivenForms* given_forms_;
  const SurForms& sur_forms_;
};

// Lines in `format` while there is room: a refused line is empty, where the
// format has no other way to say so.
template <LineFormat format, Limit limit>
char* write_styled_lines(char* out, const char* end, std::int32_t& lines,
                         std::span<const PaddedEntry> given,
                         const NameShape& shape, const GivenForms* given_forms,
                         const SurForms& sur_forms) {
  // Locals, which the lines written cannot alias.
  std::int32_t left = lines;
  const NameShape counts = shape;
  const bool refused = counts.first_count < 1 || counts.sur_count < 1;
  Dice dice;
  for (; left > 0 && static_cast<std::size_t>(end - out) >= STYLED_LINE_ROOM;
       --left) {
    if (refused && format != LineFormat::jsonl) {
      *out++ = '\n';
      continue;
    }
    StyledLine<format> line(out, given_forms, sur_forms);
    if (refused) {
      line.between();
    } else {
      pick_line<limit>(given, counts, dice, line);
    }
    out = line.end();
  }
  lines = left;
  return out;
}

// The same, with the limit tested only for shapes whose lines can pass it.
template <LineFormat format>
char* write_styled_lines(char* out, const char* end, std::int32_t& lines,
                         std::span<const PaddedEntry> given,
                         const NameShape& shape, const GivenForms* given_forms,
                         const SurForms& sur_forms) {
  if (longest_plain_line(given, shape) != 0) {
    return write_styled_lines<format, Limit::unlimited>(
        out, end, lines, given, shape, given_forms, sur_forms);
  }
  return write_styled_lines<format, Limit::tested>(
      out, end, lines, given, shape, given_forms, sur_forms);
}

// Lines in a style other than the default, while there is room.
char* compose_styled_lines(char* out, const char* end, std::int32_t& lines,
                           std::span<const PaddedEntry> given,
                           const NameShape& shape, const LineStyle& style) {
  const GivenForms* given_forms = nullptr;
  if (given.data() == male_list.data()) {
    given_forms = style.plain ? &plain_male_forms : &listed_male_forms;
  } else if (given.data() == female_list.data()) {
    given_forms = style.plain ? &plain_female_forms : &listed_female_forms;
  }
  const SurForms& sur_forms = style.plain ? plain_sur_forms : listed_sur_forms;
  switch (style.format) {
    case LineFormat::text:
      out = write_styled_lines<LineFormat::text>(out, end, lines, given, shape,
                                                 given_forms, sur_forms);
      break;
    case LineFormat::tsv:
      out = write_styled_lines<LineFormat::tsv>(out, end, lines, given, shape,
                                                given_forms, sur_forms);
      break;
    case LineFormat::csv:
      out = write_styled_lines<LineFormat::csv>(out, end, lines, given, shape,
                                                given_forms, sur_forms);
      break;
    case LineFormat::jsonl:
      out = write_styled_lines<LineFormat::jsonl>(out, end, lines, given, shape,
                                                  given_forms, sur_forms);
      break;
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
                    const NameShape& shape, const LineStyle& style) {
  if (style.format != LineFormat::text || style.plain) {
    return compose_styled_lines(out, end, lines, given_list(shape.gender),
                                shape, style);
  }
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
  const std::size_t longest_line = longest_plain_line(given, shape);
  if (longest_line == 0) {
    Dice dice;
    for (; room(); --left) {
      out = compose_line(out, given, shape, dice);
      *out++ = '\n';
    }
  } else if (!given.empty() && shape.first_count == 1 && shape.sur_count == 1) {
    out = compose_plain_lines<1, 1>(out, end, left, given, shape, longest_line);
  } else {
    out = compose_plain_lines<0, 0>(out, end, left, given, shape, longest_line);
  }
  lines = left;
  return out;
}
