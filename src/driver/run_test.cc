#include "driver/run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "dice/dice.h"
#include "names/names.h"
#include "support/streams.h"

namespace {

using namedice::Dice;

// What a writer of this file writes to a stream.
template <class Write>
std::string captured(Write write) {
  CaptureStream stream;
  EXPECT_EQ(write(stream.get()), std::errc{});
  return stream.contents();
}

std::string names_for(std::uint32_t seed, const NameOptions& options) {
  return captured([&](std::FILE* out) {
    Dice dice(seed);
    return print_names(out, dice, options);
  });
}

TEST(WriteUsage, PrintsTheUsageTextWithTheProgramName) {
  EXPECT_EQ(captured([](std::FILE* out) { return write_usage(out, "./nd"); }),
            "Usage :\n"
            "\n"
            "./nd [-f(number of first names)]\n"
            "   [-s(number of sur names)]\n"
            "   [-n(number of names)]\n"
            "   [-g(gender)]\n"
            "   where gender is 'f' og 'm' for male of female\n"
            "default is one male name with one first and sur name\n"
            "\n");
}

TEST(WriteUsage, FallsBackToTheProgramsOwnName) {
  for (const char* missing : {static_cast<const char*>(nullptr), ""}) {
    const std::string text =
        captured([&](std::FILE* out) { return write_usage(out, missing); });
    EXPECT_EQ(text.substr(0, 20), "Usage :\n\nnamedice [-");
  }
}

// Texts longer than the 4 KiB write_text() gathers come out whole, in order.
TEST(WriteText, WritesPiecesOfAnySizeInOrder) {
  const std::string long_name(10000, 'n');
  const std::string text = captured(
      [&](std::FILE* out) { return write_usage(out, long_name.c_str()); });
  EXPECT_EQ(text.substr(0, 9), "Usage :\n\n");
  EXPECT_EQ(text.substr(9, long_name.size()), long_name);
  EXPECT_TRUE(
      text.ends_with(" [-f(number of first names)]\n"
                     "   [-s(number of sur names)]\n"
                     "   [-n(number of names)]\n"
                     "   [-g(gender)]\n"
                     "   where gender is 'f' og 'm' for male of "
                     "female\n"
                     "default is one male name with one first and sur "
                     "name\n\n"));
  EXPECT_EQ(captured([](std::FILE* out) { return write_text(out, {}); }), "");
}

TEST(WriteText, ReportsAFailedWrite) {
  FailingStream stream;
  ASSERT_NE(stream.get(), nullptr);
  EXPECT_NE(write_usage(stream.get(), "nd"), std::errc{});
}

// The help text names every option, its default and the formats, says how
// values are given and what the exit statuses are, fits 79 columns, and
// leaves the usage text's wording to the usage text.
TEST(WriteHelp, NamesEveryOptionInItsOwnWords) {
  const auto help = [](const char* program_name) {
    return captured(
        [&](std::FILE* out) { return write_help(out, program_name); });
  };
  const std::string text = help("nd");
  EXPECT_EQ(text.rfind("Usage: nd [OPTION]...\n", 0), 0U);
  EXPECT_EQ(help(nullptr).rfind("Usage: namedice [OPTION]...\n", 0), 0U);
  for (const char* said : {"  -nN ",
                           "print N names (default 1)",
                           "  -fN ",
                           "  -sN ",
                           "  -gC ",
                           "(default M)",
                           "  --seed=N ",
                           "  --format=FORMAT ",
                           "(default text)",
                           "text ",
                           "tsv ",
                           "csv ",
                           "jsonl ",
                           "  --plain ",
                           "  --help ",
                           "  --version ",
                           "-n5, not -n 5",
                           "--seed 42",
                           "Exit status: 0",
                           " 1 when standard output could not",
                           " 2 for a bad value"}) {
    EXPECT_NE(text.find(said), std::string::npos) << said;
  }
  EXPECT_EQ(text.find("og 'm'"), std::string::npos);
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       end = text.find('\n', start)) {
    EXPECT_LE(end - start, 79U) << text.substr(start, end - start);
    start = end + 1;
  }
  EXPECT_EQ(start, text.size());
}

TEST(WriteVersion, NameAndVersion) {
  EXPECT_EQ(captured(write_version),
            "namedice " + std::string(namedice::version()) + "\n");
}

TEST(ShapeOf, TakesTheGenderLetterAndTheCounts) {
  struct Case {
    char letter;
    namedice::Gender gender;
  };
  for (const Case c :
       {Case{'m', namedice::Gender::male}, Case{'M', namedice::Gender::male},
        Case{'f', namedice::Gender::female},
        Case{'F', namedice::Gender::female}, Case{'x', namedice::Gender::none},
        Case{'\0', namedice::Gender::none},
        Case{'\xff', namedice::Gender::none}}) {
    const namedice::Shape shape = shape_of({9, -2, 5, c.letter});
    EXPECT_EQ(shape.gender, c.gender) << c.letter;
    EXPECT_EQ(shape.given_count, -2);
    EXPECT_EQ(shape.surname_count, 5);
  }
}

TEST(PrintNames, OneFreshLinePerName) {
  EXPECT_EQ(names_for(1, {1, 1, 1, 'M'}), "Adam Kruger \n");
  // Each line is composed afresh with the next rolls.
  Dice dice(1);
  std::string expected;
  for (int i = 0; i < 3; ++i) {
    char storage[namedice::NAME_LINE_CAPACITY];
    namedice::NameLine line{storage, 0};
    namedice::compose_name(dice, &line, 'f', 2, 1);
    expected += std::string(line.view()) + '\n';
  }
  EXPECT_EQ(names_for(1, {3, 2, 1, 'f'}), expected);
}

TEST(PrintNames, CountsBelowOne) {
  constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  struct Case {
    NameOptions options;
    std::string text;
  };
  for (const Case& c : {
           Case{{0, 1, 1, 'M'}, ""},
           Case{{-5, 1, 1, 'M'}, ""},
           Case{{lowest, 1, 1, 'M'}, ""},
           Case{{3, 0, 1, 'M'}, "\n\n\n"},
           Case{{2, 1, -3, 'f'}, "\n\n"},
           Case{{2, -3, 1, 'x'}, "\n\n"},
       }) {
    EXPECT_EQ(names_for(1, c.options), c.text)
        << c.options.name_count << ' ' << c.options.given_count << ' '
        << c.options.surname_count;
  }
}

// With --header, a header line that cannot be written ends the run with its
// error, before any name is rolled or written.
TEST(PrintNames, StopsAtAHeaderItCannotWrite) {
  using namedice::Form;
  using namedice::Format;
  struct Case {
    namedice::Style style;
    bool unique;
  };
  for (const Case& c : {Case{{Format::csv, Form::listed}, false},
                        Case{{Format::tsv, Form::plain}, false},
                        Case{{Format::csv, Form::plain}, true},
                        Case{{Format::tsv, Form::listed}, true}}) {
    LongOptions long_options;
    long_options.style = c.style;
    long_options.unique = c.unique;
    long_options.header = true;
    const NameOptions options{5, 1, 1, 'M'};
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.style.format) << ' ' << c.unique);

    FailingStream failing;
    ASSERT_NE(failing.get(), nullptr);
    Dice dice(1);
    EXPECT_NE(print_names(failing.get(), dice, options, long_options),
              std::errc{});
    EXPECT_EQ(dice, Dice(1));

    // Writes after the failed one would be kept: there are none.
    FlakyStream flaky;
    if (flaky.get() == nullptr) {
      continue;  // not on glibc
    }
    Dice flaky_dice(1);
    EXPECT_NE(print_names(flaky.get(), flaky_dice, options, long_options),
              std::errc{});
    EXPECT_EQ(flaky.written(), "");
    EXPECT_EQ(flaky_dice, Dice(1));
  }
}

}  // namespace
