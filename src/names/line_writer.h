// The run loop that writes lines, for the writers of lines (names.cc) and
// of distinct lines (distinct.cc): every entry in the slots of each format,
// the marks of each format, one line's writer, and the loop itself.

#ifndef NAMEDICE_NAMES_LINE_WRITER_H_
#define NAMEDICE_NAMES_LINE_WRITER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "dice/dice.h"
#include "namedice/namedice.h"
#include "names/german_names.h"
#include "names/name_table.h"
#include "names/names.h"
#include "names/plain_names.h"
#include "names/slots.h"

namespace namedice {

static_assert(MALE_GIVEN_NAMES_SIZE == FEMALE_GIVEN_NAMES_SIZE,
              "one die serves both lists of given names");

using Slots = TableSlots<name_table.size()>;
inline constexpr Slots listed_slots = slots_of(name_table);
inline constexpr Slots plain_slots = slots_of(plain_table);
inline constexpr Slots german_slots = slots_of(german_table);

// The slots of the texts of `form` (one of the forms a LinePlan holds).
constexpr const Slots& slots_in(Form form) {
  return form == Form::plain    ? plain_slots
         : form == Form::german ? german_slots
                                : listed_slots;
}

// The length of each entry as listed, with its space: what the limit counts.
inline constexpr const std::array<EntrySlot, name_table.size()>&
    listed_lengths = listed_slots.spaced;

// A short fixed text of a format, written as one 16-byte copy like a slot
// (10% fewer instructions in jsonl than a copy of its exact length).
struct Mark {
  std::array<char, 16> text;
  std::size_t size;
};

constexpr Mark mark(std::string_view text) {
  Mark m{{}, text.size()};
  text.copy(m.text.data(), m.text.size());
  return m;
}

// What a format writes before the given names, between them and the
// surnames, and at the end of a line.
struct Marks {
  Mark begin, between, end;
};

template <Format format>
constexpr Marks MARKS = [] {
  switch (format) {
    case Format::tsv:
      return Marks{mark(""), mark("\t"), mark("\n")};
    case Format::csv:
      return Marks{mark(""), mark(","), mark("\n")};
    case Format::jsonl:
      return Marks{mark("{\"given\":["), mark("],\"surnames\":["),
                   mark("]}\n")};
    case Format::text:
      break;
  }
  return Marks{mark(""), mark(""), mark("\n")};
}();

// The bytes a line of `format` takes besides its parts: its marks, and in
// csv the quotes around both fields.
template <Format format>
constexpr std::size_t MARKS_SIZE = MARKS<format>.begin.size +
                                   MARKS<format>.between.size +
                                   MARKS<format>.end.size +
                                   (format == Format::csv ? 4 : 0);

// Writes `mark` at `out`; returns the end. An empty mark writes nothing.
template <Mark mark>
char* put_mark(char* out) {
  if constexpr (mark.size == 0) {
    return out;
  } else if constexpr (mark.size == 1) {
    *out = mark.text[0];
    return out + 1;
  } else {
    std::memcpy(out, mark.text.data(), mark.text.size());
    return out + mark.size;
  }
}

// Writes one line in `format`: part() appends the slot of an entry, quote()
// marks its csv field for quotes, between() ends the given names, end() ends
// the line and returns the end of what was written.
template <Format format>
class LineWriter {
 public:
  explicit LineWriter(char* out)
      : out_(put_mark<MARKS<format>.begin>(out)), field_(out_) {}

  // Appends entry `entry` of the list whose slots start at `list`.
  void part(const EntrySlot* list, std::size_t entry) {
    out_ = append_slot(out_, list[entry]);
  }
  // In csv: the current field is quoted if `quoted`.
  void quote(bool quoted) { quote_field_ = quote_field_ || quoted; }
  void between() {
    end_field();
    out_ = put_mark<MARKS<format>.between>(out_);
    field_ = out_;
  }
  char* end() {
    end_field();
    return put_mark<MARKS<format>.end>(out_);
  }

 private:
  // All but text drop the space or comma after the last part of a field; a
  // csv field that needs quotes gets them around it.
  void end_field() {
    if constexpr (format != Format::text) {
      if (out_ != field_) {
        --out_;
      }
    }
    if constexpr (format == Format::csv) {
      if (quote_field_) {
        std::memmove(field_ + 1, field_,
                     static_cast<std::size_t>(out_ - field_));
        *field_ = '"';
        out_ += 1;
        *out_++ = '"';
        quote_field_ = false;
      }
    }
  }

  char* out_;
  char* field_;  // where the current field starts
  bool quote_field_ = false;
};

// The paths of the run loop, each a shape of lines it writes in the fewest
// instructions (bench/budgets.txt):
enum class Path {
  general,   // any plan: the limit tested after each part, the gender of
             // each line rolled where the plan is mixed
  no_limit,  // limit-free plans of one gender
  one_each,  // the same with one given name and one surname, fixed at
             // compile time so that the part loops unroll: a third fewer
             // instructions for the default shape
};

// What the run loop tells a Log of each line it writes: where it starts
// and the dice it starts from, each given name's and surname's place in
// name_table, and where it ends. NoLog hears nothing, at no cost.
struct NoLog {
  void start(const char* /*out*/, const Dice& /*dice*/) {}
  void given(std::size_t /*place*/) {}
  void surname(std::size_t /*place*/) {}
  void end(const char* /*out*/) {}
};

// A roll_line() visitor that writes each part's slot in `format` as it is
// rolled, and tells `log` of it.
template <Format format, class Log>
class SlotWriter {
 public:
  SlotWriter(LineWriter<format> line, const EntrySlot* slots,
             const bool* quoted, bool any_quoted, std::size_t given_start,
             Log& log)
      : line_(line),
        slots_(slots),
        surname_slots_(slots + SURNAMES_START),
        quoted_(quoted),
        any_quoted_(any_quoted),
        given_start_(given_start),
        log_(log) {}

  void gender(Roll<2> roll) { given_start_ += roll.entry() * FEMALE_START; }
  std::size_t given(Roll<MALE_GIVEN_NAMES_SIZE> roll) {
    const std::size_t entry = roll.entry();
    log_.given(given_start_ + entry);
    return part(slots_ + given_start_, quoted_ + given_start_,
                listed_lengths.data() + given_start_, entry);
  }
  void between() { line_.between(); }
  std::size_t surname(Roll<SURNAMES_SIZE> roll) {
    const std::size_t entry = roll.entry();
    log_.surname(SURNAMES_START + entry);
    return part(surname_slots_, quoted_ + SURNAMES_START,
                listed_lengths.data() + SURNAMES_START, entry);
  }
  char* end() { return line_.end(); }

 private:
  // Appends entry `entry` of the list whose slots, quote marks and listed
  // lengths start at `slots`, `quoted` and `lengths`; returns its listed
  // length with its space. (Indexed by entry from where the list starts,
  // and the surnames' slots found once a line, so that their start folds
  // into the address: 1 M fewer instructions a million default names.)
  std::size_t part(const EntrySlot* slots, const bool* quoted,
                   const EntrySlot* lengths, std::size_t entry) {
    line_.part(slots, entry);
    if (any_quoted_) {
      line_.quote(quoted[entry]);
    }
    return lengths[entry].size;
  }

  LineWriter<format> line_;
  const EntrySlot* slots_;
  const EntrySlot* surname_slots_;
  const bool* quoted_;
  bool any_quoted_;
  std::size_t given_start_;
  Log& log_;
};

// Writes `count` lines of `plan` at `out`, which has room for them
// (longest_line() each, and a slot's scratch after), and returns the end:
// the run loop. Each line shows the parts its rolls pick.
template <Format format, Path path, class Log = NoLog>
char* write_run(char* out, std::uint64_t count, Dice& dice,
                const LinePlan& plan, Log& log) {
  constexpr bool limit_test = path == Path::general;
  const Slots& table = slots_in(plan.form);
  const EntrySlot* const slots = table.template in<format>().data();
  const bool* const quoted = table.csv_quoted.data();
  const bool any_quoted = format == Format::csv && table.any_csv_quoted;
  const std::size_t given_start = plan.given_start;
  const bool mixed = path == Path::general && plan.mixed;
  const std::int32_t given_count =
      path == Path::one_each ? 1 : plan.given_count;
  const std::int32_t surname_count =
      path == Path::one_each ? 1 : plan.surname_count;
  // The state in a local, which the bytes written cannot alias, so that it
  // stays in a register: each draw waits on the one before.
  Dice local = dice;
  for (; count != 0; --count) {
    log.start(out, local);
    SlotWriter<format, Log> line(LineWriter<format>(out), slots, quoted,
                                 any_quoted, given_start, log);
    roll_line<limit_test>(local, mixed, given_count, surname_count, line);
    out = line.end();
    log.end(out);
  }
  dice = local;
  return out;
}

// The lines of a refused plan: each the same empty line, rolling nothing.
inline char* write_refused(char* out, std::uint64_t count, Format format) {
  const std::string_view line =
      format == Format::jsonl ? "{\"given\":[],\"surnames\":[]}\n" : "\n";
  for (; count != 0; --count) {
    std::memcpy(out, line.data(), line.size());
    out += line.size();
  }
  return out;
}

// The longest text of each list in each form and format, by [form][format]
// (the order of Form and Format) and then male, female, surnames.
struct Longest {
  std::size_t male, female, surnames;
};

template <Format format>
constexpr Longest longest_of(const Slots& table) {
  const auto& slots = table.template in<format>();
  return {longest_slot(slots, MALE_START, MALE_GIVEN_NAMES_SIZE),
          longest_slot(slots, FEMALE_START, FEMALE_GIVEN_NAMES_SIZE),
          longest_slot(slots, SURNAMES_START, SURNAMES_SIZE)};
}

constexpr std::array<Longest, 4> longest_in(const Slots& table) {
  return {longest_of<Format::text>(table), longest_of<Format::tsv>(table),
          longest_of<Format::csv>(table), longest_of<Format::jsonl>(table)};
}

inline constexpr std::array<std::array<Longest, 4>, 3> LONGEST = {
    longest_in(listed_slots), longest_in(plain_slots),
    longest_in(german_slots)};

// The most bytes by which a part in the text format of a form is longer
// than the same part listed (B|cker is Buecker, and Bücker, whose ü takes
// two bytes), by form: a text line that can reach the limit is at most that
// much longer a part than its listed line.
constexpr std::size_t text_growth(const Slots& table) {
  std::size_t most = 0;
  for (std::size_t i = 0; i < name_table.size(); ++i) {
    const std::size_t size = table.spaced[i].size;
    const std::size_t listed = listed_slots.spaced[i].size;
    most = size > listed + most ? size - listed : most;
  }
  return most;
}

inline constexpr std::array<std::size_t, 3> TEXT_GROWTH = {
    text_growth(listed_slots), text_growth(plain_slots),
    text_growth(german_slots)};

inline constexpr std::array<std::size_t, 4> ALL_MARKS_SIZE = {
    MARKS_SIZE<Format::text>, MARKS_SIZE<Format::tsv>, MARKS_SIZE<Format::csv>,
    MARKS_SIZE<Format::jsonl>};

}  // namespace namedice

#endif  // NAMEDICE_NAMES_LINE_WRITER_H_
