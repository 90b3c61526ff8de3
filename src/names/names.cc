// Name lines: the plan of a shape's lines, and the calls that roll and
// write them, over the run loop of line_writer.h.

#include "names/names.h"

#include <algorithm>
#include <cstring>

#include "base/compiler.h"
#include "dice/dice.h"
#include "names/line_writer.h"

namespace namedice {
namespace {

template <Format format>
char* write_format(char* out, std::uint64_t count, Dice& dice,
                   const LinePlan& plan) {
  NoLog none;
  if (!plan.limit_free || plan.mixed) {
    return write_run<format, Path::general>(out, count, dice, plan, none);
  }
  if (plan.given_count == 1 && plan.surname_count == 1) {
    return write_run<format, Path::one_each>(out, count, dice, plan, none);
  }
  return write_run<format, Path::no_limit>(out, count, dice, plan, none);
}

// Writes `count` lines of `plan` in `format` at `out`, which has room for
// them; returns the end. Out of line: inlined into compose_lines(), whose
// batch loop then shares its registers, the default shape took 1 M more
// instructions a million names (bench/budgets.txt).
NAMEDICE_NOINLINE char* write_lines(char* out, std::uint64_t count, Dice& dice,
                                    const LinePlan& plan, Format format) {
  if (plan.refused) {
    return write_refused(out, count, format);
  }
  switch (format) {
    case Format::tsv:
      return write_format<Format::tsv>(out, count, dice, plan);
    case Format::csv:
      return write_format<Format::csv>(out, count, dice, plan);
    case Format::jsonl:
      return write_format<Format::jsonl>(out, count, dice, plan);
    case Format::text:
      break;
  }
  return write_format<Format::text>(out, count, dice, plan);
}

}  // namespace

static_assert(MALE_REACH == LONGEST[0][0].male &&
              FEMALE_REACH == LONGEST[0][0].female &&
              SURNAME_REACH == LONGEST[0][0].surnames);

std::size_t longest_line(const LinePlan& plan, Format format) noexcept {
  const auto f = static_cast<std::size_t>(format) < ALL_MARKS_SIZE.size()
                     ? static_cast<std::size_t>(format)
                     : 0;
  if (plan.refused) {
    return format == Format::jsonl ? ALL_MARKS_SIZE[f] : 1;
  }
  const auto form = static_cast<std::size_t>(plan.form);
  if (!plan.limit_free) {
    // A text line is its listed line, which is at most NAME_LINE_MAX long,
    // each part at most TEXT_GROWTH longer.
    return f == 0 ? NAME_LINE_MAX + 1 + MAX_NAME_PARTS * TEXT_GROWTH[form]
                  : MAX_NAME_PARTS * (NAME_SLOT_SIZE - 1) + ALL_MARKS_SIZE[f];
  }
  const Longest& longest = LONGEST[form][f];
  const std::size_t given = plan.mixed
                                ? (std::max)(longest.male, longest.female)
                            : plan.given_start == FEMALE_START ? longest.female
                                                               : longest.male;
  return static_cast<std::size_t>(plan.given_count) * given +
         static_cast<std::size_t>(plan.surname_count) * longest.surnames +
         ALL_MARKS_SIZE[f];
}

void compose_lines(LineBlock& block, std::uint64_t& lines, Dice& dice,
                   const LinePlan& plan, Format format) noexcept {
  // Batches of the lines that surely fit what is left, until not one does:
  // a block then holds 64 KiB less the longest line, not the first batch's
  // worth (a third of it for the default shape), and a run makes a third
  // of the writes.
  const std::size_t longest = longest_line(plan, format);
  char* const start = block.bytes.data();
  for (;;) {
    const std::uint64_t count = std::min<std::uint64_t>(
        lines, (LineBlock::CAPACITY - block.used) / longest);
    if (count == 0) {
      return;
    }
    char* const end =
        write_lines(start + block.used, count, dice, plan, format);
    block.used = static_cast<std::size_t>(end - start);
    lines -= count;
  }
}

std::size_t compose_line(char* out, Dice& dice, const LinePlan& plan,
                         Format format) noexcept {
  static_assert(LINE_ROOM >= MAX_NAME_PARTS * (NAME_SLOT_SIZE - 1) +
                                 MARKS_SIZE<Format::jsonl> + NAME_SLOT_SIZE);
  return static_cast<std::size_t>(write_lines(out, 1, dice, plan, format) -
                                  out);
}

namespace {

// Stores each place at `places`, 2 bytes each in the machine's order.
auto place_putter(unsigned char* places) {
  return [places](std::uint8_t i, std::uint16_t place) {
    std::memcpy(places + i * sizeof place, &place, sizeof place);
  };
}

// roll_place_bytes() for lines that can reach the limit, out of line so
// that the others' road needs no frame for their plan.
NAMEDICE_NOINLINE PartCounts roll_limited_bytes(Dice& dice, const Shape& shape,
                                                Form form,
                                                unsigned char* places) {
  return roll_places<true>(dice, LinePlan(shape, form), place_putter(places));
}

}  // namespace

PartCounts roll_place_bytes(Dice& dice, const Shape& shape, Form form,
                            unsigned char* places) noexcept {
  const LinePlan plan(shape, form);
  if (!plan.limit_free) {
    return roll_limited_bytes(dice, shape, form, places);
  }
  return roll_places<false>(dice, plan, place_putter(places));
}

}  // namespace namedice
