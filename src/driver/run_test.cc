// Tests of what a run prints, written to streams in memory.

#include "driver/run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "dice/dice.h"
#include "names/names.h"
#include "support/name_model.h"
#include "support/streams.h"

namespace {

using namedice::Dice;

// What a writer of this file writes to a stream.
template <class Write>
std::string captured(Write write) {
  CaptureStream stream;
  // EXPECT rather than ASSERT, as a failing ASSERT returns without a value and so cannot be used
  // in a function that returns a string.
  EXPECT_EQ(write(stream.get()), std::errc{});
  return stream.contents();
}

// Rolls from a new Dice for each call, so results depend on the seed and options alone. The long
// options keep their defaults: no header, no skip, not unique.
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
  // The cast gives both list elements the type const char*; a bare nullptr next to "" would leave
  // the list without a single type to deduce.
  for (const char* missing : {static_cast<const char*>(nullptr), ""}) {
    const std::string text =
        captured([&](std::FILE* out) { return write_usage(out, missing); });
    // The 20 characters are 9 of heading with its line breaks, 8 of the fallback name, and the 3
    // that follow it, so a stray character around the name would be noticed too.
    EXPECT_EQ(text.substr(0, 20), "Usage :\n\nnamedice [-");
  }
}

// Texts longer than the 4 KiB write_text() gathers come out whole, in order.
TEST(WriteText, WritesPiecesOfAnySizeInOrder) {
  // More than twice the 4096 bytes gathered at a time, so this one piece has to be split over
  // several writes and starts in the middle of a block, behind the 9 bytes of the heading.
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
  // No pieces at all: only the closing flush of zero bytes runs, and it has to count as a success.
  EXPECT_EQ(captured([](std::FILE* out) { return write_text(out, {}); }), "");
}

// The usage text with a short name fits the gathering buffer, so the error can come only from the
// final write or fflush(), not from a flush inside the loop.
TEST(WriteText, ReportsAFailedWrite) {
  FailingStream stream;
  ASSERT_NE(stream.get(), nullptr);
  EXPECT_NE(write_usage(stream.get(), "nd"), std::errc{});
}

// The help text names every option, its default and the formats, says how
// values are given and what the exit statuses are, fits 79 columns, and
// leaves the usage text's wording to the usage text.
TEST(WriteHelp, NamesEveryOptionInItsOwnWords) {
  // Builds the text for a given program name, so that both a real name and a null one can be
  // tried.
  const auto help = [](const char* program_name) {
    return captured(
        [&](std::FILE* out) { return write_help(out, program_name); });
  };
  const std::string text = help("nd");
  // rfind() with position 0 looks only at the start of the text, so a result of 0 means that the
  // text begins with this line.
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
                           "  --spelling=FORM ",
                           "(default listed)",
                           "german ",
                           "  --plain ",
                           "  --help ",
                           "  --version ",
                           "-n5, not -n 5",
                           "--seed 42",
                           "may mean something in a later version.",
                           "Exit status: 0",
                           " 1 when standard output could not",
                           " 2 for a bad value"}) {
    EXPECT_NE(text.find(said), std::string::npos) << said;
  }
  // These words stand in the usage text, so finding them here would mean its wording had slipped
  // into the help.
  EXPECT_EQ(text.find("og 'm'"), std::string::npos);
  // `start` is the first character of the current line and `end` its newline, so end - start is
  // the width without the newline. It counts bytes, which equals columns as long as the help stays
  // plain ASCII.
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       end = text.find('\n', start)) {
    EXPECT_LE(end - start, 79U) << text.substr(start, end - start);
    start = end + 1;
  }
  // Holds only if nothing follows the last newline: a text without one at its end would leave
  // `start` short of the size and its last line unmeasured.
  EXPECT_EQ(start, text.size());
}

TEST(WriteVersion, NameAndVersion) {
  // write_version() takes just the stream, so it can be passed on without a lambda.
  EXPECT_EQ(captured(write_version),
            "namedice " + std::string(namedice::version()) + "\n");
}

TEST(ShapeOf, TakesTheGenderLetterAndTheCounts) {
  struct Case {
    char letter;
    namedice::Gender gender;
  };
  // Letters count in either case. Everything else, the null character and a byte that is negative
  // where char is signed included, means no given names rather than an error.
  for (const Case c :
       {Case{'m', namedice::Gender::male}, Case{'M', namedice::Gender::male},
        Case{'f', namedice::Gender::female},
        Case{'F', namedice::Gender::female}, Case{'x', namedice::Gender::none},
        Case{'\0', namedice::Gender::none},
        Case{'\xff', namedice::Gender::none}}) {
    // The values are the name count, the given names, the surnames and the letter. The name count
    // of 9 is no part of a shape, and the -2 has to come through unchanged, as a clamped value
    // would hide that the shape is refused.
    const namedice::Shape shape = shape_of({9, -2, 5, c.letter});
    EXPECT_EQ(shape.gender, c.gender) << c.letter;
    EXPECT_EQ(shape.given_count, -2);
    EXPECT_EQ(shape.surname_count, 5);
  }
}

TEST(PrintNames, OneFreshLinePerName) {
  // A literal result for a fixed seed, which pins down the rolls themselves and the space after
  // the last part. A change to the dice or to the order of the lists would show here.
  EXPECT_EQ(names_for(1, {1, 1, 1, 'M'}), "Adam Kruger \n");
  // Each line is composed afresh with the next rolls.
  Dice dice(1);
  std::string expected;
  for (int i = 0; i < 3; ++i) {
    // The model rolls the same seed with one Dice kept across the loop, so the second and third
    // lines match only if print_names() goes on from where the line before stopped. Its shape
    // repeats the options below: female, two given names, one surname.
    expected +=
        model_styled_line(model_parts(dice, {namedice::Gender::female, 2, 1}),
                          {}, false) +
        '\n';
  }
  EXPECT_EQ(names_for(1, {3, 2, 1, 'f'}), expected);
}

TEST(PrintNames, CountsBelowOne) {
  // The lowest value has no positive counterpart, so code that negated the count, or cast it
  // unchecked, would fail on it.
  constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  struct Case {
    NameOptions options;
    std::string text;
  };
  // A name count below 1 gives no text at all, while a count of parts below 1 gives an empty line
  // for each name asked for. The last case shows that a negative count of given names refuses the
  // shape even for a letter that asks for none.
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
  // Both formats that have a header are tried on both paths of print_names(), as the plain path
  // and the --unique path each write the header in their own place.
  for (const Case& c : {Case{{Format::csv, Form::listed}, false},
                        Case{{Format::tsv, Form::plain}, false},
                        Case{{Format::csv, Form::plain}, true},
                        Case{{Format::tsv, Form::listed}, true}}) {
    LongOptions long_options;
    long_options.style = c.style;
    long_options.unique = c.unique;
    long_options.header = true;
    // Five names are asked for, so that a run that went on after the failed header would have
    // rolls to make and be caught by the comparison of the dice.
    const NameOptions options{5, 1, 1, 'M'};
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.style.format) << ' ' << c.unique);

    FailingStream failing;
    ASSERT_NE(failing.get(), nullptr);
    Dice dice(1);
    EXPECT_NE(print_names(failing.get(), dice, options, long_options),
              std::errc{});
    // For the --unique cases this also shows that starting the run takes no roll: the start comes
    // before the header there.
    EXPECT_EQ(dice, Dice(1));

    // Writes after the failed one would be kept: there are none.
    FlakyStream flaky;
    // Where no such stream can be had, only this half of the case is left out; the checks on the
    // failing stream above have already run.
    if (flaky.get() == nullptr) {
      continue;  // not on glibc
    }
    Dice flaky_dice(1);
    EXPECT_NE(print_names(flaky.get(), flaky_dice, options, long_options),
              std::errc{});
    // The return value alone would not show a run that carried on writing and reported the first
    // error afterwards, so the text is checked as well.
    EXPECT_EQ(flaky.written(), "");
    EXPECT_EQ(flaky_dice, Dice(1));
  }
}

}  // namespace

TEST(ReportUniqueError, SaysWhyTheRunFellShort) {
  struct Case {
    UniqueReport report;
    std::errc error;
    std::string message;
  };
  // 2^29, or 536870912, the number that the messages below show in full.
  constexpr std::uint64_t ROUND = std::uint64_t{1} << 29U;
  // Each case sets only the fields that its message depends on; the others keep the defaults of
  // UniqueReport. The fields select the branch: `distinct` equal to `capacity`, then a `period`,
  // then neither, and `started` goes before all three. A `distinct` of 0 is a known count and not
  // a missing one. The memory cases differ in `bound`, and a bound of `machine` gives the same
  // line as none.
  for (const Case& c : {
           Case{{.asked = 30000,
          .distinct = 27100,
          .period = 1U << 30U,
          .capacity = 27100},
                std::errc::result_out_of_range,
                "namedice: --unique: these options give only 27100 distinct "
                "names, fewer than the 30000 asked for\n"},
           Case{{.asked = 1, .distinct = 0, .period = 1, .capacity = 0},
                std::errc::result_out_of_range,
                "namedice: --unique: these options give only 0 distinct "
                "names, fewer than the 1 asked for\n"},
           Case{{.asked = ROUND + 1,
           .distinct = 734410000,
           .period = ROUND,
           .capacity = ROUND},
                std::errc::result_out_of_range,
                "namedice: --unique: the names of every seed repeat after "
                "536870912 names, fewer than the 536870913 asked for\n"},
           Case{{.asked = 3000000000U, .capacity = 2147483648U},
                std::errc::result_out_of_range,
                "namedice: --unique: the names of every seed repeat after at "
                "most 2147483648 names, fewer than the 3000000000 asked "
                "for\n"},
           Case{{.asked = 294591027,
           .distinct = 734410000,
           .period = ROUND,
           .capacity = ROUND,
           .found = 294591026,
           .started = true},
                std::errc::result_out_of_range,
                "namedice: --unique: the names of seed 1 repeat after "
                "294591026 distinct names, fewer than the 294591027 asked "
                "for\n"},
           Case{{.asked = 27200,
           .distinct = 27100,
           .period = 1U << 30U,
           .skip = 27000,
           .capacity = 27100},
                std::errc::result_out_of_range,
                "namedice: --unique: these options give only 27100 distinct "
                "names, fewer than the 27200 that --skip=27000 and -n200 ask "
                "for\n"},
           Case{{},
                std::errc::result_out_of_range,
                "namedice: --unique: --skip and -n ask for more than "
                "18446744073709551615 names\n"},
           Case{{.asked = 2000000000, .table_bytes = std::uint64_t{1} << 35U},
                std::errc::not_enough_memory,
                "namedice: --unique: not enough memory for 2000000000 "
                "distinct names (about 34.4 GB)\n"},
           Case{{.asked = 100000, .table_bytes = 524288},
                std::errc::not_enough_memory,
                "namedice: --unique: not enough memory for 100000 distinct "
                "names (about 1 MB)\n"},
           // The limit that refused it, where it is one of the process's.
           Case{{.asked = 2000000000,
           .table_bytes = std::uint64_t{1} << 35U,
           .bound = namedice::MemoryBound::machine},
                std::errc::not_enough_memory,
                "namedice: --unique: not enough memory for 2000000000 "
                "distinct names (about 34.4 GB)\n"},
           Case{{.asked = 20000000,
           .table_bytes = std::uint64_t{1} << 28U,
           .bound = namedice::MemoryBound::address_space},
                std::errc::not_enough_memory,
                "namedice: --unique: not enough memory for 20000000 distinct "
                "names (about 268 MB) under this process's address space "
                "limit (ulimit -v)\n"},
           Case{{.asked = 20000000,
           .table_bytes = std::uint64_t{1} << 28U,
           .bound = namedice::MemoryBound::data},
                std::errc::not_enough_memory,
                "namedice: --unique: not enough memory for 20000000 distinct "
                "names (about 268 MB) under this process's data limit "
                "(ulimit -d)\n"},
           Case{{.asked = 20000000,
           .table_bytes = std::uint64_t{1} << 28U,
           .bound = namedice::MemoryBound::cgroup},
                std::errc::not_enough_memory,
                "namedice: --unique: not enough memory for 20000000 distinct "
                "names (about 268 MB) under the memory limit of this "
                "process's cgroup\n"},
           Case{{.asked = 20000000,
           .table_bytes = std::uint64_t{1} << 28U,
           .bound = namedice::MemoryBound::job},
                std::errc::not_enough_memory,
                "namedice: --unique: not enough memory for 20000000 distinct "
                "names (about 268 MB) under the memory limit of this "
                "process's job\n"},
       }) {
    CaptureStream err;
    // The seed of 1 is passed every time, but appears only in the message for a run that had
    // started.
    report_unique_error(err.get(), c.error, c.report, 1);
    EXPECT_EQ(err.contents(), c.message);
  }
}

TEST(WarnAboutSlowSkip, OnlyWhereNamesAreRolledThroughForLong) {
  struct Case {
    std::vector<const char*> arguments;
    bool warns;
  };
  // By the rule in the help text, -f5 -s6 can reach the limit for male names, as 29*5 + 16*6 = 241
  // is over 236, but not for female ones, with 23*5 + 16*6 = 211. For -f4 -s7 the sum is 228, so
  // it jumps. With -f20 and the default surname it is 596.
  for (const Case& c : {
           // Names that reach the limit, rolled through up to 2^32 of them.
           Case{{"-f20", "--skip=10000000000000"}, true},
           Case{{"-f5", "-s6", "--skip=1000000000000"}, true},
           // A jump, however far.
           Case{{"-f4", "-s7", "--skip=10000000000000"}, false},
           Case{{"-gf", "-f5", "-s6", "--skip=10000000000000"}, false},
           // Soon rolled through, or passed over while looked up.
           Case{{"-f20", "--skip=1000"}, false},
           // Not rolled through at all: no name follows.
           Case{{"-f20", "-n0", "--skip=10000000000000"}, false},
           Case{{"-f20", "-n-1", "--skip=10000000000000"}, false},
           Case{{"-f20", "--skip=10000000000000", "--unique"}, false},
       }) {
    NameOptions options;
    // Both scanners read the same list, one for the short options and one for the long ones, so a
    // case is written as it would be typed on a command line.
    scan_arguments(c.arguments, options);
    const LongOptions long_options = scan_long_options(c.arguments);
    CaptureStream err;
    // Const, as the function has to measure on a copy and leave the run's dice alone.
    const Dice dice(1);
    warn_about_slow_skip(err.get(), dice, options, long_options);
    const std::string said = err.contents();
    SCOPED_TRACE(c.arguments.back());
    // Only the fixed words are looked for, since the amount and its unit depend on the speed of
    // the machine that runs the test. Where no notice is due, the stream has to stay entirely
    // empty.
    if (c.warns) {
      EXPECT_NE(said.find("names of this shape can reach the length limit"),
                std::string::npos)
          << said;
      EXPECT_NE(said.find(" of processor time on this machine "),
                std::string::npos)
          << said;
    } else {
      EXPECT_EQ(said, "");
    }
  }
}

// The estimate in whole seconds below 120 and in whole minutes from there,
// each rounded to the nearest; none below 3 seconds.
TEST(WriteSlowSkipNotice, SecondsThenMinutes) {
  struct Case {
    double seconds;
    const char* amount;  // null for no notice
  };
  // The values lie close to each turning point: 2.99 and 3 for the first notice, 119.4 and 119.5
  // for the change of unit, 149.9 and 150 for rounding minutes, where 150 / 60 = 2.5 goes up. The
  // last two show that minutes are never turned into hours.
  for (const Case& c : {
           Case{2.99, nullptr},
           Case{3, "3 seconds"},
           Case{41.4, "41 seconds"},
           Case{41.6, "42 seconds"},
           Case{118.6, "119 seconds"},
           Case{119.4, "119 seconds"},
           Case{119.5, "2 minutes"},
           Case{120, "2 minutes"},
           Case{149.9, "2 minutes"},
           Case{150, "3 minutes"},
           Case{3600, "60 minutes"},
           Case{86400, "1440 minutes"},
       }) {
    CaptureStream err;
    // The skip is larger than 2^32, so a number cut to 32 bits on its way to the message would be
    // noticed.
    write_slow_skip_notice(err.get(), 123456789012, c.seconds);
    SCOPED_TRACE(c.seconds);
    if (c.amount == nullptr) {
      EXPECT_EQ(err.contents(), "");
      // Goes on to the next value, as the comparison below would build a string from the null
      // pointer.
      continue;
    }
    EXPECT_EQ(err.contents(),
              "namedice: --skip=123456789012: names of this shape can reach "
              "the length limit, so they are rolled through one by one: at "
              "most about " +
                  std::string(c.amount) +
                  " of processor time on this machine (less where this "
                  "seed's names come round sooner)\n");
  }
}

// With no name to print, a skip is not taken: the dice stay where they
// were, for names that are rolled through (-f20; the skips are short, so
// that a run that takes them fails soon) and those jumped over alike. A
// --unique run still rolls through the distinct names it skips, as its
// outcome says whether the seed's names hold them.
TEST(PrintNames, NoNameToPrintRollsNone) {
  struct Case {
    std::vector<const char*> arguments;
    std::string text;
    bool rolls;
  };
  // The second case has the largest skip there is, which must cost nothing without a name to
  // print. The third shows that the header is still written, as it comes before the test of the
  // count. The last has surnames only and goes through 200 distinct names without printing one.
  for (const Case& c : {
           Case{{"-f20", "-n0", "--skip=1000000"}, "", false},
           Case{{"-n-7", "--skip=18446744073709551615"}, "", false},
           Case{{"-f20", "-n0", "--skip=100000", "--format=csv", "--header"},
                "given,surnames\n",
                false},
           Case{{"-gx", "-n0", "--skip=200", "--unique"}, "", true},
       }) {
    NameOptions options;
    scan_arguments(c.arguments, options);
    const LongOptions long_options = scan_long_options(c.arguments);
    SCOPED_TRACE(c.arguments.back());
    CaptureStream out;
    Dice dice(1);
    UniqueReport report;
    // For the --unique case, success means that the 200 skipped names were found; a stream that
    // held fewer would return an error although no name was to be printed.
    EXPECT_EQ(print_names(out.get(), dice, options, long_options, &report),
              std::errc{});
    EXPECT_EQ(out.contents(), c.text);
    // Compares with new dice of the same seed, so a single roll is enough to tell them apart. The
    // empty text could not show this, as skipped names leave no trace in the output.
    EXPECT_EQ(dice != Dice(1), c.rolls);
  }
}
