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

static_assert(MALE_FIRST_NAMES_SIZE == FEMALE_FIRST_NAMES_SIZE,
              "one type serves both lists of given names");
using GivenForms = ListForms<MALE_FIRST_NAMES_SIZE>;
using SurForms = ListForms<SUR_NAMES_SIZE>;
constexpr GivenForms listed_male_forms = forms_of(male_first_names);
constexpr GivenForms listed_female_forms = forms_of(female_first_names);
constexpr SurForms listed_sur_forms = forms_of(sur_names);
constexpr GivenForms plain_male_forms = forms_of(plain_male_first_names);
constexpr GivenForms plain_female_forms = forms_of(plain_female_first_names);
constexpr SurForms plain_sur_forms = forms_of(plain_sur_names);

// The lists as the default style writes them, each entry with its space.
// Their sizes are also the lengths the line limit counts, in every style.
constexpr List<MALE_FIRST_NAMES_SIZE> male_list{listed_male_forms.spaced};
constexpr List<FEMALE_FIRST_NAMES_SIZE> female_list{listed_female_forms.spaced};
constexpr List<SUR_NAMES_SIZE> sur_list{listed_sur_forms.spaced};
using GivenList = List<MALE_FIRST_NAMES_SIZE>;

std::span<const PaddedEntry> given_list(char gender) {
  if (gender == 'm' || gender == 'M') {
    return male_list;
  }
  if (gender == 'f' || gender == 'F') {
    return female_list;
  }
  return {};
}

// The longest entry of a list and its space.
template <std::size_t size>
constexpr std::size_t longest_part(List<size> list) {
  return std::ranges::max(list, {}, &PaddedEntry::size).size;
}

// The longest line of `shape`, with its newline.
std::uint64_t longest_listed_line(std::span<const PaddedEntry> given,
                                  const NameShape& shape) {
  constexpr std::size_t male_longest = longest_part(male_list);
  constexpr std::size_t female_longest = longest_part(female_list);
  constexpr std::size_t sur_longest = longest_part(sur_list);
  const std::size_t given_longest =
      given.data() == male_list.data() ? male_longest : female_longest;
  const auto first =
      static_cast<std::uint64_t>(given.empty() ? 0 : shape.first_count);
  const auto sur = static_cast<std::uint64_t>(shape.sur_count);
  return first * given_longest + sur * sur_longest + 1;
}

// Whether no line of `shape` can pass the limit (the test is "longer than
// the limit"): then lines need no limit test.
bool never_passes_limit(std::span<const PaddedEntry> given,
                        const NameShape& shape) {
  return longest_listed_line(given, shape) - 1 <= NAME_LINE_LIMIT;
}

// How a line's parts are written. A line is made where its text starts,
// with the tables of its Forms; given() and sur() append a part (its index
// in its list and its listed entry), between() follows the given names,
// end() writes the newline and returns the end of the line.

// A line as the lists write it: the default style.
class ListedLine {
 public:
  struct Forms {};  // the listed entries are all it needs

  ListedLine(char* out, const Forms& /*forms*/) : out_(out) {}

  void given(std::size_t /*entry*/, const PaddedEntry& part) {
    out_ = append_slot(out_, part);
  }
  void between() {}
  void sur(std::size_t /*entry*/, const PaddedEntry& part) {
    out_ = append_slot(out_, part);
  }
  char* text_end() const { return out_; }  // the end before the newline
  char* end() {
    *out_++ = '\n';
    return out_;
  }

  // A refused line is an empty line.
  static constexpr bool MARKS_REFUSED = false;

 private:
  char* out_;
};

// A short fixed text, written as one 16-byte copy like a slot.
struct Mark {
  std::array<char, 16> text;
  std::size_t size;
};

constexpr Mark mark(std::string_view text) {
  Mark m{{}, text.size()};
  text.copy(m.text.data(), m.text.size());
  return m;
}

char* write_mark(char* out, const Mark& mark) {
  std::memcpy(out, mark.text.data(), mark.text.size());
  return out + mark.size;
}

// What a format writes before the given names, between them and the
// surnames, and after the surnames; all but text drop the space or comma
// that follows the last part of a field.
struct Marks {
  Mark begin, between, end;
};

template <LineFormat format>
constexpr Marks MARKS = [] {
  switch (format) {
    case LineFormat::text:
      return Marks{mark(""), mark(""), mark("\n")};
    case LineFormat::tsv:
      return Marks{mark(""), mark("\t"), mark("\n")};
    case LineFormat::csv:
      return Marks{mark(""), mark(","), mark("\n")};
    case LineFormat::jsonl:
      return Marks{mark("{\"given\":["), mark("],\"surnames\":["),
                   mark("]}\n")};
  }
}();

// A line in `format`, each part in that format's form of its entry.
template <LineFormat format>
class StyledLine {
 public:
  struct Forms {
    const GivenForms* given;  // null for a gender that selects none
    const SurForms* sur;
  };

  StyledLine(char* out, const Forms& forms)
      : out_(write_mark(out, MARKS<format>.begin)),
        field_(out_),
        given_forms_(forms.given),
        sur_forms_(forms.sur) {}

  void given(std::size_t entry, const PaddedEntry& /*listed*/) {
    append(*given_forms_, entry);
  }
  void between() {
    end_field();
    out_ = write_mark(out_, MARKS<format>.between);
    field_ = out_;
  }
  void sur(std::size_t entry, const PaddedEntry& /*listed*/) {
    append(*sur_forms_, entry);
  }
  char* end() {
    end_field();
    return write_mark(out_, MARKS<format>.end);
  }

  // A refused line is an empty line, or in jsonl one with empty fields.
  static constexpr bool MARKS_REFUSED = format == LineFormat::jsonl;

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
  const SurForms* sur_forms_;
};

// Picks up to `count` parts from `list` for a line `length` long so far, one
// roll each, stopping once the line has passed the limit. Hands each part to
// `take` as its index in the list and its entry; returns the line's new
// length.
template <std::size_t size, class Take>
std::size_t pick_parts(List<size> list, std::int32_t count, std::size_t length,
                       Dice& dice, Take take) {
  for (std::int32_t i = 0; i < count && length <= NAME_LINE_LIMIT; ++i) {
    const std::size_t entry = dice.roll<size>() - 1U;
    take(entry, list[entry]);
    length += list[entry].size;
  }
  return length;
}

// Picks the parts of one line by the rules and hands them to `line`: the
// given names from `given` (empty for a gender that selects none), then the
// surnames, as long as the line of listed entries, each with its space, is
// within the limit. Returns the line. The line and the dice are locals here,
// so that they stay in registers while parts are written.
template <class Line>
Line pick_line(std::span<const PaddedEntry> given, const NameShape& shape,
               Line line) {
  Dice dice;
  std::size_t length = 0;
  if (!given.empty()) {
    length = pick_parts(GivenList{given}, shape.first_count, length, dice,
                        [&line](std::size_t entry, const PaddedEntry& part) {
                          line.given(entry, part);
                        });
  }
  line.between();
  pick_parts(sur_list, shape.sur_count, length, dice,
             [&line](std::size_t entry, const PaddedEntry& part) {
               line.sur(entry, part);
             });
  return line;
}

// Lines of a shape that cannot reach the limit: each is exactly its parts,
// with no limit test, and as many as surely fit in `longest_line` bytes each
// are written without a check of the room. `first` and `sur` are the counts
// where known at compile time, 0 where the shape's counts hold.
template <std::int32_t first, std::int32_t sur, class Line>
char* write_plain_lines(char* out, const char* end, std::int32_t& left,
                        std::span<const PaddedEntry> given,
                        const NameShape& shape, std::size_t room,
                        std::size_t longest_line,
                        const typename Line::Forms& forms) {
  Dice dice;  // a local, which the lines written cannot alias
  const std::int32_t first_count =
      first != 0 ? first : (given.empty() ? 0 : shape.first_count);
  const std::int32_t sur_count = sur != 0 ? sur : shape.sur_count;
  // Without given names the list is never rolled; any list will do.
  const GivenList given_entries =
      given.empty() ? male_list : GivenList{given.data(), GivenList::extent};
  while (left > 0 && static_cast<std::size_t>(end - out) >= room) {
    // The last slot of a line may write past the line's end.
    const auto fit = static_cast<std::int32_t>(
        (static_cast<std::size_t>(end - out) - NAME_SLOT_SIZE) / longest_line);
    const std::int32_t batch = std::min(left, fit);
    for (std::int32_t i = 0; i < batch; ++i) {
      Line line(out, forms);
      for (std::int32_t part = 0; part < first_count; ++part) {
        const std::size_t entry = dice.roll<GivenList::extent>() - 1U;
        line.given(entry, given_entries[entry]);
      }
      line.between();
      for (std::int32_t part = 0; part < sur_count; ++part) {
        const std::size_t entry = dice.roll<SUR_NAMES_SIZE>() - 1U;
        line.sur(entry, sur_list[entry]);
      }
      out = line.end();
    }
    left -= batch;
  }
  return out;
}

// The run loop of every style: lines of `Line` with `forms`, while `room`
// bytes are left. Where no line of the shape can pass the limit, no line is
// longer than `longest_line`, newline included.
template <class Line>
char* write_lines(char* out, const char* end, std::int32_t& lines,
                  const NameShape& shape, std::size_t room,
                  std::size_t longest_line, const typename Line::Forms& forms) {
  // Keeps `lines` in a register: the lines written are chars, which may
  // alias it as far as the compiler knows.
  std::int32_t left = lines;
  const auto has_room = [&] {
    return left > 0 && static_cast<std::size_t>(end - out) >= room;
  };
  const std::span<const PaddedEntry> given = given_list(shape.gender);
  if (shape.first_count < 1 || shape.sur_count < 1) {
    for (; has_room(); --left) {
      if constexpr (Line::MARKS_REFUSED) {
        Line line(out, forms);
        line.between();
        out = line.end();
      } else {
        *out++ = '\n';
      }
    }
  } else if (!never_passes_limit(given, shape)) {
    for (; has_room(); --left) {
      out = pick_line(given, shape, Line(out, forms)).end();
    }
  } else if (!given.empty() && shape.first_count == 1 && shape.sur_count == 1) {
    out = write_plain_lines<1, 1, Line>(out, end, left, given, shape, room,
                                        longest_line, forms);
  } else {
    out = write_plain_lines<0, 0, Line>(out, end, left, given, shape, room,
                                        longest_line, forms);
  }
  lines = left;
  return out;
}

// The lines of a style other than the default.
template <LineFormat format>
char* write_styled_lines(char* out, const char* end, std::int32_t& lines,
                         const NameShape& shape, bool plain) {
  const std::span<const PaddedEntry> given = given_list(shape.gender);
  const GivenForms* given_forms = nullptr;
  if (given.data() == male_list.data()) {
    given_forms = plain ? &plain_male_forms : &listed_male_forms;
  } else if (given.data() == female_list.data()) {
    given_forms = plain ? &plain_female_forms : &listed_female_forms;
  }
  const SurForms& sur_forms = plain ? plain_sur_forms : listed_sur_forms;
  // No form is longer than a slot and the marks fill less than one. Where
  // no line can pass the limit, a line has fewer than NAME_LINE_PARTS parts,
  // so at least one such line fits in STYLED_LINE_ROOM.
  const std::int32_t first_count =
      given_forms != nullptr ? shape.first_count : 0;
  const std::size_t parts =
      static_cast<std::size_t>(std::max(first_count, 0)) +
      static_cast<std::size_t>(std::max(shape.sur_count, 0));
  const std::size_t longest_line = (parts + 1) * NAME_SLOT_SIZE;
  return write_lines<StyledLine<format>>(out, end, lines, shape,
                                         STYLED_LINE_ROOM, longest_line,
                                         {given_forms, &sur_forms});
}

}  // namespace

void compose_name(NameLine* name_line, char gender, std::int32_t first_count,
                  std::int32_t sur_count) {
  if (name_line == nullptr || first_count < 1 || sur_count < 1) {
    return;
  }
  const ListedLine line =
      pick_line(given_list(gender), {gender, first_count, sur_count},
                ListedLine(name_line->text, {}));
  name_line->length =
      static_cast<std::size_t>(line.text_end() - name_line->text);
}

char* compose_lines(char* out, const char* end, std::int32_t& lines,
                    const NameShape& shape, const LineStyle& style) {
  if (style.format == LineFormat::text && !style.plain) {
    const auto longest_line = static_cast<std::size_t>(
        longest_listed_line(given_list(shape.gender), shape));
    return write_lines<ListedLine>(out, end, lines, shape, NAME_LINE_ROOM,
                                   longest_line, {});
  }
  switch (style.format) {
    case LineFormat::text:
      return write_styled_lines<LineFormat::text>(out, end, lines, shape,
                                                  style.plain);
    case LineFormat::tsv:
      return write_styled_lines<LineFormat::tsv>(out, end, lines, shape,
                                                 style.plain);
    case LineFormat::csv:
      return write_styled_lines<LineFormat::csv>(out, end, lines, shape,
                                                 style.plain);
    case LineFormat::jsonl:
      return write_styled_lines<LineFormat::jsonl>(out, end, lines, shape,
                                                   style.plain);
  }
  return out;
}
