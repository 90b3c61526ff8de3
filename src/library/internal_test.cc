// The writer of distinct lines the program calls (library/internal.h): what
// a run that ends early leaves in the sink.

#include "library/internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "support/streams.h"

namespace {

using namedice::Dice;
using namedice::DistinctRun;
using namedice::Format;
using namedice::LinePlan;

// The first `rolled` lines of `dice`'s stream, each once, in order.
std::string distinct_of_first(Dice& dice, std::uint64_t rolled,
                              const namedice::Shape& shape) {
  std::ostringstream all;
  EXPECT_EQ(namedice::write_names(all, dice, rolled, shape), std::errc{});
  std::set<std::string> seen;
  std::string kept;
  std::istringstream lines(all.str());
  for (std::string line; std::getline(lines, line);) {
    if (seen.insert(line).second) {
      kept += line + '\n';
    }
  }
  return kept;
}

// A run whose stream comes round before it has all it wants writes the
// lines it took, over several blocks, and flushes the sink before it
// returns std::errc::result_out_of_range.
TEST(WriteDistinctLines, FlushesWhatARunTookBeforeItsStreamCameRound) {
  const namedice::Shape shape{};
  const LinePlan plan(shape, namedice::Form::listed);
  // The default shape has 27,100 names; 20,000 lines hold fewer.
  DistinctRun run(plan, 0, 27100, 20000);
  ASSERT_EQ(run.start(), std::errc{});

  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("namedice_distinct_flush_" + std::to_string(std::random_device{}()));
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // A buffer larger than all the lines, so that only a flush gets them out.
  ASSERT_EQ(std::setvbuf(file, nullptr, _IOFBF, 1 << 20), 0);
  Dice dice(3);
  EXPECT_EQ(namedice::write_distinct_lines(file, run, dice, Format::text),
            std::errc::result_out_of_range);
  std::string reached;
  if (std::FILE* reader = std::fopen(path.string().c_str(), "rb")) {
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, reader)) > 0) {
      reached.append(chunk, got);
    }
    (void)std::fclose(reader);
  }
  (void)std::fclose(file);
  std::filesystem::remove(path);

  Dice model(3);
  const std::string expected = distinct_of_first(model, 20000, shape);
  EXPECT_GT(expected.size(), 64U * 1024) << "more than a block";
  EXPECT_EQ(reached, expected);
  EXPECT_EQ(dice, model);
  EXPECT_EQ(run.found(), static_cast<std::uint64_t>(std::count(
                             expected.begin(), expected.end(), '\n')));
}

// Where the flush after such a run fails, its error is returned instead:
// the lines did not arrive.
TEST(WriteDistinctLines, AFailedFlushOutranksTheRunsError) {
  SilentFailStream silent(SilentFailStream::buffered);
  if (silent.get() == nullptr) {
    GTEST_SKIP() << "needs a stream that fails silently (glibc's fopencookie)";
  }
  const LinePlan plan(namedice::Shape{}, namedice::Form::listed);
  DistinctRun run(plan, 0, 100, 50);  // 50 lines fit the 4 KiB buffer
  ASSERT_EQ(run.start(), std::errc{});
  Dice dice(3);
  EXPECT_EQ(
      namedice::write_distinct_lines(silent.get(), run, dice, Format::text),
      std::errc::io_error);
}

}  // namespace

// A name taken apart into places and put together again is the same name,
// part for part, in every shape's counts and every form.
TEST(NamePlaces, PutTogetherAgainGiveTheSameName) {
  const namedice::Shape shapes[] = {
      {},
      {namedice::Gender::female, 3, 2},
      {namedice::Gender::mixed, 2, 2},
      {namedice::Gender::none, 1, 4},
      {namedice::Gender::male, 20, 20},  // reaches the line limit
      {namedice::Gender::male, 0, 1},    // refused: the empty name
  };
  for (const namedice::Shape& shape : shapes) {
    for (const namedice::Form form :
         {namedice::Form::listed, namedice::Form::plain,
          namedice::Form::german}) {
      Dice dice(11);
      for (int i = 0; i < 50; ++i) {
        const namedice::Name name = namedice::roll_name(dice, shape, form);
        std::uint16_t places[namedice::MAX_NAME_PARTS];
        const namedice::NamePlaces counts = namedice::name_places(name, places);
        EXPECT_EQ(counts.given, name.given().size());
        EXPECT_EQ(counts.surnames, name.surnames().size());
        EXPECT_EQ(counts.form, name.form());
        const namedice::Name again = namedice::name_of_places(counts, places);
        EXPECT_EQ(namedice::name_text(again, Format::csv),
                  namedice::name_text(name, Format::csv));
        EXPECT_EQ(again.gender(), name.gender());
        EXPECT_EQ(again.form(), name.form());
      }
    }
  }
}
