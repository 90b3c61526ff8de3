// Tests of the lists and the lines: the entries, the limit, the run loop
// in every format and form against the model, and the room a line takes.

#include "names/names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "dice/dice.h"
#include "names/german_names.h"
#include "names/name_table.h"
#include "names/plain_names.h"
#include "names/slots.h"
#include "support/dice_states.h"
#include "support/name_model.h"

namespace {

using namedice::Dice;
using namedice::Form;
using namedice::Format;
using namedice::Gender;
using namedice::Shape;
using namedice::Style;

constexpr std::int32_t MAX_COUNT = std::numeric_limits<std::int32_t>::max();

// One text line of the shape a -g letter, -f and -s ask for, as the program
// prints it, without its newline.
std::string compose_from(Dice& dice, char gender, std::int32_t given_count,
                         std::int32_t surname_count) {
  std::array<char, namedice::LINE_ROOM> line;
  const std::size_t length = namedice::compose_line(
      line.data(), dice,
      namedice::LinePlan(
          {namedice::gender_of_letter(gender), given_count, surname_count},
          Form::listed),
      Format::text);
  return std::string(line.data(), length - 1);
}

std::string compose_from(std::uint32_t seed, char gender,
                         std::int32_t given_count, std::int32_t surname_count) {
  Dice dice(seed);
  return compose_from(dice, gender, given_count, surname_count);
}

// What the model says that line is.
std::string model_compose(std::uint32_t seed, char gender,
                          std::int32_t given_count,
                          std::int32_t surname_count) {
  Dice dice(seed);
  return model_styled_line(
      model_parts(dice, {namedice::gender_of_letter(gender), given_count,
                         surname_count}),
      {}, false);
}

// The text compose_lines() writes for `count` lines, block after block.
std::string composed_lines(Dice& dice, std::uint64_t count, const Shape& shape,
                           const Style& style = {}) {
  const auto block = std::make_unique<namedice::LineBlock>();
  const namedice::LinePlan plan(shape, style.form);
  std::string text;
  while (count > 0) {
    block->used = 0;
    namedice::compose_lines(*block, count, dice, plan, style.format);
    EXPECT_GT(block->used, 0U);
    text += block->text();
  }
  return text;
}

TEST(NameTable, HoldsTheListsByteForByte) {
  using namedice::name_table;
  EXPECT_EQ(namedice::male_given_names.size(), 100U);
  EXPECT_EQ(namedice::female_given_names.size(), 100U);
  EXPECT_EQ(namedice::surnames.size(), 272U);

  // FNV-1a over every entry and a newline, in table order: any changed,
  // moved, added or dropped byte shows here.
  std::uint64_t hash = 0xcbf29ce484222325U;
  for (std::string_view entry : name_table) {
    for (char c : std::string(entry) + '\n') {
      hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3U;
    }
    EXPECT_GE(entry.size(), 3U) << entry;
    EXPECT_LE(entry.size(), 28U) << entry;
    for (char c : entry) {
      EXPECT_TRUE(c >= ' ' && c <= '~') << entry;
    }
  }
  EXPECT_EQ(hash, 0x9f42fd1b3614e075U);
}

TEST(NameTable, EntriesAtTheirPositions) {
  using namedice::female_given_names;
  using namedice::male_given_names;
  using namedice::surnames;
  struct Case {
    std::span<const std::string_view> list;
    std::size_t position;  // counted from 1
    std::string_view entry;
  };
  for (const Case& c : {
           Case{male_given_names, 1, "Adam"},
           Case{male_given_names, 39, "Gunthar(er)/Gustaf(av)(avus)"},
           Case{male_given_names, 81, "Reinhard(t), Reinhold(wald)"},
           Case{male_given_names, 100, "Wolmar"},
           Case{female_given_names, 1, "Agnes/Agnetha"},
           Case{female_given_names, 20, "Charlotte/Carolotta(a)"},
           Case{female_given_names, 33, "Eva"},
           Case{female_given_names, 100, "Withemina/Mina"},
           Case{surnames, 1, "Adamski"},
           Case{surnames, 47, "B|cker"},
           Case{surnames, 115, "Heinemann"},
           Case{surnames, 116, "Heinemann"},
           Case{surnames, 155, "K|fer"},
           Case{surnames, 253, "von Winterstein"},
           Case{surnames, 272, "Zimmermann"},
       }) {
    EXPECT_EQ(c.list[c.position - 1], c.entry) << "position " << c.position;
  }
  EXPECT_EQ(namedice::LONGEST_NAME, 28U);
}

TEST(ComposeLine, KnownLinesFromStateOne) {
  struct Case {
    char gender;
    std::int32_t given_count, surname_count;
    std::string line;
  };
  for (const Case& c : {
           Case{'M', 1, 1, "Adam Kruger "},
           Case{'m', 1, 1, "Adam Kruger "},
           Case{'f', 2, 2, "Agnes/Agnetha Karelia Cloos Steinhoff "},
           Case{'F', 2, 2, "Agnes/Agnetha Karelia Cloos Steinhoff "},
           Case{'x', 1, 3, "Adamski Kruger Cloos "},
           Case{'\0', 5, 1, "Adamski "},
       }) {
    EXPECT_EQ(compose_from(1, c.gender, c.given_count, c.surname_count), c.line)
        << c.gender << ' ' << c.given_count << ' ' << c.surname_count;
  }
}

// Every draw value, as the first and as the second roll of a line.
TEST(ComposeLine, PicksTheEntryOfTheRollForEveryDraw) {
  using namedice::DRAW_RANGE;
  for (std::uint32_t draw = 0; draw < DRAW_RANGE; ++draw) {
    Dice dice = dice_before_draw(draw);
    const std::string surname(namedice::surnames[dice.roll(272) - 1U]);
    dice = dice_before_draw(draw);
    const std::string given(namedice::male_given_names[dice.roll(100) - 1U]);
    const std::string line =
        given + ' ' + std::string(namedice::surnames[dice.roll(272) - 1U]) +
        ' ';
    Dice composing = dice_before_draw(draw);
    ASSERT_EQ(compose_from(composing, 'x', 1, 1), surname + ' ') << draw;
    composing = dice_before_draw(draw);
    ASSERT_EQ(compose_from(composing, 'M', 1, 1), line) << draw;
    ASSERT_EQ(composing, dice) << draw;
  }
}

TEST(ComposeLine, CountsBelowOneGiveAnEmptyLineAndRollNothing) {
  constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  struct Case {
    char gender;
    std::int32_t given_count, surname_count;
  };
  for (const Case& c :
       {Case{'M', 0, 1}, Case{'M', 1, 0}, Case{'f', -1, 3}, Case{'f', 3, -1},
        Case{'x', 0, 1}, Case{'M', lowest, lowest}}) {
    Dice dice(99);
    EXPECT_EQ(compose_from(dice, c.gender, c.given_count, c.surname_count), "")
        << c.given_count << ' ' << c.surname_count;
    EXPECT_EQ(dice, Dice(99)) << c.given_count << ' ' << c.surname_count;
  }
}

TEST(ComposeLine, MatchesThePlainRulesForManySettings) {
  struct Case {
    char gender;
    std::int32_t given_count, surname_count;
  };
  for (const Case& c : {Case{'M', 1, 1}, Case{'F', 3, 2}, Case{'g', 1, 4},
                        Case{'m', 7, 30}, Case{'f', 30, 7}}) {
    for (std::uint32_t seed = 0; seed < 2000; ++seed) {
      ASSERT_EQ(compose_from(seed, c.gender, c.given_count, c.surname_count),
                model_compose(seed, c.gender, c.given_count, c.surname_count))
          << c.gender << ' ' << c.given_count << ' ' << c.surname_count
          << " seed " << seed;
    }
  }
}

// The limit is tested after each append, so the part that crosses it stays,
// and a line can grow to the limit plus the longest entry and its space.
TEST(ComposeLine, StopsAtTheLimitWithThePartThatCrossedIt) {
  struct Case {
    char gender;
    std::int32_t given_count, surname_count;
    std::size_t reach;  // the limit, the list's longest entry and a space
  };
  for (const Case& c :
       {Case{'M', 1000, 1, 265}, Case{'f', 1000, 1000, 259},
        Case{'x', 1, 1000, 252}, Case{'m', MAX_COUNT, MAX_COUNT, 265}}) {
    std::size_t longest = 0;
    for (std::uint32_t seed = 0; seed < 20000; ++seed) {
      const std::string line =
          compose_from(seed, c.gender, c.given_count, c.surname_count);
      ASSERT_EQ(line,
                model_compose(seed, c.gender, c.given_count, c.surname_count));
      ASSERT_GT(line.size(), namedice::NAME_LINE_LIMIT);
      longest = std::max(longest, line.size());
    }
    EXPECT_LE(longest, c.reach) << c.gender;
    EXPECT_GT(longest, c.reach - 8) << c.gender;
  }

  // Given names alone fill the line: no surname follows.
  Dice dice(1);
  std::string given;
  while (given.size() <= namedice::NAME_LINE_LIMIT) {
    given += namedice::male_given_names[dice.roll(100) - 1U];
    given += ' ';
  }
  EXPECT_EQ(compose_from(1, 'M', 1000, 5), given);
}

TEST(ComposeLine, ReachesTheLargestPossibleLine) {
  static_assert(namedice::NAME_LINE_MAX == 236 + 28 + 1);
  bool reached = false;
  for (std::uint32_t seed = 0; seed < 200000 && !reached; ++seed) {
    reached =
        compose_from(seed, 'M', 1000, 1).size() == namedice::NAME_LINE_MAX;
  }
  EXPECT_TRUE(reached);
}

// A shape is limit-free, and its lines are written without the limit test,
// exactly when its counts times the longest entry of each list, each with a
// space, stay within the limit: worked out here from the lists themselves,
// for every gender around the boundary.
TEST(LinePlan, IsLimitFreeExactlyWhenTheLongestLineFits) {
  const auto longest = [](std::span<const std::string_view> list) {
    const auto shorter = [](std::string_view a, std::string_view b) {
      return a.size() < b.size();
    };
    return std::max_element(list.begin(), list.end(), shorter)->size() + 1;
  };
  struct Case {
    Gender gender;
    std::size_t given_longest;
  };
  for (const Case c :
       {Case{Gender::male, longest(namedice::male_given_names)},
        Case{Gender::female, longest(namedice::female_given_names)},
        Case{Gender::none, 0}}) {
    for (std::int32_t first = 1; first <= 12; ++first) {
      for (std::int32_t sur = 1; sur <= 16; ++sur) {
        const namedice::LinePlan plan({c.gender, first, sur}, Form::listed);
        const std::size_t reach =
            static_cast<std::size_t>(first) * c.given_longest +
            static_cast<std::size_t>(sur) * longest(namedice::surnames);
        EXPECT_EQ(plan.limit_free, reach <= namedice::NAME_LINE_LIMIT)
            << static_cast<int>(c.gender) << " -f" << first << " -s" << sur;
      }
    }
  }
}

// compose_lines() takes faster paths for shapes whose lines cannot reach the
// limit; every shape around that boundary, for each gender, must give line
// for line what one line at a time gives, from the same rolls.
TEST(ComposeLines, WritesWhatOneLineAtATimeWrites) {
  constexpr std::uint64_t LINES = 40;
  for (const char gender : {'M', 'f', 'x'}) {
    for (std::int32_t first = 0; first <= 12; ++first) {
      for (std::int32_t sur = 0; sur <= 20; ++sur) {
        for (const std::uint32_t seed : {1U, 0xC0FFEEU, 4294967295U}) {
          Dice general(seed);
          std::string expected;
          for (std::uint64_t i = 0; i < LINES; ++i) {
            expected += compose_from(general, gender, first, sur) + '\n';
          }
          Dice fast(seed);
          ASSERT_EQ(
              composed_lines(fast, LINES,
                             {namedice::gender_of_letter(gender), first, sur}),
              expected)
              << gender << " -f" << first << " -s" << sur << " seed " << seed;
          ASSERT_EQ(fast, general);
        }
      }
    }
  }
}

// Every style shows the parts the rules pick, as the model writes them,
// limit-reaching and refused shapes included; and every jsonl line is JSON
// holding exactly those parts.
TEST(ComposeLines, EveryStyleWritesTheModelsLines) {
  constexpr std::uint64_t LINES = 3;
  struct Counts {
    std::int32_t given_count, surname_count;
  };
  for (const Gender gender : {Gender::male, Gender::female, Gender::none}) {
    for (const Counts s :
         {Counts{1, 1}, Counts{3, 3}, Counts{0, 2}, Counts{2, 0}, Counts{8, 2},
          Counts{12, 20}, Counts{1000, 1}, Counts{1, 1000}}) {
      const Shape shape{gender, s.given_count, s.surname_count};
      for (const Format format :
           {Format::text, Format::tsv, Format::csv, Format::jsonl}) {
        for (const Form form : {Form::listed, Form::plain, Form::german}) {
          for (std::uint32_t seed = 0; seed < 50; ++seed) {
            Dice model_dice(seed);
            Dice dice(seed);
            ASSERT_EQ(composed_lines(dice, LINES, shape, {format, form}),
                      model_names(model_dice, LINES, shape, {format, form}))
                << static_cast<int>(gender) << " -f" << s.given_count << " -s"
                << s.surname_count << " format " << static_cast<int>(format)
                << " form " << static_cast<int>(form) << " seed " << seed;
            ASSERT_EQ(dice, model_dice);
          }
        }
      }
      // The parser refuses text that is not UTF-8.
      for (const Form form : {Form::listed, Form::german}) {
        const auto texts = [form](const std::vector<std::string_view>& list) {
          std::vector<std::string_view> shown;
          shown.reserve(list.size());
          for (std::string_view entry : list) {
            shown.push_back(model_text(entry, form));
          }
          return shown;
        };
        Dice dice(7);
        Dice model_dice(7);
        const std::string jsonl =
            composed_lines(dice, 20, shape, {Format::jsonl, form});
        std::size_t start = 0;
        for (std::size_t end = jsonl.find('\n'); end != std::string::npos;
             end = jsonl.find('\n', (start = end + 1))) {
          const auto line =
              nlohmann::json::parse(jsonl.substr(start, end - start));
          const ModelParts parts = model_parts(model_dice, shape);
          EXPECT_EQ(line.size(), 2U);
          EXPECT_EQ(line.at("given").get<std::vector<std::string_view>>(),
                    texts(parts.given));
          EXPECT_EQ(line.at("surnames").get<std::vector<std::string_view>>(),
                    texts(parts.surnames));
        }
      }
    }
  }
}

// The given name with a comma makes its CSV field quoted, whole; its plain
// form needs no quotes.
TEST(ComposeLines, QuotesTheCsvFieldThatHoldsAComma) {
  constexpr std::string_view comma_entry = "Reinhard(t), Reinhold(wald)";
  std::uint32_t seed = 0;
  while (compose_from(seed, 'M', 1, 1).rfind(comma_entry, 0) != 0) {
    ++seed;
  }
  const auto first_line = [seed](std::int32_t given_count, Form form) {
    Dice dice(seed);
    const std::string text = composed_lines(
        dice, 1, {Gender::male, given_count, 1}, {Format::csv, form});
    return text.substr(0, text.size() - 1);
  };
  Dice dice(seed);
  const ModelParts one = model_parts(dice, {Gender::male, 1, 1});
  ASSERT_EQ(one.given.at(0), comma_entry);
  const std::string surname(one.surnames.at(0));
  EXPECT_EQ(first_line(1, Form::listed),
            "\"Reinhard(t), Reinhold(wald)\"," + surname);
  EXPECT_EQ(first_line(1, Form::plain), "Reinhard," + surname);
  dice = Dice(seed);
  const ModelParts two = model_parts(dice, {Gender::male, 2, 1});
  const std::string second(two.given.at(1));
  const std::string third(two.surnames.at(0));
  EXPECT_EQ(first_line(2, Form::listed),
            "\"Reinhard(t), Reinhold(wald) " + second + "\"," + third);
  EXPECT_EQ(first_line(2, Form::plain),
            "Reinhard " + std::string(model_plain(second)) + ',' + third);
}

// A block with a canary right behind it, on the heap: a write past the
// block's own bytes shows in the canary, with or without a sanitizer.
struct GuardedBlock {
  namedice::LineBlock block;
  std::array<char, 64> canary;

  GuardedBlock() { canary.fill('#'); }
  bool canary_whole() const {
    return std::all_of(canary.begin(), canary.end(),
                       [](char c) { return c == '#'; });
  }
};

// compose_lines() starts a line only where the longest line of the plan
// still fits before the block's CAPACITY, and no copy of a slot reaches past
// the block's own bytes: a canary right behind the block stays whole.
TEST(ComposeLines, FillsTheBlockUpToItsEndAndNoFurther) {
  const auto guarded = std::make_unique<GuardedBlock>();
  for (const Style style :
       {Style{}, Style{Format::jsonl, Form::listed},
        Style{Format::csv, Form::plain}, Style{Format::text, Form::german}}) {
    for (const Shape shape :
         {Shape{Gender::male, 1, 1}, Shape{Gender::male, 100, 1},
          Shape{Gender::none, 3, 0}, Shape{Gender::none, 1, 1000},
          Shape{Gender::female, 9, 1}}) {
      const namedice::LinePlan plan(shape, style.form);
      const std::size_t room = namedice::longest_line(plan, style.format);
      for (const std::size_t left : {room - 1, room, room + 1, 3 * room}) {
        for (std::uint32_t seed = 0; seed < 20; ++seed) {
          namedice::LineBlock& block = guarded->block;
          block.used = namedice::LineBlock::CAPACITY - left;
          std::uint64_t lines = 1000;
          Dice dice(seed);
          namedice::compose_lines(block, lines, dice, plan, style.format);
          ASSERT_TRUE(guarded->canary_whole());
          ASSERT_LE(block.used, namedice::LineBlock::CAPACITY);
          const std::string_view written =
              block.text().substr(namedice::LineBlock::CAPACITY - left);
          ASSERT_EQ(1000 - lines, static_cast<std::uint64_t>(std::count(
                                      written.begin(), written.end(), '\n')));
          if (left < room) {
            ASSERT_EQ(lines, 1000U) << "a line may not start in less room";
          } else {
            ASSERT_GE(1000 - lines, left / room);
            ASSERT_EQ(written.back(), '\n');
            // The lines are those a roomy block gets from the same rolls.
            Dice again(seed);
            const std::string expected =
                composed_lines(again, 1000 - lines, shape, style);
            ASSERT_EQ(written, expected);
          }
        }
      }
    }
  }
}

// The texts of the entries in `form`, by place in name_table.
const std::array<std::string_view, namedice::name_table.size()>& texts_in(
    Form form) {
  return form == Form::plain    ? namedice::plain_table
         : form == Form::german ? namedice::german_table
                                : namedice::name_table;
}

// The longest text line of a list's entries alone, in `form`, found by
// trying every length: each part costs its listed length and a space
// against the limit, the line takes parts while it is within the limit,
// and the part that crosses it stays. Newline included.
std::size_t longest_text_line(std::size_t start, std::size_t size, Form form) {
  constexpr std::size_t LIMIT = namedice::NAME_LINE_LIMIT;
  constexpr std::size_t NONE = 0;  // no run of parts has that listed length
  const auto listed = [](std::size_t i) {
    return namedice::name_table[i].size() + 1;
  };
  const auto written = [form](std::size_t i) {
    return texts_in(form)[i].size() + 1;
  };
  // most[c]: the most bytes written by a run of parts whose listed length
  // is exactly c, plus 1 (0 where there is no such run).
  std::array<std::size_t, LIMIT + 1> most{};
  most[0] = 1;
  for (std::size_t c = 1; c <= LIMIT; ++c) {
    for (std::size_t i = start; i < start + size; ++i) {
      if (listed(i) <= c && most[c - listed(i)] != NONE) {
        most[c] = std::max(most[c], most[c - listed(i)] + written(i));
      }
    }
  }
  std::size_t longest = 0;
  for (std::size_t c = 0; c <= LIMIT; ++c) {
    for (std::size_t i = start; i < start + size; ++i) {
      if (most[c] != NONE && c + listed(i) > LIMIT) {
        longest = std::max(longest, most[c] - 1 + written(i));
      }
    }
  }
  return longest + 1;
}

// The room compose_lines() keeps for a line of a plan that can reach the
// limit holds the longest such line in every form, parts written longer
// than listed ("B|cker" is "Buecker") included.
TEST(LongestLine, HoldsTheLongestLineOfEveryForm) {
  struct Case {
    Shape shape;  // every part from one list
    std::size_t start, size;
  };
  for (const Case& c : {
           Case{{Gender::male, 1000, 1}, 0, 100},
           Case{{Gender::female, 1000, 1}, 100, 100},
           Case{{Gender::none, 1, 1000}, 200, 272},
       }) {
    for (const Form form : {Form::listed, Form::plain, Form::german}) {
      const namedice::LinePlan plan(c.shape, form);
      ASSERT_FALSE(plan.limit_free);
      const std::size_t longest = longest_text_line(c.start, c.size, form);
      EXPECT_GE(namedice::longest_line(plan, Format::text), longest)
          << c.start << " form " << static_cast<int>(form);
      if (form == Form::listed && c.start == 0) {
        EXPECT_EQ(longest, namedice::NAME_LINE_MAX + 1);
      }
    }
  }
}

// The room kept for a line of a limit-free plan holds the line of the
// longest entries of its lists, in every form and format: the room of the
// plan's own gender, not the other's.
TEST(LongestLine, HoldsTheLongestLineOfEveryLimitFreeShape) {
  // The entry of `size` entries from `start` whose line is longest.
  const auto longest_of = [](std::size_t start, std::size_t size, Format format,
                             Form form) {
    std::size_t longest = start;
    const auto written = [&](std::size_t i) {
      ModelParts parts;
      parts.surnames.push_back(namedice::name_table[i]);
      return model_styled_line(parts, {format, form}, false).size();
    };
    for (std::size_t i = start; i < start + size; ++i) {
      longest = written(i) > written(longest) ? i : longest;
    }
    return namedice::name_table[longest];
  };
  for (const Gender gender :
       {Gender::male, Gender::female, Gender::mixed, Gender::none}) {
    for (const auto& [given, surnames] : {std::pair{1, 1}, std::pair{2, 3},
                                          std::pair{7, 1}, std::pair{1, 14}}) {
      const Shape shape{gender, given, surnames};
      for (const Format format :
           {Format::text, Format::tsv, Format::csv, Format::jsonl}) {
        for (const Form form : {Form::listed, Form::plain, Form::german}) {
          const namedice::LinePlan plan(shape, form);
          if (!plan.limit_free) {
            continue;
          }
          // Each gender the plan's lines can have.
          std::vector<std::size_t> starts;
          if (gender == Gender::male || gender == Gender::mixed) {
            starts.push_back(namedice::MALE_START);
          }
          if (gender == Gender::female || gender == Gender::mixed) {
            starts.push_back(namedice::FEMALE_START);
          }
          if (gender == Gender::none) {
            starts.push_back(0);  // no given names
          }
          for (const std::size_t start : starts) {
            ModelParts parts;
            if (gender != Gender::none) {
              parts.given.assign(static_cast<std::size_t>(given),
                                 longest_of(start, 100, format, form));
            }
            parts.surnames.assign(
                static_cast<std::size_t>(surnames),
                longest_of(namedice::SURNAMES_START, 272, format, form));
            EXPECT_GE(
                namedice::longest_line(plan, format),
                model_styled_line(parts, {format, form}, false).size() + 1)
                << static_cast<int>(gender) << " -f" << given << " -s"
                << surnames << " format " << static_cast<int>(format)
                << " form " << static_cast<int>(form) << " list " << start;
          }
        }
      }
    }
  }
}

// Dice whose next rolls are `faces` of dice of `sides`, found by trying
// streams until one rolls them.
Dice dice_rolling(
    std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> rolls) {
  for (std::uint64_t key = 0;; ++key) {
    const Dice start = Dice::for_stream(key);
    Dice dice = start;
    bool all = true;
    for (const auto& [sides, face] : rolls) {
      all = all && dice.roll(sides) == face;
    }
    if (all) {
      return start;
    }
  }
}

// The longest line of each one-gender default shape, and of a mixed one,
// composed with just the room kept for it at the end of a block: it ends at
// or before CAPACITY, and its last slot's scratch stays in the block's
// slack, before the canary.
TEST(ComposeLines, FitsTheLongestLineInTheRoomKeptForIt) {
  const auto guarded = std::make_unique<GuardedBlock>();
  // The longest entries as listed: "Gunthar(er)/Gustaf(av)(avus)",
  // "Charlotte/Carolotta(a)", "von Winterstein".
  constexpr std::uint16_t male = 39, female = 20, surname = 253;
  ASSERT_EQ(namedice::male_given_names[male - 1].size(), 28U);
  ASSERT_EQ(namedice::female_given_names[female - 1].size(), 22U);
  ASSERT_EQ(namedice::surnames[surname - 1].size(), 15U);
  struct Case {
    Gender gender;
    Dice dice;
    std::size_t line;  // its length, newline included
  };
  for (const Case& c : {
           Case{Gender::male, dice_rolling({{100, male}, {272, surname}}), 46},
           Case{Gender::female, dice_rolling({{100, female}, {272, surname}}),
                40},
           Case{Gender::mixed,
                dice_rolling({{2, 1}, {100, male}, {272, surname}}), 46},
       }) {
    const namedice::LinePlan plan({c.gender, 1, 1}, Form::listed);
    const std::size_t room = namedice::longest_line(plan, Format::text);
    namedice::LineBlock& block = guarded->block;
    block.used = namedice::LineBlock::CAPACITY - room;
    std::uint64_t lines = 1;
    Dice dice = c.dice;
    namedice::compose_lines(block, lines, dice, plan, Format::text);
    ASSERT_EQ(lines, 0U) << static_cast<int>(c.gender);
    EXPECT_EQ(block.used - (namedice::LineBlock::CAPACITY - room), c.line)
        << static_cast<int>(c.gender);
    EXPECT_LE(block.used, namedice::LineBlock::CAPACITY)
        << static_cast<int>(c.gender);
    EXPECT_TRUE(guarded->canary_whole()) << static_cast<int>(c.gender);
  }
}

// A default line started with just the room for the longest one: for every
// first draw, so that the longest given name comes too, whose slot's scratch
// then reaches past CAPACITY into the block's slack, and no further.
TEST(ComposeLines, KeepsEveryCopyOfASlotWithinTheBlock) {
  const auto guarded = std::make_unique<GuardedBlock>();
  const namedice::LinePlan plan({}, Form::listed);
  const std::size_t longest = namedice::longest_line(plan, Format::text);
  bool scratch_past_capacity = false;
  for (std::uint32_t draw = 0; draw < namedice::DRAW_RANGE; ++draw) {
    namedice::LineBlock& block = guarded->block;
    const std::size_t start = namedice::LineBlock::CAPACITY - longest;
    block.used = start;
    std::fill(block.bytes.begin() + static_cast<std::ptrdiff_t>(start),
              block.bytes.end(), '.');
    std::uint64_t lines = 1;
    Dice dice = dice_before_draw(draw);
    namedice::compose_lines(block, lines, dice, plan, Format::text);
    ASSERT_EQ(lines, 0U) << draw;
    ASSERT_TRUE(guarded->canary_whole()) << draw;
    scratch_past_capacity = scratch_past_capacity ||
                            block.bytes[namedice::LineBlock::CAPACITY] != '.';
  }
  EXPECT_TRUE(scratch_past_capacity) << "no line tried the slack";
}

// The forms behind the styles escape what CSV and JSON require, although no
// entry of the lists needs more than the quotes of a CSV field.
TEST(EntryForms, EscapeWhatCsvAndJsonRequire) {
  using namedice::EntrySlot;
  struct Case {
    std::string_view entry, spaced, csv, json;
    bool csv_quoted;
  };
  for (const Case& c : {
           Case{"Adam", "Adam ", "Adam ", "\"Adam\",", false},
           Case{"von Kleist", "von Kleist ", "von Kleist ", "\"von Kleist\",",
                false},
           Case{"A, B", "A, B ", "A, B ", "\"A, B\",", true},
           Case{"say \"x\"", "say \"x\" ", "say \"\"x\"\" ",
                "\"say \\\"x\\\"\",", true},
           Case{"back\\slash", "back\\slash ", "back\\slash ",
                "\"back\\\\slash\",", false},
           Case{std::string_view("tab\t\x01\x1f", 6), "tab\t\x01\x1f ",
                "tab\t\x01\x1f ", "\"tab\\u0009\\u0001\\u001f\",", false},
           Case{"two\r\nlines", "two\r\nlines ", "two\r\nlines ",
                "\"two\\u000d\\u000alines\",", true},
       }) {
    EntrySlot slot{};
    EXPECT_EQ(std::string_view(slot.text.data(),
                               namedice::spaced_form(c.entry, slot)),
              c.spaced);
    EXPECT_EQ(
        std::string_view(slot.text.data(), namedice::csv_form(c.entry, slot)),
        c.csv);
    EXPECT_EQ(
        std::string_view(slot.text.data(), namedice::json_form(c.entry, slot)),
        c.json);
    EXPECT_EQ(namedice::csv_needs_quotes(c.entry), c.csv_quoted) << c.entry;
  }
}

}  // namespace
