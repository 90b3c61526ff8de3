// Tests of the generator: its draws, its dice and their faces, its
// jump-ahead and its seeds.

#include "dice/dice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <vector>

#include "support/dice_states.h"

namespace {

using namedice::Dice;
using namedice::DIE_FACES;
using namedice::DRAW_RANGE;

std::vector<std::uint16_t> draws_from(Dice& dice, int count) {
  std::vector<std::uint16_t> draws;
  draws.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    draws.push_back(dice.draw());
  }
  return draws;
}

TEST(DiceDraw, FollowsTheGeneratorFromKnownStates) {
  using Draws = std::vector<std::uint16_t>;
  Dice one(1);
  EXPECT_EQ(draws_from(one, 5), (Draws{41, 18467, 6334, 26500, 19169}));
  EXPECT_EQ(one.state(), 3403800452U);
  Dice zero(0);
  EXPECT_EQ(draws_from(zero, 5), (Draws{38, 7719, 21238, 2437, 8855}));
  Dice last(0xFFFFFFFFU);
  EXPECT_EQ(draws_from(last, 5), (Draws{35, 29739, 3374, 11141, 31308}));
  EXPECT_EQ(last.state(), 2051848554U);
}

TEST(RollDie, FirstRollFromStateOnePicksTheFirstFace) {
  for (const std::uint16_t sides : {std::uint16_t{100}, std::uint16_t{272}}) {
    Dice dice(1);
    EXPECT_EQ(dice.roll(sides), 1) << "sides " << sides;
  }
}

TEST(RollDie, SmallDiceAndTheDrawsTheyUse) {
  Dice rolled(1);
  Dice drawn(1);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(rolled.roll(1), 1);
    drawn.draw();
  }
  EXPECT_EQ(rolled, drawn) << "roll(1) must use one draw a roll";

  Dice seven(7);
  EXPECT_EQ(seven.roll(0), 0);
  EXPECT_EQ(seven, Dice(7)) << "roll(0) must not draw";
}

// Every draw value, fed through the die one by one: face 1 takes draws 0 and 1
// on top of its share, the other faces differ by at most one draw.
TEST(RollDie, SpreadsEveryDrawOverTheFaces) {
  struct Case {
    std::uint16_t sides;
    int face_one, fewest, most;
  };
  for (const Case c : {Case{2, 16385, 16383, 16383}, Case{100, 329, 327, 328},
                       Case{272, 122, 120, 121}, Case{65535, 2, 0, 1}}) {
    std::map<int, int> hits;
    int previous = 1;
    for (std::uint32_t draw = 0; draw < DRAW_RANGE; ++draw) {
      Dice dice = dice_before_draw(draw);
      const int face = dice.roll(c.sides);
      ASSERT_GE(face, previous) << "sides " << c.sides << " draw " << draw;
      ASSERT_LE(face, c.sides);
      previous = face;
      ++hits[face];
    }
    EXPECT_EQ(hits[1], c.face_one) << "sides " << c.sides;
    int fewest = hits[2], most = hits[2];
    for (int face = 2; face <= c.sides; ++face) {
      fewest = std::min(fewest, hits[face]);
      most = std::max(most, hits[face]);
    }
    EXPECT_EQ(fewest, c.fewest) << "sides " << c.sides;
    EXPECT_EQ(most, c.most) << "sides " << c.sides;
  }
}

// The die of a size known at compile time looks its face up in a table; it
// must give the face of the die of that size at run time, from one draw, for
// every draw there is.
TEST(RollDie, ACompileTimeSizeRollsAsTheRunTimeOne) {
  for (std::uint32_t draw = 0; draw < DRAW_RANGE; ++draw) {
    const auto d = static_cast<std::uint16_t>(draw);
    Dice dice = dice_before_draw(draw);
    ASSERT_EQ(namedice::Roll<100>{d}.face(), dice.roll(100)) << draw;
    dice = dice_before_draw(draw);
    ASSERT_EQ(namedice::Roll<272>{d}.face(), dice.roll(272)) << draw;
    dice = dice_before_draw(draw);
    ASSERT_EQ(namedice::Roll<2>{d}.face(), dice.roll(2)) << draw;
    ASSERT_EQ(namedice::Roll<272>{d}.entry() + 1,
              namedice::Roll<272>{d}.face());
  }
}

// A Dice is a value: a copy rolls on as the original would, apart from it;
// dice compare equal exactly when they will roll the same.
TEST(Dice, IsAValueThatRollsOnItsOwn) {
  Dice first(1);
  EXPECT_EQ(first.draw(), 41);
  Dice copy = first;
  EXPECT_EQ(copy, first);
  EXPECT_EQ(copy.draw(), 18467);
  EXPECT_NE(copy, first);
  EXPECT_EQ(first.draw(), 18467) << "the copy's draw must not move the first";
  EXPECT_EQ(copy, first);
  EXPECT_EQ(Dice(copy.state()), copy);
  EXPECT_EQ(Dice(first.state()).draw(), 6334);
}

// discard(n) lands where n draws land: step by step for small n, and for
// large n through its parts, since the stream repeats after 2^32 draws.
TEST(Dice, DiscardJumpsAsFarAsThatManyDraws) {
  for (const std::uint32_t seed : {0U, 1U, 0xC0FFEEU, 0xFFFFFFFFU}) {
    Dice stepped(seed);
    for (std::uint64_t n = 0; n <= 3000; ++n) {
      Dice jumped(seed);
      jumped.discard(n);
      ASSERT_EQ(jumped, stepped) << "seed " << seed << " n " << n;
      stepped.draw();
    }
    struct Case {
      std::uint64_t first, second;
    };
    for (const Case c :
         {Case{1'000'000, 2'345'678}, Case{1ULL << 31, 12345},
          Case{0xFFFF'FFFFULL, 2}, Case{1ULL << 40, 7}, Case{~0ULL, 1}}) {
      Dice together(seed);
      together.discard(c.first + c.second);  // wraps around 2^64 in the last
      Dice apart(seed);
      apart.discard(c.first);
      apart.discard(c.second);
      EXPECT_EQ(together, apart) << c.first << " + " << c.second;
    }
    Dice whole(seed);
    whole.discard(1ULL << 32);
    EXPECT_EQ(whole, Dice(seed)) << "the stream repeats after 2^32 draws";
    Dice one_less(seed);
    one_less.discard((1ULL << 32) - 1);
    one_less.draw();
    EXPECT_EQ(one_less, Dice(seed));
  }
  static_assert([] {
    Dice dice(1);
    dice.discard(5);
    return dice.state() == 3403800452U;
  }());
}

TEST(Seed, KeepsTheLow32BitsOfAnyClock) {
  using namedice::seed_from_time;
  EXPECT_EQ(seed_from_time(0), 0U);
  EXPECT_EQ(seed_from_time(1'765'000'000), 1'765'000'000U);
  EXPECT_EQ(seed_from_time(-1), 0xFFFFFFFFU);  // one second before 1970
  if constexpr (sizeof(std::time_t) > 4) {
    const auto after_2106 = static_cast<std::time_t>(0x1'0000'0005LL);
    EXPECT_EQ(seed_from_time(after_2106), 5U);
    EXPECT_EQ(seed_from_time(-0x1'0000'0000LL - 2), 0xFFFFFFFEU);
  }
}

TEST(Seed, SeedDiceReadsTheClock) {
  const std::time_t before = std::time(nullptr);
  const Dice dice = namedice::seed_dice();
  const std::time_t after = std::time(nullptr);
  EXPECT_GE(dice.state(), namedice::seed_from_time(before));
  EXPECT_LE(dice.state(), namedice::seed_from_time(after));
}

}  // namespace
