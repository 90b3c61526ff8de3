// Tests of distinct names: line codes, the count of a shape's distinct
// names, and runs that take only new lines, told apart exactly.

#include "distinct/distinct.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#if defined(__linux__)
#include <unistd.h>
#endif

#include "names/german_names.h"
#include "names/name_table.h"
#include "names/plain_names.h"
#include "support/name_model.h"

namespace {

using namedice::Dice;
using namedice::DistinctRun;
using namedice::Form;
using namedice::Format;
using namedice::Gender;
using namedice::LinePlan;
using namedice::Shape;
using namedice::Style;
using namedice::TableLayout;

// What a run writes, and the error it ends with.
struct Written {
  std::string text;
  std::errc error;
};

// The run's batches, each composed into an empty block.
Written write_run(DistinctRun& run, Dice& dice, Format format) {
  Written written{{}, run.start()};
  const auto block = std::make_unique<namedice::LineBlock>();
  while (written.error == std::errc{} && run.wanted()) {
    block->used = 0;
    written.error = run.compose(*block, dice, format);
    written.text += block->text();
  }
  return written;
}

// Whether `run`'s table is a power of two of slots at most 0.8 full.
testing::AssertionResult table_in_shape(const DistinctRun& run) {
  const std::uint64_t slots = run.slots();
  if ((slots & (slots - 1)) != 0 || run.found() > slots - slots / 5) {
    return testing::AssertionFailure()
           << run.found() << " lines in " << slots << " slots";
  }
  return testing::AssertionSuccess();
}

// Where two texts of lines first differ: "" where they are equal, else the
// line's number, the two lines and the lines of each. A failure shows this,
// not texts of thousands of lines and their diff.
std::string first_difference(std::string_view got, std::string_view want) {
  std::size_t line = 1;
  while (!got.empty() || !want.empty()) {
    const std::string_view a = got.substr(0, got.find('\n'));
    const std::string_view b = want.substr(0, want.find('\n'));
    if (a != b || got.empty() != want.empty()) {
      const auto lines = [](std::string_view text) {
        return std::to_string(std::count(text.begin(), text.end(), '\n'));
      };
      return "line " + std::to_string(line) + ": \"" + std::string(a) +
             "\" against \"" + std::string(b) + "\"; from there " + lines(got) +
             " lines against " + lines(want);
    }
    got.remove_prefix(std::min(got.size(), a.size() + 1));
    want.remove_prefix(std::min(want.size(), b.size() + 1));
    ++line;
  }
  return "";
}

const Shape SHAPES[] = {
    {},                       // 27,100 names: many repeats in 3,000
    {Gender::none, 1, 1},     // 271 names from 272 entries
    {Gender::male, 2, 2},     // codes in 4-byte slots
    {Gender::mixed, 1, 2},    // both lists
    {Gender::none, 1, 8},     // codes past 64 bits: 8-byte slots
    {Gender::female, 30, 2},  // reaches the limit: 8-byte slots
};

// However a line's code is cut, the run's lines stay exactly the model's:
// with every code the same, every line lands on the same slot with the
// same fingerprint, and only rolling the lines again tells them apart.
TEST(DistinctRun, TellsLinesApartWhenEveryCodeCollides) {
  for (const Shape& shape : SHAPES) {
    for (const Form form : {Form::listed, Form::plain, Form::german}) {
      for (const std::uint64_t code_bits :
           {UINT64_MAX, UINT64_MAX - 1, std::uint64_t{0}}) {
        // All codes alike make every lookup pass every line: fewer lines.
        const std::uint64_t count = code_bits == 0 ? 300 : 3000;
        const std::uint64_t available =
            namedice::distinct_names(shape, form).value_or(UINT64_MAX);
        const std::uint64_t wanted = std::min(count, available);
        Dice dice(19);
        DistinctRun run(LinePlan(shape, form), 40, wanted - 40, 0, code_bits);
        const Written written = write_run(run, dice, Format::csv);
        Dice model(19);
        ASSERT_EQ(written.error, std::errc{});
        ASSERT_EQ(written.text,
                  model_distinct_names(model, 40, wanted - 40, shape,
                                       {Format::csv, form}))
            << "-f" << shape.given_count << " -s" << shape.surname_count
            << " gender " << static_cast<int>(shape.gender) << " code bits "
            << code_bits;
        EXPECT_EQ(dice, model) << "the dice ends past the last line taken";
      }
    }
  }
}

// The table starts small and doubles as lines are found, each line moving
// to its home in the larger table: the lines stay exactly the model's, in
// 4-byte slots and in 8-byte ones, also where codes collide in pairs.
TEST(DistinctRun, KeepsEveryLineAsItsTableGrows) {
  for (const Shape& shape :
       {Shape{Gender::male, 2, 2}, Shape{Gender::none, 1, 8},
        Shape{Gender::female, 30, 2}}) {
    for (const std::uint64_t code_bits : {UINT64_MAX, UINT64_MAX - 1}) {
      constexpr std::uint64_t COUNT = 60000;
      Dice dice(23);
      // A first table of 64 slots, which doubles eleven times.
      DistinctRun run(LinePlan(shape, Form::listed), 5, COUNT, 0, code_bits,
                      TableLayout{50});
      const Written written = write_run(run, dice, Format::text);
      ASSERT_EQ(written.error, std::errc{});
      Dice model(23);
      EXPECT_EQ(first_difference(written.text, model_distinct_names(
                                                   model, 5, COUNT, shape, {})),
                "")
          << "-f" << shape.given_count << " -s" << shape.surname_count;
      EXPECT_EQ(run.found(), 5 + COUNT);
      EXPECT_EQ(run.slots(), std::uint64_t{64} << 11U);
    }
  }
}

// One batch of `run` from `dice` in the text format: composed into
// `block`, emptied first, as the program writes lines, or rolled as values
// as roll_distinct_names() rolls them (the lines taken then rolled again
// by the model). Returns the lines taken; `error` is the run's.
std::string take_batch(DistinctRun& run, Dice& dice, namedice::LineBlock& block,
                       bool as_values, const Shape& shape, std::errc& error) {
  if (as_values) {
    DistinctRun::Batch batch;
    error = run.next(dice, batch);
    std::string text;
    Dice again = batch.first;
    for (std::size_t i = 0; error == std::errc{} && i < batch.size; ++i) {
      const std::string line =
          model_styled_line(model_parts(again, shape), {}, false) + '\n';
      text += batch.taken[i] ? line : "";
    }
    return text;
  }
  block.used = 0;
  error = run.compose(block, dice, Format::text);
  return std::string(block.text());
}

// Each doubling leaves a power of two of slots: with lines taken one at a
// time and the table checked after each, a table grown to another size
// fails at the first line after it grew, not once probes run out of slots.
TEST(DistinctRun, DoublesToAPowerOfTwoOneLineAtATime) {
  const auto block = std::make_unique<namedice::LineBlock>();
  for (const Shape shape :
       {Shape{Gender::male, 2, 2}, Shape{Gender::male, 3, 3}}) {
    const LinePlan plan(shape, Form::listed);
    DistinctRun run(plan, 0, 1000, 0, UINT64_MAX, TableLayout{50});
    ASSERT_EQ(run.start(), std::errc{});
    const std::size_t room = namedice::longest_line(plan, Format::text);
    Dice dice(31);
    while (run.found() < 1000) {
      block->used = namedice::LineBlock::CAPACITY - room;
      ASSERT_EQ(run.compose(*block, dice, Format::text), std::errc{});
      ASSERT_LE(block->used, namedice::LineBlock::CAPACITY);
      ASSERT_TRUE(table_in_shape(run)) << "-f" << shape.given_count;
    }
    EXPECT_EQ(run.slots(), 2048U) << "-f" << shape.given_count;
  }
}

// Slots that move to a doubled table keep their lines: after a run whose
// table doubled from 64 slots to 8,192 has found 4,000 lines, the model's
// lines, rolling the same stream again from its start takes none. With
// names of one given name and one surname (27,100 of them) a line lost in
// a move shows also as a line taken twice; the other shapes, whose lines
// rarely repeat, show it only on the second pass. Codes in 4-byte slots,
// fingerprints and states in 8-byte slots, and codes that collide in pairs.
TEST(DistinctRun, FindsEveryLineAgainAfterItsTableDoubles) {
  struct Case {
    Shape shape;
    std::uint64_t code_bits;
  };
  const auto block = std::make_unique<namedice::LineBlock>();
  for (const Case& c : {
           Case{{Gender::male, 1, 1}, UINT64_MAX},
           Case{{Gender::male, 2, 2}, UINT64_MAX},
           Case{{Gender::male, 1, 1}, UINT64_MAX - 1},
           Case{{Gender::male, 3, 3}, UINT64_MAX},
           Case{{Gender::none, 1, 8}, UINT64_MAX},
       }) {
    for (const bool as_values : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "-f" << c.shape.given_count << " -s"
                   << c.shape.surname_count << " gender "
                   << static_cast<int>(c.shape.gender) << " code bits "
                   << c.code_bits << (as_values ? " as values" : " composed"));
      const std::uint64_t names =
          namedice::distinct_names(c.shape).value_or(UINT64_MAX);
      DistinctRun run(LinePlan(c.shape, Form::listed), 0,
                      std::min<std::uint64_t>(names, 1U << 20U), 0, c.code_bits,
                      TableLayout{50});
      ASSERT_EQ(run.start(), std::errc{});
      ASSERT_EQ(run.slots(), 64U);
      Dice dice(29);
      std::string text;
      std::size_t batches = 0;
      std::errc error{};
      while (run.found() < 4000 && error == std::errc{}) {
        text += take_batch(run, dice, *block, as_values, c.shape, error);
        ++batches;
        ASSERT_TRUE(table_in_shape(run));
      }
      ASSERT_EQ(error, std::errc{});
      EXPECT_EQ(run.slots(), 8192U);
      Dice model(29);
      EXPECT_EQ(first_difference(text, model_distinct_names(
                                           model, 0, run.found(), c.shape, {})),
                "");

      const std::uint64_t found = run.found();
      Dice again(29);
      std::string taken_again;
      for (std::size_t i = 0; i < batches && error == std::errc{}; ++i) {
        taken_again +=
            take_batch(run, again, *block, as_values, c.shape, error);
      }
      EXPECT_EQ(error, std::errc{});
      EXPECT_EQ(first_difference(taken_again, ""), "") << "lines taken twice";
      EXPECT_EQ(run.found(), found);
    }
  }
}

#if defined(__linux__)
// Only Linux maps tables (elsewhere they all come from malloc).
//
// A table of a page or more is mapped; as it doubles, each page of its
// slots is given back as soon as they have moved, and then the rest of it:
// after each batch only the current table is mapped (a page more, to start
// its slots on a page boundary), and once the run is gone nothing is. With
// pages of the system's size and four times that (the slots then start
// within the mapping), in 4-byte and 8-byte slots, while the run writes the
// model's lines.
TEST(DistinctRun, GivesBackTheTablesItDoublesFrom) {
  const auto system_page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  ASSERT_GT(system_page, 0U);
  struct Case {
    Shape shape;
    std::uint64_t slot_bytes;
  };
  const auto block = std::make_unique<namedice::LineBlock>();
  for (const Case& c :
       {Case{{Gender::male, 2, 2}, 4}, Case{{Gender::male, 3, 3}, 8}}) {
    for (const std::size_t page : {system_page, 4 * system_page}) {
      SCOPED_TRACE(testing::Message()
                   << "-f" << c.shape.given_count << " -s"
                   << c.shape.surname_count << " page " << page);
      // Enough lines for a table of 16 or 32 system pages.
      const std::uint64_t count = 2 * system_page;
      namedice::MappedBytes bytes;
      std::string text;
      std::uint64_t doublings = 0;  // of mapped tables
      {
        DistinctRun run(LinePlan(c.shape, Form::listed), 0, count, 0,
                        UINT64_MAX, TableLayout{50, page, &bytes});
        ASSERT_EQ(run.start(), std::errc{});
        Dice dice(31);
        std::uint64_t moved = 0;
        std::errc error{};
        while (run.wanted() && error == std::errc{}) {
          const std::uint64_t slots = run.slots();
          text += take_batch(run, dice, *block, false, c.shape, error);
          ASSERT_TRUE(table_in_shape(run));
          for (std::uint64_t s = slots; s < run.slots(); s *= 2) {
            if (s * c.slot_bytes >= page) {
              moved += s * c.slot_bytes;
              ++doublings;
            }
          }
          ASSERT_EQ(bytes.moved, moved) << run.found() << " lines found";
          const std::uint64_t table = run.slots() * c.slot_bytes;
          ASSERT_EQ(bytes.mapped - bytes.unmapped,
                    table < page ? 0 : table + page)
              << run.found() << " lines found";
        }
        ASSERT_EQ(error, std::errc{});
      }
      EXPECT_GE(doublings, 2U);
      EXPECT_GT(bytes.mapped, 0U);
      EXPECT_EQ(bytes.unmapped, bytes.mapped);
      Dice model(31);
      EXPECT_EQ(first_difference(
                    text, model_distinct_names(model, 0, count, c.shape, {})),
                "");
    }
  }
}
#endif

TEST(TableBytes, APowerOfTwoOfSlotsAtMostFourFifthsFull) {
  const LinePlan narrow({Gender::male, 2, 2}, Form::listed);
  const LinePlan wide({Gender::male, 3, 3}, Form::listed);
  EXPECT_EQ(namedice::table_bytes(narrow, 1), 64U * 4);
  EXPECT_EQ(namedice::table_bytes(narrow, 51), 64U * 4);
  EXPECT_EQ(namedice::table_bytes(narrow, 52), 128U * 4);
  EXPECT_EQ(namedice::table_bytes(narrow, 10000000), (1U << 24U) * 4U);
  EXPECT_EQ(namedice::table_bytes(wide, 10000000), (1U << 24U) * 8U);
  EXPECT_EQ(namedice::table_bytes(wide, std::uint64_t{1} << 31U),
            std::uint64_t{1} << 35U);
}

// A table that doubles to its last size keeps the smaller one mapped while
// its slots move; on Linux, where that one is mapped, its pages go back as
// they move, and each mapped table maps a 2 MiB page more.
TEST(TableNeed, TheLastTableAndTheSmallerWhileItDoubles) {
  const LinePlan narrow({Gender::male, 2, 2}, Form::listed);
  const LinePlan wide({Gender::male, 3, 3}, Form::listed);
  constexpr std::uint64_t MIB = std::uint64_t{1} << 20U;
#if defined(__linux__)
  constexpr bool LINUX = true;
#else
  constexpr bool LINUX = false;
#endif
  struct Case {
    const LinePlan& plan;
    std::uint64_t lines;
    namedice::MemoryNeed need;
  };
  for (const Case& c : {
           // Small, from malloc.
           Case{narrow, 1000, {8192, 8192}},
           // The first table is the last: 2^21 slots.
           Case{wide, 1000000, {16 * MIB, LINUX ? 18 * MIB : 16 * MIB}},
           // 2^26 slots, after 2^25.
           Case{wide,
                5000000,
                {LINUX ? 64 * MIB : 96 * MIB, LINUX ? 100 * MIB : 96 * MIB}},
           Case{narrow,
                5000000,
                {LINUX ? 32 * MIB : 48 * MIB, LINUX ? 52 * MIB : 48 * MIB}},
           // Past 2^64 bytes.
           Case{wide, UINT64_MAX / 2, {UINT64_MAX, UINT64_MAX}},
       }) {
    const namedice::MemoryNeed need = namedice::table_need(c.plan, c.lines);
    EXPECT_EQ(need.resident, c.need.resident) << c.lines;
    EXPECT_EQ(need.mapped, c.need.mapped) << c.lines;
  }
}

// A stream that has shown every line it holds without reaching the count
// ends the run with result_out_of_range, after writing what it took.
TEST(DistinctRun, EndsWhenTheStreamIsSpent) {
  const LinePlan plan({Gender::none, 1, 1}, Form::listed);
  Dice dice(3);
  DistinctRun run(plan, 0, 271, /*stream_lines=*/500);
  const Written written = write_run(run, dice, Format::text);
  EXPECT_EQ(written.error, std::errc::result_out_of_range);
  Dice model(3);
  const std::string taken =
      model_distinct_names(model, 0, 271, {Gender::none, 1, 1}, {}, 500);
  EXPECT_EQ(written.text, taken);
  const auto lines = std::count(taken.begin(), taken.end(), '\n');
  EXPECT_GT(lines, 0);
  EXPECT_LT(lines, 271) << "500 rolls hold fewer than 271 names";

  EXPECT_EQ(run.found(), static_cast<std::uint64_t>(lines));

  // Enough rolls for all of them: no error.
  Dice enough(3);
  DistinctRun long_run(plan, 0, 271, 100000);
  EXPECT_EQ(write_run(long_run, enough, Format::text).error, std::errc{});
}

// A run refuses, before any roll, to want more than the plan has, and
// takes exactly as many as it has.
TEST(DistinctRun, WantsNoMoreThanThePlanHas) {
  struct Case {
    Shape shape;
    std::uint64_t skip, count;
    std::errc start;
  };
  for (const Case& c : {
           Case{{Gender::none, 1, 1}, 0, 271, std::errc{}},
           Case{{Gender::none, 1, 1}, 0, 272, std::errc::result_out_of_range},
           Case{{Gender::none, 1, 1}, 270, 1, std::errc{}},
           Case{{Gender::none, 1, 1}, 271, 1, std::errc::result_out_of_range},
           Case{{Gender::male, 0, 1}, 0, 1, std::errc{}},
           Case{{Gender::male, 0, 1}, 1, 1, std::errc::result_out_of_range},
           Case{{}, UINT64_MAX, 1, std::errc::result_out_of_range},
           // More than one round of a seed's stream holds: 2^29 lines of
           // 4 draws, of 734,410,000 distinct ones; and at most 2^31 lines
           // where they reach the limit.
           Case{{Gender::male, 2, 2},
                0,
                (1U << 29U) + 1,
                std::errc::result_out_of_range},
           Case{{Gender::male, 2, 2},
                1U << 29U,
                1,
                std::errc::result_out_of_range},
           // (Its table takes 4 GiB, more than a 32-bit process has.)
           Case{
               {Gender::male, 2, 2},
               0,
               1U << 29U,
               sizeof(void*) >= 8 ? std::errc{} : std::errc::not_enough_memory},
           Case{{Gender::male, 20, 1},
                0,
                (std::uint64_t{1} << 31U) + 1,
                std::errc::result_out_of_range},
       }) {
    DistinctRun run(LinePlan(c.shape, Form::listed), c.skip, c.count);
    EXPECT_EQ(run.start(), c.start) << c.skip << " " << c.count;
  }
}

// A refused shape has one name, the empty line, which rolls nothing.
TEST(DistinctRun, TakesTheEmptyLineOfARefusedShapeOnce) {
  const LinePlan plan({Gender::male, 3, 0}, Form::listed);
  for (const Format format : {Format::text, Format::jsonl}) {
    Dice dice(8);
    DistinctRun run(plan, 0, 1);
    const Written written = write_run(run, dice, format);
    EXPECT_EQ(written.error, std::errc{});
    EXPECT_EQ(written.text, format == Format::jsonl
                                ? "{\"given\":[],\"surnames\":[]}\n"
                                : "\n");
    EXPECT_EQ(dice, Dice(8));
  }
  Dice dice(8);
  DistinctRun skipping(plan, 1, 0);
  EXPECT_EQ(write_run(skipping, dice, Format::text).text, "");
}

// Two lines of a limit-free plan have the same code exactly when they read
// the same: every pair of a given name and a surname, in every form
// ("Heinemann" is listed twice), the given names of both lists under a
// mixed plan.
TEST(LineCode, IsEqualExactlyWhenLinesReadTheSame) {
  for (const Form form : {Form::listed, Form::plain, Form::german}) {
    const auto& texts = form == Form::plain    ? namedice::plain_table
                        : form == Form::german ? namedice::german_table
                                               : namedice::name_table;
    const LinePlan plan({Gender::mixed, 1, 1}, form);
    std::set<std::uint64_t> codes;
    std::set<std::string> lines;
    for (std::size_t given = 0; given < namedice::SURNAMES_START; ++given) {
      for (std::size_t surname = namedice::SURNAMES_START;
           surname < texts.size(); ++surname) {
        namedice::LineEntries line{};
        line.places[0] = static_cast<std::uint16_t>(given);
        line.places[1] = static_cast<std::uint16_t>(surname);
        line.given = 1;
        line.size = 2;
        codes.insert(namedice::line_code(line, plan));
        lines.insert(std::string(texts[given]) + ' ' +
                     std::string(texts[surname]));
      }
    }
    EXPECT_EQ(codes.size(), lines.size());
    EXPECT_EQ(namedice::count_distinct(plan), lines.size());
  }
}

// The count of a mixed shape is its male names and its female names: the
// lists share no name.
TEST(CountDistinct, CountsMixedShapesAsBothLists) {
  for (const Form form : {Form::listed, Form::plain, Form::german}) {
    for (std::int32_t given = 1; given <= 3; ++given) {
      const auto count = [&](Gender gender) {
        return namedice::count_distinct(LinePlan({gender, given, 2}, form));
      };
      EXPECT_EQ(count(Gender::mixed),
                *count(Gender::male) + *count(Gender::female))
          << given;
    }
  }
}

}  // namespace
