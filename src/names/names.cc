#include "names/names.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "base/compiler.h"
#include "dice/dice.h"
#include "names/plain_names.h"
#include "names/readings.h"

namespace namedice {
namespace {

static_assert(MALE_FIRST_NAMES_SIZE == FEMALE_FIRST_NAMES_SIZE,
              "one die and one slot type serve both lists of given names");

constexpr GivenSlots listed_male = slots_of(male_first_names);
constexpr GivenSlots listed_female = slots_of(female_first_names);
constexpr SurnameSlots listed_surnames = slots_of(sur_names);
constexpr GivenSlots plain_male = slots_of(plain_male_first_names);
constexpr GivenSlots plain_female = slots_of(plain_female_first_names);
constexpr SurnameSlots plain_surnames = slots_of(plain_sur_names);

// A short fixed text of a format, written as one 16-byte copy like a slot:
// a million jsonl lines cost 45.6 M instructions so, 50.6 M with copies of
// each mark's exact length (figures here: callgrind, bench build, GCC 12).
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

// Writes one line in `format`, from where it is made: given() and surname()
// append a part, by its index in its list; between() ends the given names;
// end() ends the line and returns the end of what was written.
template <Format format>
class LineWriter {
 public:
  LineWriter(char* out, const GivenSlots* given, const SurnameSlots& surnames)
      : out_(put_mark<MARKS<format>.begin>(out)),
        field_(out_),
        given_(given),
        surnames_(surnames) {}

  void given(std::size_t entry) { append(*given_, entry); }
  void between() {
    end_field();
    out_ = put_mark<MARKS<format>.between>(out_);
    field_ = out_;
  }
  void surname(std::size_t entry) { append(surnames_, entry); }
  char* end() {
    end_field();
    return put_mark<MARKS<format>.end>(out_);
  }

 private:
  template <std::size_t size>
  void append(const ListSlots<size>& list, std::size_t entry) {
    out_ = append_slot(out_, list.template in<format>()[entry]);
    if constexpr (format == Format::csv) {
      if (list.any_csv_quoted) {
        quoted_ = quoted_ || list.csv_quoted[entry];
      }
    }
  }

  // All but text drop the space or comma after the last part of a field; a
  // csv field that needs quotes gets them around it.
  void end_field() {
    if constexpr (format != Format::text) {
      if (out_ != field_) {
        --out_;
      }
    }
    if constexpr (format == Format::csv) {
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
  const GivenSlots* given_;
  const SurnameSlots& surnames_;
};

// Rolls the parts of one line, one roll each, and hands them to `line`:
// `given_count` given names, then `surname_count` surnames. With
// `limit_test` it stops once the line, counted as listed with a space after
// each part (`given_listed` and the surname list), is longer than the limit.
// Always inlined: out of line, the line's writer and the dice live in
// memory, and a million -f20 lines (each reaching the limit) cost 558.2 M
// instructions instead of 501.4 M.
template <bool limit_test, class Line>
NAMEDICE_ALWAYS_INLINE void roll_parts(Line& line, Dice& dice,
                                       const GivenSlots* given_listed,
                                       std::int32_t given_count,
                                       std::int32_t surname_count) {
  std::size_t length = 0;
  for (std::int32_t i = 0;
       i < given_count && (!limit_test || length <= NAME_LINE_LIMIT); ++i) {
    const std::size_t entry = roll_die<MALE_FIRST_NAMES_SIZE>(dice) - 1U;
    line.given(entry);
    if constexpr (limit_test) {
      length += given_listed->spaced[entry].size;
    }
  }
  line.between();
  for (std::int32_t i = 0;
       i < surname_count && (!limit_test || length <= NAME_LINE_LIMIT); ++i) {
    const std::size_t entry = roll_die<SUR_NAMES_SIZE>(dice) - 1U;
    line.surname(entry);
    if constexpr (limit_test) {
      length += listed_surnames.spaced[entry].size;
    }
  }
}

// The gender of a line, as its place in the plan's given-name lists: in a
// mixed run one roll of a two-faced die, 1 male and 2 female; else 0.
template <bool mixed>
std::size_t line_gender(Dice& dice) {
  if constexpr (mixed) {
    return Dice::face(2, dice.draw()) - 1U;
  } else {
    return 0;
  }
}

// Writes `count` lines from `out`, which surely fit: the body of the run
// loop.
template <Format format, bool limit_test, bool mixed, class Counts>
char* write_batch(char* out, std::uint64_t count, Dice& dice,
                  const LinePlan& plan, Counts counts) {
  const std::array<const GivenSlots*, 2> given = plan.given;
  const std::array<const GivenSlots*, 2> given_listed = plan.given_listed;
  const SurnameSlots& surnames = *plan.surnames;
  // The state in a local, which the lines written cannot alias, so that it
  // stays in a register: a char stored may change anything else, as far as
  // the compiler knows, and a state kept in memory would be stored and
  // loaded again on every draw, the chain each draw waits on. Kept behind a
  // reference, 100 million default lines took 358 ms instead of 341 ms
  // (fastest of 25), with the instruction count much the same.
  Dice local = dice;
  for (; count != 0; --count) {
    const std::size_t gender = line_gender<mixed>(local);
    LineWriter<format> line(out, given[gender], surnames);
    roll_parts<limit_test>(line, local, given_listed[gender], counts.given(),
                           counts.surnames());
    out = line.end();
  }
  dice = local;
  return out;
}

// The counts of parts in a line, from the plan...
struct PlanCounts {
  std::int32_t given_count;
  std::int32_t surname_count;
  std::int32_t given() const { return given_count; }
  std::int32_t surnames() const { return surname_count; }
};

// ... or fixed at compile time.
template <std::int32_t given_count, std::int32_t surname_count>
struct FixedCounts {
  static constexpr std::int32_t given() { return given_count; }
  static constexpr std::int32_t surnames() { return surname_count; }
};

// The run loop: writes lines of `plan` in `format` from `out` while `lines`
// is above 0 and plan.longest_line bytes are left before `end`, in batches
// of as many lines as surely fit, with no check of the room per line: a
// million default lines cost 34.4 M instructions so, 42.3 M with a check
// before each line (-f3 -s3: 122.7 M against 130.5 M).
template <Format format, bool limit_test, bool mixed, class Counts>
char* write_lines(char* out, const char* end, std::uint64_t& lines, Dice& dice,
                  const LinePlan& plan, Counts counts) {
  std::uint64_t left = lines;  // a local, for the same reason as the dice's
  while (left > 0 && static_cast<std::size_t>(end - out) >= plan.longest_line) {
    const std::uint64_t batch = std::min<std::uint64_t>(
        left, static_cast<std::size_t>(end - out) / plan.longest_line);
    out =
        write_batch<format, limit_test, mixed>(out, batch, dice, plan, counts);
    left -= batch;
  }
  lines = left;
  return out;
}

// Calls `body` with `format` as a compile-time constant; a value outside the
// enumeration is text.
template <class Body>
auto with_format(Format format, Body body) {
  switch (format) {
    case Format::tsv:
      return body(std::integral_constant<Format, Format::tsv>{});
    case Format::csv:
      return body(std::integral_constant<Format, Format::csv>{});
    case Format::jsonl:
      return body(std::integral_constant<Format, Format::jsonl>{});
    case Format::text:
      break;
  }
  return body(std::integral_constant<Format, Format::text>{});
}

// write_lines() for the plan's genders.
template <Format format, bool limit_test, class Counts>
char* write_genders(char* out, const char* end, std::uint64_t& lines,
                    Dice& dice, const LinePlan& plan, Counts counts) {
  return plan.mixed ? write_lines<format, limit_test, true>(out, end, lines,
                                                            dice, plan, counts)
                    : write_lines<format, limit_test, false>(
                          out, end, lines, dice, plan, counts);
}

template <Format format>
char* write_format(char* out, const char* end, std::uint64_t& lines, Dice& dice,
                   const LinePlan& plan) {
  if (plan.refused) {
    // No parts: a newline, or jsonl's marks around empty fields.
    constexpr Format shown =
        format == Format::jsonl ? Format::jsonl : Format::text;
    return write_lines<shown, false, false>(out, end, lines, dice, plan,
                                            FixedCounts<0, 0>{});
  }
  if (!plan.limit_free) {
    return write_genders<format, true>(
        out, end, lines, dice, plan,
        PlanCounts{plan.given_count, plan.surname_count});
  }
  // The default shape, with its counts fixed at compile time so that its
  // part loops unroll: a million default lines cost 34.4 M instructions so,
  // 50.3 M through the loops of any count (jsonl 45.6 M against 66.6 M).
  if (plan.given_count == 1 && plan.surname_count == 1) {
    return write_genders<format, false>(out, end, lines, dice, plan,
                                        FixedCounts<1, 1>{});
  }
  return write_genders<format, false>(
      out, end, lines, dice, plan,
      PlanCounts{plan.given_count, plan.surname_count});
}

// The most bytes a line of `plan` can take in `format`, its end included.
template <Format format>
std::size_t line_bound(const LinePlan& plan) {
  if (plan.refused) {
    return format == Format::jsonl ? MARKS_SIZE<format> : 1;
  }
  if (plan.limit_free) {
    const std::size_t given =
        plan.given[0] != nullptr
            ? (std::max)(plan.given[0]->template in<format>().longest,
                         plan.given[1]->template in<format>().longest)
            : 0;
    return static_cast<std::size_t>(plan.given_count) * given +
           static_cast<std::size_t>(plan.surname_count) *
               plan.surnames->template in<format>().longest +
           MARKS_SIZE<format>;
  }
  // No part is longer than its listed entry, so a text line is no longer
  // than the longest listed line.
  return format == Format::text
             ? NAME_LINE_MAX + 1
             : MAX_NAME_PARTS * (NAME_SLOT_SIZE - 1) + MARKS_SIZE<format>;
}

// A line that keeps the texts of its parts.
class PartsLine {
 public:
  PartsLine(const LinePlan& plan, std::size_t gender,
            std::span<std::string_view, MAX_NAME_PARTS> parts)
      : texts_(plan.plain ? plain_table : name_table),
        given_start_(plan.given_start[gender]),
        parts_(parts) {}

  void given(std::size_t entry) {
    parts_[given_count_++] = texts_[given_start_ + entry];
  }
  void between() {}
  void surname(std::size_t entry) {
    parts_[given_count_ + surname_count_++] = texts_[SURNAMES_START + entry];
  }

  std::pair<std::size_t, std::size_t> counts() const {
    return {given_count_, surname_count_};
  }

 private:
  static constexpr std::size_t SURNAMES_START =
      MALE_FIRST_NAMES_SIZE + FEMALE_FIRST_NAMES_SIZE;

  const std::array<std::string_view, name_table.size()>& texts_;
  std::size_t given_start_;
  std::span<std::string_view, MAX_NAME_PARTS> parts_;
  std::size_t given_count_ = 0;
  std::size_t surname_count_ = 0;
};

// A line that keeps the places of its parts in name_table.
class EntriesLine {
 public:
  EntriesLine(const LinePlan& plan, std::size_t gender,
              std::span<std::uint16_t, MAX_NAME_PARTS> entries)
      : given_start_(plan.given_start[gender]), entries_(entries) {}

  void given(std::size_t entry) { add(given_start_ + entry); }
  void between() {}
  void surname(std::size_t entry) {
    add(MALE_FIRST_NAMES_SIZE + FEMALE_FIRST_NAMES_SIZE + entry);
  }

  std::size_t size() const { return size_; }

 private:
  void add(std::size_t place) {
    entries_[size_++] = static_cast<std::uint16_t>(place);
  }

  std::size_t given_start_;
  std::span<std::uint16_t, MAX_NAME_PARTS> entries_;
  std::size_t size_ = 0;
};

// A line that is only rolled.
struct SkippedLine {
  void given(std::size_t /*entry*/) {}
  void between() {}
  void surname(std::size_t /*entry*/) {}
};

// Rolls one line of `plan`, which is not refused, into the line
// `make_line(gender)` makes for the line's gender, and returns that line.
template <class MakeLine>
auto roll_one(Dice& dice, const LinePlan& plan, MakeLine make_line) {
  const std::size_t gender =
      plan.mixed ? line_gender<true>(dice) : line_gender<false>(dice);
  auto line = make_line(gender);
  roll_parts<true>(line, dice, plan.given_listed[gender], plan.given_count,
                   plan.surname_count);
  return line;
}

// A line writer that also makes the line's key from the digits of its
// parts.
template <class Writer>
class KeyedLine {
 public:
  KeyedLine(Writer writer, const std::uint16_t* given_digits,
            const std::uint16_t* surname_digits, std::uint64_t given_radix,
            std::uint64_t surname_radix)
      : writer_(writer),
        given_digits_(given_digits),
        surname_digits_(surname_digits),
        given_radix_(given_radix),
        surname_radix_(surname_radix) {}

  void given(std::size_t entry) {
    writer_.given(entry);
    key_ = key_ * given_radix_ + given_digits_[entry];
  }
  void between() { writer_.between(); }
  void surname(std::size_t entry) {
    writer_.surname(entry);
    key_ = key_ * surname_radix_ + surname_digits_[entry];
  }
  char* end() { return writer_.end(); }
  std::uint64_t key() const { return key_; }

 private:
  Writer writer_;
  const std::uint16_t* given_digits_;
  const std::uint16_t* surname_digits_;
  std::uint64_t given_radix_, surname_radix_;
  std::uint64_t key_ = 0;
};

// The most lines a batch of distinct lines rolls before it looks them up.
constexpr std::size_t KEY_BATCH = 32;

// Writes `count` lines from `out`, which surely fit, then keeps those that
// are new to `run.seen` (of Slot slots) and past the lines still to skip,
// moving them together; returns the end of those kept. The lookups mostly
// miss the cache, so each line's slot is fetched, for writing, as soon as
// its key is known, and looked up only once the batch is written: the
// lookups then wait on memory together, and no line waits on one. A
// million distinct -f2 -s2 names took 24.7 ms so, 31.2 ms without the
// fetch, and 55.1 ms with a lookup after each line (means of 40, against
// 9.9 ms for the same run with repeats).
template <Format format, bool mixed, class Slot, class Counts>
char* write_distinct_batch(char* out, std::size_t count, DistinctRun& run,
                           Dice& dice, const LinePlan& plan, Counts counts) {
  std::array<char*, KEY_BATCH + 1> starts;
  std::array<std::uint64_t, KEY_BATCH> keys;
  // The plan in locals, which the lines written cannot change (see
  // write_batch()).
  Dice local = dice;
  const std::array<const GivenSlots*, 2> given = plan.given;
  const std::array<const GivenSlots*, 2> given_listed = plan.given_listed;
  const SurnameSlots& surnames = *plan.surnames;
  const std::array<const std::uint16_t*, 2> given_digits = plan.given_digits;
  const std::uint16_t* const surname_digits = plan.surname_digits;
  const std::uint64_t given_radix = plan.given_radix;
  const std::uint64_t surname_radix = plan.surname_radix;
  for (std::size_t i = 0; i < count; ++i) {
    starts[i] = out;
    const std::size_t gender = line_gender<mixed>(local);
    KeyedLine<LineWriter<format>> line(
        LineWriter<format>(out, given[gender], surnames), given_digits[gender],
        surname_digits, given_radix, surname_radix);
    roll_parts<false>(line, local, given_listed[gender], counts.given(),
                      counts.surnames());
    out = line.end();
    keys[i] = line.key();
    // A new key is stored there.
    prefetch_for_write(static_cast<const Slot*>(run.seen.slots) +
                       home_slot(run.seen, keys[i]));
  }
  starts[count] = out;
  dice = local;
  run.rolled += count;
  char* kept = starts[0];
  for (std::size_t i = 0; i < count; ++i) {
    if (!add_key<Slot>(run.seen, keys[i])) {
      continue;
    }
    if (run.skip > 0) {
      --run.skip;
      continue;
    }
    --run.lines;
    const auto size = static_cast<std::size_t>(starts[i + 1] - starts[i]);
    if (kept != starts[i]) {
      std::memmove(kept, starts[i], size);
    }
    kept += size;
  }
  return kept;
}

template <Format format, class Slot, class Counts>
char* write_distinct_lines(char* out, const char* end, DistinctRun& run,
                           Dice& dice, const LinePlan& plan, Counts counts) {
  for (;;) {
    const std::uint64_t room =
        static_cast<std::size_t>(end - out) / plan.longest_line;
    const auto batch = static_cast<std::size_t>(
        (std::min)({std::uint64_t{KEY_BATCH}, run.skip + run.lines,
                    run.most_rolled - run.rolled, room}));
    if (batch == 0) {
      return out;
    }
    out = plan.mixed ? write_distinct_batch<format, true, Slot>(
                           out, batch, run, dice, plan, counts)
                     : write_distinct_batch<format, false, Slot>(
                           out, batch, run, dice, plan, counts);
  }
}

template <Format format, class Counts>
char* write_distinct_slots(char* out, const char* end, DistinctRun& run,
                           Dice& dice, const LinePlan& plan, Counts counts) {
  return plan.key_size == sizeof(std::uint32_t)
             ? write_distinct_lines<format, std::uint32_t>(out, end, run, dice,
                                                           plan, counts)
             : write_distinct_lines<format, std::uint64_t>(out, end, run, dice,
                                                           plan, counts);
}

}  // namespace

void compose_distinct_lines(LineBlock& block, DistinctRun& run, Dice& dice,
                            const LinePlan& plan) noexcept {
  char* const start = block.bytes.data();
  char* const end = with_format(plan.format, [&](auto known) {
    char* const from = start + block.used;
    char* const to = start + LineBlock::CAPACITY;
    if (plan.given_count == 1 && plan.surname_count == 1) {
      return write_distinct_slots<known>(from, to, run, dice, plan,
                                         FixedCounts<1, 1>{});
    }
    return write_distinct_slots<known>(
        from, to, run, dice, plan,
        PlanCounts{plan.given_count, plan.surname_count});
  });
  block.used = static_cast<std::size_t>(end - start);
}

LinePlan::LinePlan(const Shape& shape, const Style& style) noexcept
    : format(style.format),
      refused(shape.given_count < 1 || shape.surname_count < 1),
      limit_free(true),
      given_count(0),
      surname_count(0),
      mixed(false),
      given{},
      surnames(nullptr),
      given_listed{},
      given_start{},
      plain(style.form == Form::plain),
      longest_line(0),
      key_size(0),
      given_digits{},
      surname_digits(nullptr),
      given_radix(1),
      surname_radix(1) {
  surnames = plain ? &plain_surnames : &listed_surnames;
  const KeyDigits& digits = plain ? plain_digits : listed_digits;
  surname_digits =
      &digits.in_list[MALE_FIRST_NAMES_SIZE + FEMALE_FIRST_NAMES_SIZE];
  surname_radix = digits.surnames;
  const GivenSlots* const male = plain ? &plain_male : &listed_male;
  const GivenSlots* const female = plain ? &plain_female : &listed_female;
  const std::uint16_t* const male_digits = &digits.in_list[0];
  const std::uint16_t* const female_digits =
      &digits.in_list[MALE_FIRST_NAMES_SIZE];
  if (shape.gender == Gender::male) {
    given = {male, male};
    given_listed = {&listed_male, &listed_male};
    given_digits = {male_digits, male_digits};
    given_radix = digits.male;
  } else if (shape.gender == Gender::female) {
    given = {female, female};
    given_listed = {&listed_female, &listed_female};
    given_start = {MALE_FIRST_NAMES_SIZE, MALE_FIRST_NAMES_SIZE};
    given_digits = {female_digits, female_digits};
    given_radix = digits.female;
  } else if (shape.gender == Gender::mixed) {
    mixed = !refused;
    given = {male, female};
    given_listed = {&listed_male, &listed_female};
    given_start = {0, MALE_FIRST_NAMES_SIZE};
    given_digits = {&digits.in_given[0],
                    &digits.in_given[MALE_FIRST_NAMES_SIZE]};
    given_radix = digits.given;
  }
  if (!refused) {
    given_count = given[0] != nullptr ? shape.given_count : 0;
    surname_count = shape.surname_count;
    const std::uint64_t given_reach =
        given[0] != nullptr ? (std::max)(given_listed[0]->spaced.longest,
                                         given_listed[1]->spaced.longest)
                            : 0;
    limit_free = static_cast<std::uint64_t>(given_count) * given_reach +
                     static_cast<std::uint64_t>(surname_count) *
                         listed_surnames.spaced.longest <=
                 NAME_LINE_LIMIT;
  }
  longest_line = with_format(
      format, [this](auto known) { return line_bound<known>(*this); });
  if (!refused && limit_free) {
    // Keys are below this; SATURATED, where they may not fit 64 bits.
    const std::uint64_t space =
        saturating_times(saturating_power(given_radix, given_count),
                         saturating_power(surname_radix, surname_count));
    key_size = space <= (std::numeric_limits<std::uint32_t>::max)() ? 4
               : space != SATURATED                                 ? 8
                                                                    : 0;
  }
}

void compose_lines(LineBlock& block, std::uint64_t& lines, Dice& dice,
                   const LinePlan& plan) noexcept {
  char* const start = block.bytes.data();
  char* const end = with_format(plan.format, [&](auto known) {
    return write_format<known>(start + block.used, start + LineBlock::CAPACITY,
                               lines, dice, plan);
  });
  block.used = static_cast<std::size_t>(end - start);
}

std::pair<std::size_t, std::size_t> roll_line(
    Dice& dice, const LinePlan& plan,
    std::span<std::string_view, MAX_NAME_PARTS> parts) noexcept {
  if (plan.refused) {
    return {0, 0};
  }
  return roll_one(
             dice, plan,
             [&](std::size_t gender) { return PartsLine(plan, gender, parts); })
      .counts();
}

std::size_t roll_entries(
    Dice& dice, const LinePlan& plan,
    std::span<std::uint16_t, MAX_NAME_PARTS> entries) noexcept {
  if (plan.refused) {
    return 0;
  }
  return roll_one(dice, plan,
                  [&](std::size_t gender) {
                    return EntriesLine(plan, gender, entries);
                  })
      .size();
}

void skip_lines(Dice& dice, std::uint64_t count,
                const LinePlan& plan) noexcept {
  if (plan.refused) {
    return;
  }
  if (plan.limit_free) {
    // The stream repeats every 2^32 draws, so a product that wraps around
    // 2^64 still lands where it should.
    dice.discard(count * static_cast<std::uint64_t>(plan.given_count +
                                                    plan.surname_count +
                                                    (plan.mixed ? 1 : 0)));
    return;
  }
  for (std::uint64_t i = 0; i < count; ++i) {
    roll_one(dice, plan, [](std::size_t /*gender*/) { return SkippedLine{}; });
  }
}

void compose_name(Dice& dice, NameLine* name_line, char gender,
                  std::int32_t first_count, std::int32_t sur_count) noexcept {
  if (name_line == nullptr || first_count < 1 || sur_count < 1) {
    return;
  }
  // One line of the run loop's, and its newline, fit the line's storage.
  static_assert(NAME_LINE_MAX + 1 <= NAME_LINE_CAPACITY);
  const LinePlan plan({gender_of_letter(gender), first_count, sur_count}, {});
  const char* const end = write_batch<Format::text, true, false>(
      name_line->text, 1, dice, plan,
      PlanCounts{plan.given_count, plan.surname_count});
  name_line->length = static_cast<std::size_t>(end - 1 - name_line->text);
}

}  // namespace namedice
