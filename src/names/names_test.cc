#include "names/names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dice/dice.h"
#include "dice/dice_test_support.h"
#include "names/name_model.h"
#include "names/name_table.h"
#include "names/plain_names.h"
#include "names/slots.h"

namespace {

std::string compose_from(std::uint32_t state, char gender,
                         std::int32_t first_count, std::int32_t sur_count) {
  seed_dice(state);
  char storage[NAME_LINE_CAPACITY];
  NameLine line{storage, 0};
  compose_name(&line, gender, first_count, sur_count);
  return std::string(line.view());
}

std::string model_compose(std::uint32_t state, char gender,
                          std::int32_t first_count, std::int32_t sur_count) {
  seed_dice(state);
  return model_line(gender, first_count, sur_count);
}

TEST(NameTable, HoldsTheListsByteForByte) {
  EXPECT_EQ(male_first_names.size(), 100U);
  EXPECT_EQ(female_first_names.size(), 100U);
  EXPECT_EQ(sur_names.size(), 272U);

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
  struct Case {
    std::span<const std::string_view> list;
    std::size_t position;  // counted from 1
    std::string_view entry;
  };
  for (const Case& c : {
           Case{male_first_names, 1, "Adam"},
           Case{male_first_names, 39, "Gunthar(er)/Gustaf(av)(avus)"},
           Case{male_first_names, 81, "Reinhard(t), Reinhold(wald)"},
           Case{male_first_names, 100, "Wolmar"},
           Case{female_first_names, 1, "Agnes/Agnetha"},
           Case{female_first_names, 20, "Charlotte/Carolotta(a)"},
           Case{female_first_names, 33, "Eva"},
           Case{female_first_names, 100, "Withemina/Mina"},
           Case{sur_names, 1, "Adamski"},
           Case{sur_names, 47, "B|cker"},
           Case{sur_names, 115, "Heinemann"},
           Case{sur_names, 116, "Heinemann"},
           Case{sur_names, 155, "K|fer"},
           Case{sur_names, 253, "von Winterstein"},
           Case{sur_names, 272, "Zimmermann"},
       }) {
    EXPECT_EQ(c.list[c.position - 1], c.entry) << "position " << c.position;
  }
  EXPECT_EQ(LONGEST_NAME, 28U);
}

TEST(ComposeName, KnownLinesFromStateOne) {
  struct Case {
    char gender;
    std::int32_t first_count, sur_count;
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
    EXPECT_EQ(compose_from(1, c.gender, c.first_count, c.sur_count), c.line)
        << c.gender << ' ' << c.first_count << ' ' << c.sur_count;
  }
}

// Every draw value, as the first and as the second roll of a line.
TEST(ComposeName, PicksTheEntryOfTheRollForEveryDraw) {
  for (std::uint32_t draw = 0; draw < DRAW_RANGE; ++draw) {
    const std::uint32_t state = state_before_draw(draw);
    seed_dice(state);
    const std::string surname(sur_names[roll_die(272) - 1U]);
    seed_dice(state);
    const std::string given(male_first_names[roll_die(100) - 1U]);
    const std::string line =
        given + ' ' + std::string(sur_names[roll_die(272) - 1U]) + ' ';
    ASSERT_EQ(compose_from(state, 'x', 1, 1), surname + ' ') << draw;
    ASSERT_EQ(compose_from(state, 'M', 1, 1), line) << draw;
  }
}

TEST(ComposeName, CountsBelowOneLeaveLineAndDiceAlone) {
  constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  struct Case {
    char gender;
    std::int32_t first_count, sur_count;
  };
  for (const Case& c :
       {Case{'M', 0, 1}, Case{'M', 1, 0}, Case{'f', -1, 3}, Case{'f', 3, -1},
        Case{'x', 0, 1}, Case{'M', lowest, lowest}}) {
    char storage[NAME_LINE_CAPACITY] = "kept";
    NameLine line{storage, 4};
    seed_dice(99);
    compose_name(&line, c.gender, c.first_count, c.sur_count);
    EXPECT_EQ(line.view(), "kept") << c.first_count << ' ' << c.sur_count;
    EXPECT_EQ(dice_state, 99U) << c.first_count << ' ' << c.sur_count;
  }
  seed_dice(99);
  compose_name(nullptr, 'M', 1, 1);
  EXPECT_EQ(dice_state, 99U);
}

TEST(ComposeName, MatchesThePlainRulesForManySettings) {
  struct Case {
    char gender;
    std::int32_t first_count, sur_count;
  };
  for (const Case& c : {Case{'M', 1, 1}, Case{'F', 3, 2}, Case{'g', 1, 4},
                        Case{'m', 7, 30}, Case{'f', 30, 7}}) {
    for (std::uint32_t seed = 0; seed < 2000; ++seed) {
      ASSERT_EQ(compose_from(seed, c.gender, c.first_count, c.sur_count),
                model_compose(seed, c.gender, c.first_count, c.sur_count))
          << c.gender << ' ' << c.first_count << ' ' << c.sur_count << " seed "
          << seed;
    }
  }
}

// The limit is tested after each append, so the part that crosses it stays,
// and a line can grow to the limit plus the longest entry and its space.
TEST(ComposeName, StopsAtTheLimitWithThePartThatCrossedIt) {
  struct Case {
    char gender;
    std::int32_t first_count, sur_count;
    std::size_t reach;  // the limit, the list's longest entry and a space
  };
  for (const Case& c : {Case{'M', 1000, 1, 265}, Case{'f', 1000, 1000, 259},
                        Case{'x', 1, 1000, 252},
                        Case{'m', std::numeric_limits<std::int32_t>::max(),
                             std::numeric_limits<std::int32_t>::max(), 265}}) {
    std::size_t longest = 0;
    for (std::uint32_t seed = 0; seed < 20000; ++seed) {
      const std::string line =
          compose_from(seed, c.gender, c.first_count, c.sur_count);
      ASSERT_EQ(line,
                model_compose(seed, c.gender, c.first_count, c.sur_count));
      ASSERT_GT(line.size(), NAME_LINE_LIMIT);
      longest = std::max(longest, line.size());
    }
    EXPECT_LE(longest, c.reach) << c.gender;
    EXPECT_GT(longest, c.reach - 8) << c.gender;
  }

  // Given names alone fill the line: no surname follows.
  const std::string line = compose_from(1, 'M', 1000, 5);
  seed_dice(1);
  std::string given;
  while (given.size() <= NAME_LINE_LIMIT) {
    given += male_first_names[roll_die(100) - 1U];
    given += ' ';
  }
  EXPECT_EQ(line, given);
}

TEST(ComposeName, ReachesTheLargestPossibleLine) {
  static_assert(NAME_LINE_MAX == 236 + 28 + 1);
  bool reached = false;
  for (std::uint32_t seed = 0; seed < 200000 && !reached; ++seed) {
    reached = compose_from(seed, 'M', 1000, 1).size() == NAME_LINE_MAX;
  }
  EXPECT_TRUE(reached);
}

// compose_lines() takes faster paths for shapes whose lines cannot reach the
// limit; every shape around that boundary, for each gender, must give line
// for line what compose_name() gives, from the same rolls.
TEST(ComposeLines, WritesWhatComposeNameWouldLineByLine) {
  constexpr std::int32_t LINES = 40;
  std::vector<char> text(LINES * NAME_LINE_ROOM);
  for (const char gender : {'M', 'f', 'x'}) {
    for (std::int32_t first = 0; first <= 12; ++first) {
      for (std::int32_t sur = 0; sur <= 20; ++sur) {
        for (const std::uint32_t seed : {1U, 0xC0FFEEU, 4294967295U}) {
          std::string expected;
          seed_dice(seed);
          char storage[NAME_LINE_CAPACITY];
          NameLine line{storage, 0};
          for (int i = 0; i < LINES; ++i) {
            compose_name(&line, gender, first, sur);
            expected += std::string(line.view()) + '\n';
          }
          const std::uint32_t end_state = dice_state;

          seed_dice(seed);
          std::int32_t lines = LINES;
          const char* end =
              compose_lines(text.data(), text.data() + text.size(), lines,
                            {gender, first, sur});
          ASSERT_EQ(lines, 0);
          ASSERT_EQ(std::string(static_cast<const char*>(text.data()), end),
                    expected)
              << gender << " -f" << first << " -s" << sur << " seed " << seed;
          ASSERT_EQ(dice_state, end_state);
        }
      }
    }
  }
}

// A line is written only while line_room() bytes are left, whatever its
// shape and style, and nothing is written past `end`.
TEST(ComposeLines, StopsWhereTheRoomEnds) {
  for (const LineStyle style :
       {LineStyle{}, LineStyle{LineFormat::jsonl, false},
        LineStyle{LineFormat::csv, true}}) {
    const std::size_t room = line_room(style);
    for (const NameShape shape :
         {NameShape{'M', 1, 1}, NameShape{'M', 100, 1}, NameShape{'x', 3, 0},
          NameShape{'x', 1, 1000}, NameShape{'x', 1000, 1}}) {
      std::vector<char> text(3 * room + 64, '#');
      for (const std::size_t size : {room - 1, room, 3 * room}) {
        std::fill(text.begin(), text.end(), '#');
        std::int32_t lines = 1000;
        seed_dice(5);
        const char* end =
            compose_lines(text.data(), text.data() + size, lines, shape, style);
        EXPECT_GE(end - text.data(), size < room ? 0 : 1);
        EXPECT_EQ(1000 - lines,
                  std::count(static_cast<const char*>(text.data()), end, '\n'));
        EXPECT_GT(static_cast<std::size_t>(text.data() + size - end), 0U);
        EXPECT_TRUE(std::all_of(text.data() + size, text.data() + text.size(),
                                [](char c) { return c == '#'; }))
            << shape.first_count << " in " << size;
        if (size < room) {
          EXPECT_EQ(lines, 1000);
        }
      }
    }
  }
}

// The lines compose_lines() writes from `seed` in `style`, without their
// newlines.
std::vector<std::string> styled_lines(std::uint32_t seed,
                                      const NameShape& shape,
                                      const LineStyle& style,
                                      std::int32_t count) {
  std::vector<char> text(static_cast<std::size_t>(count) * line_room(style));
  seed_dice(seed);
  std::int32_t lines = count;
  const char* end = compose_lines(text.data(), text.data() + text.size(), lines,
                                  shape, style);
  EXPECT_EQ(lines, 0);
  std::vector<std::string> result;
  const char* start = text.data();
  for (const char* at = start; at != end; ++at) {
    if (*at == '\n') {
      result.emplace_back(start, at);
      start = at + 1;
    }
  }
  EXPECT_EQ(start, end);
  return result;
}

std::string joined(const std::vector<std::string>& parts,
                   std::string_view with) {
  std::string text;
  for (const std::string& part : parts) {
    text += (text.empty() ? "" : std::string(with)) + part;
  }
  return text;
}

std::string csv_field(const std::string& field) {
  if (field.find_first_of(",\"") == std::string::npos) {
    return field;
  }
  std::string quoted = "\"";
  for (char c : field) {
    quoted += c == '"' ? "\"\"" : std::string(1, c);
  }
  return quoted + '"';
}

// The plain form of a listed entry.
std::string plain_of(const std::string& entry) {
  const auto* at = std::find(name_table.begin(), name_table.end(), entry);
  EXPECT_NE(at, name_table.end()) << entry;
  return at == name_table.end()
             ? ""
             : std::string(plain_table[static_cast<std::size_t>(
                   at - name_table.begin())]);
}

// Every style shows the parts the default one does, from the same rolls: the
// parts read back from jsonl (with a JSON parser) make the text line, the
// tsv and csv fields, and in their plain forms the --plain lines.
TEST(ComposeLines, EveryStyleShowsTheSameParts) {
  using nlohmann::json;
  constexpr std::int32_t LINES = 3;
  struct Shape {
    std::int32_t first_count, sur_count;
  };
  for (const char gender : {'M', 'f', 'x'}) {
    for (const Shape s :
         {Shape{1, 1}, Shape{3, 3}, Shape{0, 2}, Shape{2, 0}, Shape{8, 2},
          Shape{12, 20}, Shape{1000, 1}, Shape{1, 1000}}) {
      const NameShape shape{gender, s.first_count, s.sur_count};
      const bool refused = s.first_count < 1 || s.sur_count < 1;
      for (std::uint32_t seed = 0; seed < 50; ++seed) {
        const auto lines = [&](LineFormat format, bool plain) {
          return styled_lines(seed, shape, {format, plain}, LINES);
        };
        const auto text = lines(LineFormat::text, false);
        const auto tsv = lines(LineFormat::tsv, false);
        const auto csv = lines(LineFormat::csv, false);
        const auto jsonl = lines(LineFormat::jsonl, false);
        const auto plain_text = lines(LineFormat::text, true);
        const auto plain_tsv = lines(LineFormat::tsv, true);
        const auto plain_jsonl = lines(LineFormat::jsonl, true);
        for (std::size_t i = 0; i < LINES; ++i) {
          SCOPED_TRACE(::testing::Message()
                       << gender << " -f" << s.first_count << " -s"
                       << s.sur_count << " seed " << seed << " line " << i);
          const json parsed = json::parse(jsonl[i]);
          const json plain_parsed = json::parse(plain_jsonl[i]);
          ASSERT_EQ(parsed.size(), 2U);
          const auto given = parsed.at("given").get<std::vector<std::string>>();
          const auto sur =
              parsed.at("surnames").get<std::vector<std::string>>();
          std::vector<std::string> plain_given;
          std::vector<std::string> plain_sur;
          std::ranges::transform(given, std::back_inserter(plain_given),
                                 plain_of);
          std::ranges::transform(sur, std::back_inserter(plain_sur), plain_of);
          EXPECT_EQ(plain_parsed.at("given"), json(plain_given));
          EXPECT_EQ(plain_parsed.at("surnames"), json(plain_sur));
          if (refused) {
            EXPECT_TRUE(given.empty() && sur.empty());
            for (const auto* style : {&text, &tsv, &csv, &plain_text}) {
              EXPECT_EQ((*style)[i], "");
            }
            continue;
          }
          EXPECT_FALSE(given.empty() && sur.empty());
          EXPECT_EQ(gender == 'x', given.empty());
          std::vector<std::string> all = given;
          all.insert(all.end(), sur.begin(), sur.end());
          std::vector<std::string> plain_all = plain_given;
          plain_all.insert(plain_all.end(), plain_sur.begin(), plain_sur.end());
          EXPECT_EQ(text[i], joined(all, " ") + ' ');
          EXPECT_EQ(plain_text[i], joined(plain_all, " ") + ' ');
          EXPECT_EQ(tsv[i], joined(given, " ") + '\t' + joined(sur, " "));
          EXPECT_EQ(plain_tsv[i],
                    joined(plain_given, " ") + '\t' + joined(plain_sur, " "));
          EXPECT_EQ(csv[i], csv_field(joined(given, " ")) + ',' +
                                csv_field(joined(sur, " ")));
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
  const auto first_line = [seed](std::int32_t first_count, LineFormat format,
                                 bool plain) {
    return styled_lines(seed, {'M', first_count, 1}, {format, plain}, 1).at(0);
  };
  const auto parts = [&](std::int32_t first_count) {
    const auto line = nlohmann::json::parse(
        first_line(first_count, LineFormat::jsonl, false));
    return std::pair(line.at("given").get<std::vector<std::string>>(),
                     line.at("surnames").at(0).get<std::string>());
  };
  const auto [one, surname] = parts(1);
  ASSERT_EQ(one.at(0), comma_entry);
  EXPECT_EQ(first_line(1, LineFormat::csv, false),
            "\"Reinhard(t), Reinhold(wald)\"," + surname);
  EXPECT_EQ(first_line(1, LineFormat::csv, true), "Reinhard," + surname);
  const auto [two, third] = parts(2);
  ASSERT_EQ(two.size(), 2U);
  EXPECT_EQ(first_line(2, LineFormat::csv, false),
            "\"Reinhard(t), Reinhold(wald) " + two[1] + "\"," + third);
  EXPECT_EQ(first_line(2, LineFormat::csv, true),
            "Reinhard " + plain_of(two[1]) + ',' + third);
}

// The forms behind the styles escape what CSV and JSON require, although no
// entry of the lists needs more than the quotes of a CSV field.
TEST(EntryForms, EscapeWhatCsvAndJsonRequire) {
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
    PaddedEntry slot{};
    EXPECT_EQ(std::string_view(slot.text.data(), spaced_form(c.entry, slot)),
              c.spaced);
    EXPECT_EQ(std::string_view(slot.text.data(), csv_form(c.entry, slot)),
              c.csv);
    EXPECT_EQ(std::string_view(slot.text.data(), json_form(c.entry, slot)),
              c.json);
    EXPECT_EQ(csv_needs_quotes(c.entry), c.csv_quoted) << c.entry;
  }
}

}  // namespace
