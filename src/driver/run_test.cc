#include "driver/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "dice/dice.h"
#include "driver/test_streams.h"
#include "names/names.h"

namespace {

std::string names_for(std::uint32_t seed, const NameOptions& options) {
  CaptureStream stream;
  OutputBuffer out(stream.get());
  seed_dice(seed);
  write_names(options, out);
  EXPECT_TRUE(out.flush());
  return stream.contents();
}

TEST(WriteUsage, PrintsTheUsageTextWithTheProgramName) {
  CaptureStream stream;
  OutputBuffer out(stream.get());
  write_usage(out, "./namedice");
  ASSERT_TRUE(out.flush());
  EXPECT_EQ(stream.contents(),
            "Usage :\n"
            "\n"
            "./namedice [-f(number of first names)]\n"
            "   [-s(number of sur names)]\n"
            "   [-n(number of names)]\n"
            "   [-g(gender)]\n"
            "   where gender is 'f' og 'm' for male of female\n"
            "default is one male name with one first and sur name\n"
            "\n");
}

TEST(WriteUsage, FallsBackToTheProgramsOwnName) {
  for (const char* missing : {static_cast<const char*>(nullptr), ""}) {
    CaptureStream stream;
    OutputBuffer out(stream.get());
    write_usage(out, missing);
    ASSERT_TRUE(out.flush());
    EXPECT_EQ(stream.contents().substr(0, 20), "Usage :\n\nnamedice [-");
  }
}

// The help text names every option, its default and the formats, says how
// values are given and what the exit statuses are, fits 79 columns, and
// leaves the usage text's wording to the usage text.
TEST(WriteHelp, NamesEveryOptionInItsOwnWords) {
  const auto help = [](const char* program_name) {
    CaptureStream stream;
    OutputBuffer out(stream.get());
    write_help(out, program_name);
    EXPECT_TRUE(out.flush());
    return stream.contents();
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
  CaptureStream stream;
  OutputBuffer out(stream.get());
  write_version(out);
  ASSERT_TRUE(out.flush());
  EXPECT_EQ(stream.contents(), "namedice " NAMEDICE_VERSION "\n");
}

TEST(WriteNames, OneFreshLinePerName) {
  EXPECT_EQ(names_for(1, {1, 1, 1, 'M'}), "Adam Kruger \n");
  NameOptions three{3, 2, 1, 'f'};
  const std::string text = names_for(1, three);
  // Each line is composed afresh with the next rolls.
  seed_dice(1);
  std::string expected;
  for (int i = 0; i < 3; ++i) {
    char storage[NAME_LINE_CAPACITY];
    NameLine line{storage, 0};
    compose_name(&line, 'f', 2, 1);
    expected += std::string(line.view()) + '\n';
  }
  EXPECT_EQ(text, expected);
}

TEST(WriteNames, CountsBelowOne) {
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
        << c.options.name_count << ' ' << c.options.first_count << ' '
        << c.options.sur_count;
  }
}

TEST(WriteNames, StopsSoonAfterTheOutputFails) {
  FailingStream stream;
  OutputBuffer out(stream.get());
  seed_dice(1);
  const NameOptions endless{std::numeric_limits<std::int32_t>::max(), 1, 1,
                            'M'};
  write_names(endless, out);
  EXPECT_TRUE(out.failed());
  // Two draws a line: the loop ended within one block's worth of lines.
  const std::uint32_t end_state = dice_state;
  seed_dice(1);
  int draws = 0;
  while (dice_state != end_state && draws < 2 * 65536) {
    dice_draw();
    ++draws;
  }
  EXPECT_EQ(dice_state, end_state);
}

// The run loop composes each line in place at the end of the output block:
// a line that starts where just enough room is left must come out whole and
// write nothing past the block. The buffer sits on the heap with a canary
// behind it, so that an overrun shows with or without a sanitizer.
TEST(WriteNames, ComposesLinesUpToTheVeryEndOfTheBlock) {
  struct Guarded {
    explicit Guarded(std::FILE* stream) : out(stream) { canary.fill('#'); }
    OutputBuffer out;
    std::array<char, 64> canary;
  };
  const std::string filler(OutputBuffer::BLOCK_SIZE - NAME_LINE_ROOM, '.');
  for (std::uint32_t seed = 0; seed < 300; ++seed) {
    for (const NameOptions options :
         {NameOptions{2, 100, 1, 'M'}, NameOptions{2, 1, 100, 'x'},
          NameOptions{2, 1, 1, 'M'}}) {
      CaptureStream stream;
      const auto guarded = std::make_unique<Guarded>(stream.get());
      guarded->out.write(filler);
      seed_dice(seed);
      write_names(options, guarded->out);
      ASSERT_TRUE(std::all_of(guarded->canary.begin(), guarded->canary.end(),
                              [](char c) { return c == '#'; }))
          << "seed " << seed << " -f" << options.first_count;
      ASSERT_TRUE(guarded->out.flush());
      ASSERT_EQ(stream.contents(), filler + names_for(seed, options))
          << "seed " << seed;
    }
  }
}

// Once a write has failed, nothing more reaches the stream, even one that
// would take it.
TEST(WriteNames, NothingReachesTheStreamAfterAFailedWrite) {
  FlakyStream stream;
  if (stream.get() == nullptr) {
    GTEST_SKIP() << "needs a stream that fails once (glibc's fopencookie)";
  }
  OutputBuffer out(stream.get());
  seed_dice(1);
  write_names({3, 1, 1, 'M'}, out);
  EXPECT_FALSE(out.flush()) << "the first write fails";
  write_names({3, 1, 1, 'M'}, out);
  out.write("more\n");
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(stream.written(), "");
}

}  // namespace
