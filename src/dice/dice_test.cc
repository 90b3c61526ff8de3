#include "dice/dice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <vector>

#include "dice/dice_test_support.h"

namespace {

std::vector<std::uint16_t> draws_from(std::uint32_t state, int count) {
  seed_dice(state);
  std::vector<std::uint16_t> draws;
  draws.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    draws.push_back(dice_draw());
  }
  return draws;
}

TEST(DiceDraw, FollowsTheGeneratorFromKnownStates) {
  using Draws = std::vector<std::uint16_t>;
  EXPECT_EQ(draws_from(1, 5), (Draws{41, 18467, 6334, 26500, 19169}));
  EXPECT_EQ(dice_state, 3403800452U);
  EXPECT_EQ(draws_from(0, 5), (Draws{38, 7719, 21238, 2437, 8855}));
  EXPECT_EQ(draws_from(0xFFFFFFFFU, 5), (Draws{35, 29739, 3374, 11141, 31308}));
  EXPECT_EQ(dice_state, 2051848554U);
}

TEST(RollDie, FirstRollFromStateOnePicksTheFirstFace) {
  for (const std::uint16_t sides : {std::uint16_t{100}, std::uint16_t{272}}) {
    seed_dice(1);
    EXPECT_EQ(roll_die(sides), 1) << "sides " << sides;
  }
}

TEST(RollDie, SmallDiceAndTheDrawsTheyUse) {
  seed_dice(1);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(roll_die(1), 1);
  }
  const std::uint32_t after_1000 = dice_state;
  seed_dice(1);
  for (int i = 0; i < 1000; ++i) {
    dice_draw();
  }
  EXPECT_EQ(dice_state, after_1000) << "roll_die(1) must use one draw a roll";

  seed_dice(7);
  EXPECT_EQ(roll_die(0), 0);
  EXPECT_EQ(dice_state, 7U) << "roll_die(0) must not draw";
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
      seed_dice(state_before_draw(draw));
      const int face = roll_die(c.sides);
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
    const std::uint32_t state = state_before_draw(draw);
    seed_dice(state);
    const std::uint16_t hundred = roll_die(100);
    const std::uint32_t after = dice_state;
    seed_dice(state);
    ASSERT_EQ(roll_die<100>(), hundred) << "draw " << draw;
    ASSERT_EQ(dice_state, after) << "draw " << draw;
    seed_dice(state);
    const std::uint16_t surnames = roll_die(272);
    seed_dice(state);
    ASSERT_EQ(roll_die<272>(), surnames) << "draw " << draw;
    ASSERT_EQ(dice_state, after) << "draw " << draw;
  }
}

// A Dice works on a copy of the state and leaves it where its rolls ended.
TEST(Dice, GoesOnWhereTheStateStandsAndLeavesItWhereItEnds) {
  seed_dice(1);
  {
    Dice dice;
    EXPECT_EQ(dice.draw(), 41);
    EXPECT_EQ(dice.roll(100), die_face(100, 18467));
    EXPECT_EQ(dice.roll<272>(), die_face(272, 6334));
  }
  EXPECT_EQ(dice_draw(), 26500);
}

TEST(Seed, KeepsTheLow32BitsOfAnyClock) {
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
  seed_dice();
  const std::time_t after = std::time(nullptr);
  EXPECT_GE(dice_state, seed_from_time(before));
  EXPECT_LE(dice_state, seed_from_time(after));
}

}  // namespace
