// Tests of the stream of a shape's lines: its period, skips and cycles.

#include "names/line_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using namedice::Dice;
using namedice::Form;
using namedice::Gender;
using namedice::LinePlan;
using namedice::Shape;

// Shapes whose lines reach the limit and shapes whose lines cannot, of
// every gender.
const Shape SHAPES[] = {
    {Gender::male, 20, 1},   {Gender::female, 5, 9}, {Gender::mixed, 7, 7},
    {Gender::none, 1, 30},   {Gender::male, 2, 2},   {Gender::mixed, 1, 1},
    {Gender::female, 1, 12}, {Gender::none, 0, 8},
};

TEST(StepLine, TakesTheDrawsOfTheRolledLine) {
  for (const Shape& shape : SHAPES) {
    const LinePlan plan(shape, Form::listed);
    for (const std::uint32_t seed : {0U, 1U, 4294967295U}) {
      Dice rolled(seed);
      Dice stepped(seed);
      namedice::LineEntries line;
      for (int i = 0; i < 3000; ++i) {
        namedice::roll_entries(rolled, plan, line);
        namedice::step_line(stepped, plan);
        ASSERT_EQ(stepped, rolled) << "seed " << seed << ", line " << i;
      }
    }
  }
}

TEST(StreamPeriod, IsTheDrawPeriodOverTheFactorsTwoOfALinesDraws) {
  struct Case {
    Shape shape;
    std::optional<std::uint64_t> period;
  };
  constexpr std::uint64_t P = namedice::DRAW_PERIOD;  // 2^31
  for (const Case& c : {
           Case{{}, P / 2},                      // 2 draws
           Case{{Gender::mixed, 1, 1}, P},       // 3
           Case{{Gender::male, 2, 2}, P / 4},    // 4
           Case{{Gender::female, 3, 3}, P / 2},  // 6
           Case{{Gender::none, 1, 8}, P / 8},    // 8
           Case{{Gender::mixed, 2, 5}, P / 8},   // 8
           Case{{Gender::male, 0, 3}, 1},        // refused: no draws
           Case{{Gender::male, 20, 1}, std::nullopt},
           Case{{Gender::female, 5, 9}, std::nullopt},
       }) {
    const LinePlan plan(c.shape, Form::listed);
    EXPECT_EQ(namedice::stream_period(plan), c.period)
        << plan.given_count << " " << plan.surname_count;
  }
}

// The stream of every seed comes back to its first line's place after a
// period, and not after half of one.
TEST(StreamPeriod, BringsEverySeedBackToWhereItStarted) {
  for (const Shape& shape : SHAPES) {
    const LinePlan plan(shape, Form::listed);
    const std::optional<std::uint64_t> period = namedice::stream_period(plan);
    if (!period) {
      continue;
    }
    for (const std::uint32_t seed : {0U, 1U, 77777U, 4294967295U}) {
      Dice once(seed);
      namedice::skip_lines(once, *period, plan);
      EXPECT_EQ(namedice::stream_place(once.state()),
                namedice::stream_place(seed));
      if (*period > 1) {
        Dice half(seed);
        namedice::skip_lines(half, *period / 2, plan);
        EXPECT_NE(namedice::stream_place(half.state()),
                  namedice::stream_place(seed));
      }
      char first[namedice::LINE_ROOM];
      char again[namedice::LINE_ROOM];
      Dice from_start(seed);
      const std::size_t size = namedice::compose_line(first, from_start, plan,
                                                      namedice::Format::text);
      ASSERT_EQ(
          namedice::compose_line(again, once, plan, namedice::Format::text),
          size);
      EXPECT_EQ(std::string_view(first, size), std::string_view(again, size));
    }
  }
}

// The same generator on 20 bits, drawing bits 4 to 18 as the real one draws
// bits 16 to 30: small enough to find each period by trying every length.
TEST(StreamPeriod, MatchesEveryLengthTriedOnASmallerGenerator) {
  constexpr unsigned BITS = 20;
  constexpr std::uint32_t STATES = 1U << BITS;
  std::vector<std::uint16_t> draws(STATES);  // one whole cycle of states
  std::uint32_t state = 12345;
  for (std::uint16_t& draw : draws) {
    state = (state * Dice::MULTIPLIER + Dice::INCREMENT) & (STATES - 1);
    draw = static_cast<std::uint16_t>((state >> (BITS - 16)) & 0x7FFF);
  }
  // The shortest shift after which a sequence of `size`-draw lines repeats,
  // tried line by line over a whole cycle of states.
  const auto shortest_period = [&](std::uint64_t size) {
    const auto draw_at = [&](std::uint64_t i) { return draws[i % STATES]; };
    for (std::uint64_t lines = 1;; ++lines) {
      bool repeats = true;
      for (std::uint64_t i = 0; i < STATES && repeats; ++i) {
        repeats = draw_at(i) == draw_at(i + lines * size);
      }
      if (repeats) {
        return lines;
      }
    }
  };
  const std::uint64_t draw_period = shortest_period(1);
  EXPECT_EQ(draw_period, STATES / 2);
  for (std::uint64_t size = 1; size <= 12; ++size) {
    EXPECT_EQ(shortest_period(size), namedice::lines_period(size, draw_period))
        << size << " draws a line";
  }
}

TEST(StreamCycle, FindsTheCycleAndWhetherItFlipsTheTopBit) {
  // A tail of three lines, then a cycle of 1000 places, two of them kept
  // (bits 15 to 30 clear), the second time round with the top bit flipped.
  std::vector<std::uint32_t> places = {0x12345678U, 0x23456789U, 0x3456789AU};
  for (std::uint32_t i = 0; i < 1000; ++i) {
    places.push_back(i == 10    ? 0x0000002AU
                     : i == 500 ? 0x00007FFFU
                                : 0x10000000U + i * 0x9E37U);
  }
  for (const std::uint32_t flip : {0U, 0x80000000U}) {
    namedice::StreamCycle cycle;
    std::uint64_t line = 0;
    namedice::CycleFound found;
    for (int round = 0; round < 2 && found.lines == 0; ++round) {
      for (std::size_t i = 0; i < places.size() && found.lines == 0; ++i) {
        if (round == 1 && i < 3) {
          continue;  // the tail is not passed again
        }
        found = cycle.see(places[i] ^ (round == 1 ? flip : 0U), line++);
      }
    }
    EXPECT_EQ(found.lines, 1000U);
    EXPECT_EQ(found.flip, flip);
    EXPECT_EQ(line, 3 + 1000 + 11U) << "found at the first kept place again";
  }
}

TEST(SkipLines, LandsWhereSteppingEachLineDoes) {
  // Short skips, and one past the length from which the cycle is looked
  // for (the cycles of these shapes are far longer).
  for (const Shape& shape : SHAPES) {
    const LinePlan plan(shape, Form::listed);
    for (const std::uint64_t count :
         {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{999},
          std::uint64_t{3} << 20U}) {
      Dice skipped(7);
      namedice::skip_lines(skipped, count, plan);
      Dice stepped(7);
      for (std::uint64_t i = 0; i < count && !plan.refused; ++i) {
        namedice::step_line(stepped, plan);
      }
      EXPECT_EQ(skipped, stepped) << count;
      // The same skip a part at a time, as a caller that looks for an
      // interrupt between parts takes it.
      Dice in_parts(7);
      namedice::LineSkip skip(count, plan);
      std::uint64_t parts = 0;
      while (!skip.advance(in_parts, 100000)) {
        ++parts;
      }
      EXPECT_EQ(in_parts, stepped) << count;
      EXPECT_EQ(parts, plan.limit_free || plan.refused ? 0 : count / 100000)
          << count;
    }
  }
}

}  // namespace
