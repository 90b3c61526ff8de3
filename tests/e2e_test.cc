// Runs the built program and compares its whole output with what the library
// composes for the clock second the run was seeded with.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "dice/dice.h"
#include "driver/options.h"
#include "driver/run.h"
#include "driver/warnings.h"
#include "namedice/namedice.h"
#include "names/names.h"
#include "support/name_model.h"
#include "support/streams.h"
#include "support/subprocess.h"

namespace {

#ifdef _WIN32
constexpr bool WINDOWS = true;
#else
constexpr bool WINDOWS = false;
#endif

// A program of this build. On Windows it sits beside this test program, whose
// build path may not mean anything to the system it runs on (Wine).
std::string built_program(const char* path, const char* file_name) {
#ifdef _WIN32
  (void)path;
  char self[MAX_PATH];
  const std::string here(self, GetModuleFileNameA(nullptr, self, MAX_PATH));
  return here.substr(0, here.find_last_of("\\/") + 1) + file_name;
#else
  (void)file_name;
  return path;
#endif
}

const std::string PROGRAM = built_program(NAMEDICE_PATH, NAMEDICE_FILE_NAME);
const std::string HANG_HELPER =
    built_program(HANG_HELPER_PATH, HANG_HELPER_FILE_NAME);

// In a cross build the target's programs run under qemu-user, which this
// process, itself under qemu, starts as a program of the build machine.
// qemu's -0 sets the argv[0] the program sees; it cannot start one without.
constexpr const char* EMULATOR = NAMEDICE_EMULATOR;
constexpr bool EMULATED = EMULATOR[0] != '\0';

// AddressSanitizer and ThreadSanitizer reserve terabytes of address space
// at start.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NAMEDICE_RESERVES_ADDRESS_SPACE
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define NAMEDICE_RESERVES_ADDRESS_SPACE
#endif
#endif
#if defined(NAMEDICE_RESERVES_ADDRESS_SPACE)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

// The command that runs `program` with `argv`, through the emulator if any.
std::vector<std::string> command_for(const std::string& program,
                                     const std::vector<std::string>& argv) {
  if (!EMULATED) {
    return argv;
  }
  std::vector<std::string> command = {std::string(EMULATOR), "-0", argv.at(0),
                                      program};
  command.insert(command.end(), argv.begin() + 1, argv.end());
  return command;
}

// Runs a program of this build with `argv`.
ProcessResult run_built(const std::string& program,
                        const std::vector<std::string>& argv,
                        StdoutTarget target = StdoutTarget::pipe,
                        std::chrono::milliseconds deadline = DEFAULT_DEADLINE) {
  return run_process(EMULATED ? std::string(EMULATOR) : program,
                     command_for(program, argv), target, deadline);
}

ProcessResult run_program(const std::vector<std::string>& argv,
                          StdoutTarget target = StdoutTarget::pipe) {
  return run_built(PROGRAM, argv, target);
}

// Standard output is a text stream: on Windows each newline reaches the
// reader as a carriage return and a line feed.
std::string as_written(const std::string& text) {
  if (!WINDOWS) {
    return text;
  }
  std::string crlf;
  for (char c : text) {
    crlf += c == '\n' ? "\r\n" : std::string(1, c);
  }
  return crlf;
}

// The output with the platform's line ends turned back into newlines, after
// checking that they are the platform's: CR LF on Windows, LF elsewhere.
std::string as_text(const std::string& output) {
  std::string text;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] == '\r') {
      EXPECT_TRUE(WINDOWS) << "carriage return at byte " << i;
      EXPECT_EQ(output[i + 1], '\n') << "lone carriage return at byte " << i;
      continue;
    }
    if (output[i] == '\n') {
      EXPECT_TRUE(!WINDOWS || (i > 0 && output[i - 1] == '\r'))
          << "bare line feed at byte " << i;
    }
    text += output[i];
  }
  return text;
}

std::string usage_text(const char* program_name) {
  CaptureStream stream;
  EXPECT_EQ(write_usage(stream.get(), program_name), std::errc{});
  return stream.contents();
}

// What a run with `argv` prints when the clock reads `seconds`, by the
// model: a line composed anew for each requested name.
std::string expected_output(std::time_t seconds,
                            const std::vector<std::string>& argv) {
  NameOptions options;
  namedice::Dice dice(namedice::seed_from_time(seconds));
  const auto next_line = [&] {
    const namedice::Shape shape = shape_of(options);
    const bool refused = shape.given_count < 1 || shape.surname_count < 1;
    return model_styled_line(model_parts(dice, shape), {}, refused) + '\n';
  };
  if (argv.size() <= 1) {
    return usage_text(argv.empty() ? nullptr : argv[0].c_str()) + next_line();
  }
  std::vector<const char*> arguments;
  for (std::size_t i = 1; i < argv.size(); ++i) {
    arguments.push_back(argv[i].c_str());
  }
  scan_arguments(arguments, options);
  std::string text;
  for (std::int32_t i = 0; i < options.name_count; ++i) {
    text += next_line();
  }
  return text;
}

// What the program warns of on standard error for `argv`: nothing on the
// usage road.
std::string expected_warnings(const std::vector<std::string>& argv) {
  if (argv.size() <= 1) {
    return "";
  }
  std::vector<const char*> arguments;
  for (std::size_t i = 1; i < argv.size(); ++i) {
    arguments.push_back(argv[i].c_str());
  }
  CaptureStream warnings;
  warn_about_arguments(arguments, warnings.get());
  return warnings.contents();
}

// Runs the program and checks that it printed what it should have for one of
// the clock seconds that passed during the run, and on standard error only
// the warnings about its arguments.
ProcessResult run_and_check(const std::vector<std::string>& argv) {
  const std::time_t before = std::time(nullptr);
  ProcessResult result = run_program(argv);
  const std::time_t after = std::time(nullptr);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, as_written(expected_warnings(argv)));
  bool matched = false;
  for (std::time_t second = before; second <= after && !matched; ++second) {
    matched = result.out == as_written(expected_output(second, argv));
  }
  EXPECT_TRUE(matched) << "output for none of the seconds " << before << " to "
                       << after << ":\n"
                       << result.out.substr(0, 2000);
  return result;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  EXPECT_EQ(start, text.size()) << "the output ends in the middle of a line";
  return lines;
}

TEST(Namedice, WithoutArgumentsPrintsUsageAndOneName) {
  const ProcessResult result = run_and_check({"/some/where/namedice"});
  const std::string usage =
      "Usage :\n"
      "\n"
      "/some/where/namedice [-f(number of first names)]\n"
      "   [-s(number of sur names)]\n"
      "   [-n(number of names)]\n"
      "   [-g(gender)]\n"
      "   where gender is 'f' og 'm' for male of female\n"
      "default is one male name with one first and sur name\n"
      "\n";
  const std::string text = as_text(result.out);
  ASSERT_EQ(text.substr(0, usage.size()), usage);
  const std::vector<std::string> lines = lines_of(text);
  ASSERT_EQ(lines.size(), 10U);
  EXPECT_EQ(lines.back().back(), ' ');
}

TEST(Namedice, NoProgramNameShowsAFallbackName) {
  // Linux passes an empty argument vector on as one empty name; Windows
  // always has a command line to split, and qemu always passes a name.
  std::vector<std::vector<std::string>> cases = {{""}};
  if (!WINDOWS && !EMULATED) {
    cases.emplace_back();
  }
  for (const std::vector<std::string>& argv : cases) {
    const ProcessResult result = run_and_check(argv);
    EXPECT_EQ(as_text(result.out)
                  .find("Usage :\n\nnamedice [-f(number of first names)]\n"),
              0U);
  }
}

TEST(Namedice, PrintsWhatTheLibraryComposesForTheClockSecond) {
  const std::vector<std::vector<std::string>> cases = {
      {"namedice", "x"},
      {"namedice", "-f"},
      {"namedice", "-n3"},
      {"namedice", "-f2", "-s2", "-n5", "-gf"},
      {"namedice", "-F2", "-S2", "-N5", "-GF"},
      {"namedice", "-gx", "-s3", "-n4"},
      {"namedice", "-n3", "-n1"},
      {"namedice", "-n20000", "-f3", "-s2"},  // many output blocks
      {"namedice", "-n50", "-f100"},          // lines at the length limit
      {"namedice", "-f0", "-n3"},
      {"namedice", "-f-3", "-n2"},
  };
  for (const std::vector<std::string>& argv : cases) {
    SCOPED_TRACE(argv[1]);
    run_and_check(argv);
  }
}

TEST(Namedice, HostileArguments) {
  // The longest single argument Linux passes on; Windows limits the whole
  // command line to 32767 characters.
  const std::size_t longest = WINDOWS ? 30000 : 128 * 1024 - 1;
  const std::string nines(longest - 3, '9');
  const std::vector<std::vector<std::string>> cases = {
      {"namedice", ""},
      {"namedice", "", "", "-n2", ""},
      {"namedice", "-"},
      {"namedice", "--"},
      {"namedice", "-f" + nines, "-n2"},
      {"namedice", "-s-" + nines, "-n2"},
      {"namedice", "-x" + nines},
      {"namedice", std::string(longest, 'a')},
      {"namedice", "-f2147483647", "-s2147483647", "-n2"},
      {"namedice", "-f2147483648", "-s-2147483649", "-n2"},
      {"namedice", "-f-2147483648", "-n3"},
      {"namedice", "-n-2147483649"},
  };
  for (const std::vector<std::string>& argv : cases) {
    SCOPED_TRACE(argv[1].substr(0, 20));
    run_and_check(argv);
  }
}

TEST(Namedice, BytesAboveAsciiAndEveryGenderByte) {
  if (WINDOWS) {
    GTEST_SKIP() << "Windows turns such bytes into its code page's characters";
  }
  run_and_check({"namedice", "\xff\xfe", "-f\xe4", "-n2", "-s\x80"});
  for (int byte = 1; byte < 256; ++byte) {
    const std::string gender(1, static_cast<char>(byte));
    SCOPED_TRACE(byte);
    const ProcessResult result =
        run_and_check({"namedice", "-g" + gender + "rest", "-n2"});
    const bool given = std::string("mMfF").find(gender) != std::string::npos;
    // Without given names, a line is one surname and its space.
    EXPECT_EQ(lines_of(result.out).size(), 2U);
    if (!given) {
      for (const std::string& line : lines_of(result.out)) {
        EXPECT_LE(line.size(), 16U) << line;
      }
    }
  }
}

TEST(Namedice, TenThousandArguments) {
  std::vector<std::string> argv = {"namedice"};
  for (int i = 0; i < 10000; ++i) {
    argv.push_back(i % 1000 == 0 ? "-n" + std::to_string(i / 1000) : "x");
  }
  const ProcessResult result = run_and_check(argv);
  EXPECT_EQ(lines_of(as_text(result.out)).size(), 9U);
}

TEST(Namedice, EveryNameLineEndsInASpace) {
  const ProcessResult result =
      run_and_check({"namedice", "-n500", "-f2", "-s3", "-gF"});
  const std::vector<std::string> lines = lines_of(as_text(result.out));
  ASSERT_EQ(lines.size(), 500U);
  for (const std::string& line : lines) {
    ASSERT_GT(line.size(), 1U);
    ASSERT_EQ(line.back(), ' ') << line;
    ASSERT_NE(line[line.size() - 2], ' ') << line;
  }
}

TEST(Namedice, EndsLinesAsThePlatformDoes) {
  const ProcessResult result = run_program({"namedice"});
  const std::string text = as_text(result.out);  // checks every line end
  EXPECT_EQ(result.out.size(), text.size() + (WINDOWS ? 10U : 0U));
  EXPECT_EQ(result.out.find(WINDOWS ? "Usage :\r\n\r\n" : "Usage :\n\n"), 0U);
}

// Under a clock pinned before 1970, past 2038 (where a 32-bit time_t would
// end) or past 2106 (where 32 bits of seconds wrap), the seed is the clock's
// low 32 bits. faketime's preloaded library reaches a program under qemu
// through qemu, which asks the build machine's clock for the program.
TEST(Namedice, ClocksBefore1970AndAfter2038And2106) {
  const std::string faketime = "/usr/bin/faketime";
  if (WINDOWS || !std::filesystem::exists(faketime)) {
    GTEST_SKIP() << "needs " << faketime;
  }
  struct Case {
    const char* clock;
    std::int64_t seconds;
  };
  for (const Case& c : {Case{"@1960-01-01 00:00:00", -315619200},
                        Case{"@2040-01-01 00:00:00", 2208988800},
                        Case{"@2106-02-07 06:28:20", 4294967300}}) {
    const std::vector<std::string> argv = {"namedice", "-n3", "-gf", "-s2"};
    // A sanitized build would refuse faketime's preloaded library first.
    std::vector<std::string> command = {"env",
                                        "ASAN_OPTIONS=verify_asan_link_order=0",
                                        faketime, "-f", c.clock};
    std::vector<std::string> by_path = argv;
    by_path[0] = PROGRAM;
    const std::vector<std::string> program = command_for(PROGRAM, by_path);
    command.insert(command.end(), program.begin(), program.end());
    const ProcessResult result = run_process("/usr/bin/env", command);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // The pinned clock runs on from its start; under qemu the program's
    // time() reads the kernel's coarse clock, a tick behind the one
    // faketime starts from, so it may read a second before the start.
    bool matched = false;
    for (std::int64_t second = c.seconds - 1;
         second < c.seconds + 30 && !matched; ++second) {
      matched =
          result.out == expected_output(static_cast<std::time_t>(second), argv);
    }
    EXPECT_TRUE(matched) << c.clock << ":\n" << result.out;
  }
}

// The same seed gives the same names on every platform and in every version.
TEST(Namedice, ASeedPinsTheNames) {
  struct Case {
    std::vector<std::string> argv;
    std::string text;
  };
  for (const Case& c : {
           Case{{"namedice", "--seed=1"}, "Adam Kruger \n"},
           Case{{"namedice", "-gf", "--seed=1", "-f2", "-s2", "-n2"},
                "Agnes/Agnetha Karelia Cloos Steinhoff \n"
                "Karoline/Karolina Hildagard(e) Glaubrecht von Kleist \n"},
           Case{{"namedice", "--seed=9", "--seed=1", "-gx", "-s3"},
                "Adamski Kruger Cloos \n"},
           Case{{"namedice", "--seed=0", "-n2"},
                "Adam Drexol \nLudovicus/Ludwig Baumann \n"},
           Case{{"namedice", "--seed=4294967295", "-n2", "-gF"},
                "Agnes/Agnetha von Schoor \nBeatrix Gerron \n"},
       }) {
    const ProcessResult result = run_program(c.argv);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, as_written(expected_warnings(c.argv)));
    EXPECT_EQ(result.out, as_written(c.text)) << c.argv[1];
  }
}

// Each format, --plain and --spelling, in one run, and a seed given as the
// next argument. The parts are those of the text lines above.
TEST(Namedice, FormatsAndPlainForms) {
  struct Case {
    std::vector<std::string> argv;
    std::string text;
  };
  for (const Case& c : {
           Case{{"namedice", "--seed", "1", "-gf", "-f2", "-s2", "-n2"},
                "Agnes/Agnetha Karelia Cloos Steinhoff \n"
                "Karoline/Karolina Hildagard(e) Glaubrecht von Kleist \n"},
           Case{{"namedice", "--seed=1", "-gf", "-f2", "-s2", "-n2",
                 "--format=tsv"},
                "Agnes/Agnetha Karelia\tCloos Steinhoff\n"
                "Karoline/Karolina Hildagard(e)\tGlaubrecht von Kleist\n"},
           Case{{"namedice", "--seed=1", "-gf", "-f2", "-s2", "-n2", "--format",
                 "csv"},
                "Agnes/Agnetha Karelia,Cloos Steinhoff\n"
                "Karoline/Karolina Hildagard(e),Glaubrecht von Kleist\n"},
           Case{{"namedice", "--seed=1", "-gf", "-f2", "-s2", "-n2",
                 "--format=jsonl"},
                "{\"given\":[\"Agnes/Agnetha\",\"Karelia\"],"
                "\"surnames\":[\"Cloos\",\"Steinhoff\"]}\n"
                "{\"given\":[\"Karoline/Karolina\",\"Hildagard(e)\"],"
                "\"surnames\":[\"Glaubrecht\",\"von Kleist\"]}\n"},
           Case{{"namedice", "--seed=1", "-gf", "-f2", "-s2", "-n2", "--plain"},
                "Agnes Karelia Cloos Steinhoff \n"
                "Karoline Hildagard Glaubrecht von Kleist \n"},
           Case{{"namedice", "--plain", "--seed=1", "-gf", "-f2", "-s2", "-n2",
                 "--format=jsonl"},
                "{\"given\":[\"Agnes\",\"Karelia\"],"
                "\"surnames\":[\"Cloos\",\"Steinhoff\"]}\n"
                "{\"given\":[\"Karoline\",\"Hildagard\"],"
                "\"surnames\":[\"Glaubrecht\",\"von Kleist\"]}\n"},
           Case{{"namedice", "--seed=1", "-gf", "-f2", "-s2", "-n2",
                 "--spelling=german"},
                "Agnes Karelia Cloos Steinhoff \n"
                "Karoline Hildegard Glaubrecht von Kleist \n"},
           Case{{"namedice", "--seed=1", "-n3", "--spelling", "german"},
                "Adam Krüger \nConrad Steinhoff \nKaspar Kannicher \n"},
           Case{{"namedice", "--spelling=german", "--seed=1", "-gx", "-n2",
                 "--format=jsonl"},
                "{\"given\":[],\"surnames\":[\"Adamski\"]}\n"
                "{\"given\":[],\"surnames\":[\"Krüger\"]}\n"},
           Case{{"namedice", "--seed=1", "-n3", "--spelling=listed",
                 "--format=csv"},
                "Adam,Kruger\nConrad/Konrad,Steinhoff\n"
                "Kaspar/Kastor,Kannicher\n"},
           // No given names, and counts the lines refuse.
           Case{{"namedice", "--seed=1", "-gx", "-n2", "--format=tsv"},
                "\tAdamski\n\tKruger\n"},
           Case{{"namedice", "--seed=1", "-gx", "--format=jsonl"},
                "{\"given\":[],\"surnames\":[\"Adamski\"]}\n"},
           Case{{"namedice", "-f0", "-n2", "--format=csv"}, "\n\n"},
           Case{{"namedice", "-s0", "--format=jsonl"},
                "{\"given\":[],\"surnames\":[]}\n"},
       }) {
    const ProcessResult result = run_program(c.argv);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, as_written(c.text)) << c.argv.back();
  }
}

// The program is the library's bulk call with a command line in front: for
// the same seed, shape and style it prints what the library writes.
TEST(Namedice, PrintsWhatTheLibraryWritesForTheSameSeed) {
  using namedice::Form;
  using namedice::Format;
  using namedice::Gender;
  struct Shape {
    std::vector<std::string> options;
    namedice::Shape shape;
  };
  struct Style {
    std::vector<std::string> options;
    namedice::Style style;
  };
  const Shape shapes[] = {
      {{}, {}},
      {{"-f3", "-s3"}, {Gender::male, 3, 3}},
      {{"-gf", "-f2"}, {Gender::female, 2, 1}},
      {{"-gx", "-s2"}, {Gender::none, 1, 2}},
      {{"-gF", "-f40"}, {Gender::female, 40, 1}},
      {{"-s0"}, {Gender::male, 1, 0}},
  };
  const Style styles[] = {
      {{}, {}},
      {{"--format=tsv"}, {Format::tsv, Form::listed}},
      {{"--format", "csv"}, {Format::csv, Form::listed}},
      {{"--format=jsonl"}, {Format::jsonl, Form::listed}},
      {{"--plain"}, {Format::text, Form::plain}},
      {{"--plain", "--format=tsv"}, {Format::tsv, Form::plain}},
      {{"--format=csv", "--plain"}, {Format::csv, Form::plain}},
      {{"--plain", "--format=jsonl"}, {Format::jsonl, Form::plain}},
      {{"--spelling=german"}, {Format::text, Form::german}},
      {{"--spelling", "german", "--format=csv"}, {Format::csv, Form::german}},
      {{"--format=jsonl", "--spelling=german"}, {Format::jsonl, Form::german}},
  };
  std::uint32_t seed = 11;
  for (const Shape& shape : shapes) {
    for (const Style& style : styles) {
      seed = seed * 2654435761U + 7;
      std::vector<std::string> argv = {"namedice", "-n300",
                                       "--seed=" + std::to_string(seed)};
      argv.insert(argv.end(), shape.options.begin(), shape.options.end());
      argv.insert(argv.end(), style.options.begin(), style.options.end());
      std::string expected;
      namedice::Dice dice(seed);
      ASSERT_EQ(namedice::write_names(
                    [&expected](std::string_view block) {
                      expected += block;
                      return true;
                    },
                    dice, 300, shape.shape, style.style),
                std::errc{});
      const ProcessResult result = run_program(argv);
      EXPECT_EQ(result.exit_code, 0);
      EXPECT_EQ(as_text(result.out), expected)
          << "seed " << seed << ' '
          << (shape.options.empty() ? "" : shape.options[0]) << ' '
          << (style.options.empty() ? "" : style.options[0]);
    }
  }
}

// The options that reach the library's features print what the library
// writes: --gender, --skip, --unique (with --skip) and --header.
TEST(Namedice, NewOptionsPrintWhatTheLibraryWrites) {
  using namedice::Form;
  using namedice::Format;
  using namedice::Gender;
  using Written = std::function<std::errc(namedice::Dice&, std::string&)>;
  const auto into = [](std::string& text) {
    return [&text](std::string_view block) {
      text += block;
      return true;
    };
  };
  struct Case {
    std::vector<std::string> options;
    std::string header;
    Written written;
  };
  const Case cases[] = {
      {{"--gender=mixed", "-f2", "-n500"},
       "",
       [&](namedice::Dice& dice, std::string& text) {
         return namedice::write_names(into(text), dice, 500,
                                      {Gender::mixed, 2, 1});
       }},
      {{"-gf", "--gender", "none", "-s3", "-n50"},
       "",
       [&](namedice::Dice& dice, std::string& text) {
         return namedice::write_names(into(text), dice, 50,
                                      {Gender::none, 1, 3});
       }},
      {{"--gender=mixed", "-gm", "-n50"},
       "",
       [&](namedice::Dice& dice, std::string& text) {
         return namedice::write_names(into(text), dice, 50);
       }},
      {{"--skip=1000000007", "-n20", "-f3"},
       "",
       [&](namedice::Dice& dice, std::string& text) {
         namedice::skip_names(dice, 1000000007, {Gender::male, 3, 1});
         return namedice::write_names(into(text), dice, 20,
                                      {Gender::male, 3, 1});
       }},
      {{"--unique", "-n5000", "--plain", "--format=csv", "--header"},
       "given,surnames\n",
       [&](namedice::Dice& dice, std::string& text) {
         return namedice::write_distinct_names(into(text), dice, 0, 5000, {},
                                               {Format::csv, Form::plain});
       }},
      {{"--unique", "--skip=400", "-n300", "--gender=mixed", "--format=tsv",
        "--header"},
       "given\tsurnames\n",
       [&](namedice::Dice& dice, std::string& text) {
         return namedice::write_distinct_names(into(text), dice, 400, 300,
                                               {Gender::mixed, 1, 1},
                                               {Format::tsv, Form::listed});
       }},
      {{"--header", "--format=csv", "-n0"},
       "given,surnames\n",
       [](namedice::Dice&, std::string&) { return std::errc{}; }},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {"namedice", "--seed=2026"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    std::string expected = c.header;
    namedice::Dice dice(2026);
    ASSERT_EQ(c.written(dice, expected), std::errc{});
    const ProcessResult result = run_program(argv);
    EXPECT_EQ(result.exit_code, 0) << c.options[0];
    EXPECT_EQ(result.err, as_written(expected_warnings(argv)));
    EXPECT_EQ(as_text(result.out), expected) << c.options[0];
  }
}

// Every jsonl line of long runs parses as JSON, with the parts of the text
// line from the same seed.
TEST(Namedice, JsonLinesParse) {
  for (const std::vector<std::string>& shape :
       {std::vector<std::string>{"-n2000"},
        std::vector<std::string>{"-n500", "-gf", "-f3", "-s3"},
        std::vector<std::string>{"-n200", "-f1000", "--plain"},
        std::vector<std::string>{"-n200", "-gx", "-s1000"},
        std::vector<std::string>{"-n500", "-f3", "-s3", "--spelling=german"},
        std::vector<std::string>{"-n200", "-gx", "-s1000",
                                 "--spelling=german"}}) {
    std::vector<std::string> argv{"namedice", "--seed=7"};
    argv.insert(argv.end(), shape.begin(), shape.end());
    const std::vector<std::string> text =
        lines_of(as_text(run_program(argv).out));
    argv.push_back("--format=jsonl");
    const ProcessResult result = run_program(argv);
    EXPECT_EQ(result.exit_code, 0);
    const std::vector<std::string> jsonl = lines_of(as_text(result.out));
    ASSERT_EQ(jsonl.size(), text.size());
    for (std::size_t i = 0; i < jsonl.size(); ++i) {
      const auto line = nlohmann::json::parse(jsonl[i]);
      std::string parts;
      for (const char* field : {"given", "surnames"}) {
        for (const auto& part : line.at(field)) {
          parts += part.get<std::string>() + ' ';
        }
      }
      ASSERT_EQ(parts, text[i]) << shape[0] << " line " << i;
    }
  }
}

// A bad or missing value of an option: status 2, one line on standard
// error, naming the value meant where it is near one, nothing on standard
// output.
TEST(Namedice, RefusesBadValues) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::string seed_wanted =
      "give a whole number from 0 to 4294967295, as --seed=N\n";
  const std::string format_wanted =
      "give one of text, tsv, csv, jsonl, as --format=FORMAT\n";
  const std::string format_and =
      "give one of text, tsv, csv, jsonl, as --format=FORMAT; did you mean ";
  for (const Case& c : {
           Case{{"--seed="}, "invalid seed in '--seed=': " + seed_wanted},
           Case{{"--seed=-1"}, "invalid seed in '--seed=-1': " + seed_wanted},
           Case{{"--seed=x"}, "invalid seed in '--seed=x': " + seed_wanted},
           Case{{"--seed=4294967296"},
                "invalid seed in '--seed=4294967296': " + seed_wanted},
           Case{{"--seed=1e3"}, "invalid seed in '--seed=1e3': " + seed_wanted},
           Case{{"--seed", "-n5"}, "invalid seed in '-n5': " + seed_wanted},
           Case{{"--seed"}, "option '--seed' needs a value: " + seed_wanted},
           Case{{"--format=xml"},
                "invalid format in '--format=xml': " + format_wanted},
           Case{{"--format="},
                "invalid format in '--format=': " + format_wanted},
           // Formats are lower case; the nearest one is named.
           Case{{"--format", "JSONL"},
                "invalid format in 'JSONL': " + format_and +
                    "'--format=jsonl'?\n"},
           Case{{"--format=json"},
                "invalid format in '--format=json': " + format_and +
                    "'--format=jsonl'?\n"},
           Case{{"--format=CSV"},
                "invalid format in '--format=CSV': " + format_and +
                    "'--format=csv'?\n"},
           Case{{"--plain", "--format"},
                "option '--format' needs a value: " + format_wanted},
           Case{{"--gender=Female"},
                "invalid gender in '--gender=Female': give one of male, "
                "female, mixed, none (or m, M, f, F), as --gender=GENDER; did "
                "you mean '--gender=female'?\n"},
           Case{{"--gender", "both"},
                "invalid gender in 'both': give one of male, female, mixed, "
                "none (or m, M, f, F), as --gender=GENDER; did you mean "
                "'--gender=mixed'?\n"},
           // A value is shown as an argument is in a warning: control
           // characters escaped, and cut short.
           Case{{"--format", "csv\x1b[0m"},
                "invalid format in 'csv\\x1B[0m': " + format_wanted},
           Case{{"--seed=" + std::string(100, '7')},
                "invalid seed in '--seed=" + std::string(33, '7') +
                    "...': " + seed_wanted},
           Case{{"--spelling=German"},
                "invalid spelling in '--spelling=German': give one of "
                "listed, plain, german, as --spelling=FORM; did you mean "
                "'--spelling=german'?\n"},
           Case{{"--spelling", "deutsch"},
                "invalid spelling in 'deutsch': give one of listed, plain, "
                "german, as --spelling=FORM; did you mean "
                "'--spelling=german'?\n"},
           Case{{"--spelling"},
                "option '--spelling' needs a value: give one of listed, "
                "plain, german, as --spelling=FORM\n"},
           Case{{"--skip=-3"},
                "invalid count of names to skip in '--skip=-3': give a whole "
                "number from 0 to 18446744073709551615, as --skip=K\n"},
           Case{{"--header"},
                "--header needs --format=tsv or --format=csv: text and jsonl "
                "have no header line\n"},
           Case{{"--unique", "--skip=269", "-gx"},
                "--unique: these options give only 271 distinct names, fewer "
                "than the 272 that --skip=269 and -n3 ask for\n"},
           Case{{"--unique", "--skip=27098", "--plain"},
                "--unique: these options give only 27100 distinct names, "
                "fewer than the 27101 that --skip=27098 and -n3 ask for\n"},
           Case{{"--unique", "-f0"},
                "--unique: these options give only 1 distinct name, fewer "
                "than the 3 asked for\n"},
           Case{{"--unique", "--skip=18446744073709551614"},
                "--unique: --skip and -n ask for more than "
                "18446744073709551615 names\n"},
       }) {
    std::vector<std::string> argv{"namedice", "-n3"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const ProcessResult result = run_program(argv);
    EXPECT_EQ(result.exit_code, 2) << c.arguments[0];
    EXPECT_EQ(result.out, "") << c.arguments[0];
    EXPECT_EQ(as_text(result.err), "namedice: " + c.message);
  }
  if (WINDOWS) {
    return;  // Windows turns such bytes into its code page's characters
  }
  const ProcessResult bytes = run_program({"namedice", "--gender=m\xe4nn"});
  EXPECT_EQ(bytes.exit_code, 2);
  EXPECT_EQ(bytes.err,
            "namedice: invalid gender in '--gender=m\\xE4nn': give one of "
            "male, female, mixed, none (or m, M, f, F), as --gender=GENDER\n");
}

// The message for a bad word names every word the option takes, and no
// other: "one of A, B (or C, D), as ...".
TEST(Namedice, RefusalsListEveryWordTaken) {
  for (const LongOption& option : LONG_OPTIONS) {
    if (option.takes != Takes::word) {
      continue;
    }
    const std::string name(option.name);
    const ProcessResult result = run_program({"namedice", name + "=?"});
    SCOPED_TRACE(name);
    EXPECT_EQ(result.exit_code, 2);
    const std::string err = as_text(result.err);
    const std::size_t from = err.find("give one of ");
    const std::size_t to = err.find(", as " + name + "=");
    ASSERT_NE(from, std::string::npos) << err;
    ASSERT_NE(to, std::string::npos) << err;
    std::string list = err.substr(from + 12, to - from - 12);
    if (const std::size_t at = list.find(" (or "); at != std::string::npos) {
      list.replace(at, 5, ", ");
    }
    if (const std::size_t at = list.find(')'); at != std::string::npos) {
      list.erase(at, 1);
    }
    std::multiset<std::string> listed;
    for (std::size_t start = 0;;) {
      const std::size_t end = list.find(", ", start);
      listed.insert(list.substr(start, end - start));
      if (end == std::string::npos) {
        break;
      }
      start = end + 2;
    }
    std::multiset<std::string> taken;
    for (const OptionWord& word : option.words) {
      taken.insert(std::string(word.word));
    }
    EXPECT_EQ(listed, taken) << err;
  }
}

// A -gC after --gender sets the gender, in either case of the letter: the
// run prints what it prints with the -gC alone.
TEST(Namedice, AShortGenderOverridesAnEarlierGenderOption) {
  struct Case {
    std::vector<std::string> overridden;
    std::vector<std::string> alone;
  };
  for (const Case& c : {
           Case{{"--gender=mixed", "-GF"}, {"-gF"}},
           Case{{"--gender=mixed", "-gf"}, {"-gf"}},
           Case{{"--gender=female", "-Gx"}, {"-gx"}},
           Case{{"--gender", "none", "-GM"}, {"-GM"}},
       }) {
    std::vector<std::string> overridden = {"namedice", "--seed=5", "-n200"};
    overridden.insert(overridden.end(), c.overridden.begin(),
                      c.overridden.end());
    std::vector<std::string> alone = {"namedice", "--seed=5", "-n200"};
    alone.insert(alone.end(), c.alone.begin(), c.alone.end());
    const ProcessResult with_gender = run_program(overridden);
    const ProcessResult without = run_program(alone);
    SCOPED_TRACE(c.overridden.back());
    EXPECT_EQ(with_gender.exit_code, 0);
    EXPECT_EQ(without.exit_code, 0);
    EXPECT_EQ(lines_of(as_text(without.out)).size(), 200U);
    EXPECT_EQ(with_gender.out, without.out);
  }
}

// --unique takes every distinct name a shape has, and refuses one more:
// with -gx there are 271 surnames ("Heinemann" is listed twice), in the
// default shape 27100 names.
TEST(Namedice, UniqueTakesAllTheDistinctNamesAndNoMore) {
  using namedice::Form;
  using namedice::Format;
  using namedice::Gender;
  struct Case {
    std::vector<std::string> options;
    std::uint64_t skip;
    std::uint64_t count;
    namedice::Shape shape;
    namedice::Style style;
  };
  for (const Case& c : {
           Case{{"-gx", "-n271"}, 0, 271, {Gender::none, 1, 1}, {}},
           Case{{"--skip=200", "-gx", "-n71"},
                200,
                71,
                {Gender::none, 1, 1},
                {}},
           Case{{"--skip=271", "-gx", "-n0"}, 271, 0, {Gender::none, 1, 1}, {}},
           Case{{"-n27100"}, 0, 27100, {}, {}},
           Case{{"-n27100", "--plain", "--format=csv"},
                0,
                27100,
                {},
                {Format::csv, Form::plain}},
           Case{{"-gx", "-n271", "--spelling=german"},
                0,
                271,
                {Gender::none, 1, 1},
                {Format::text, Form::german}},
       }) {
    std::vector<std::string> argv = {"namedice", "--seed=2026", "--unique"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    std::string expected;
    namedice::Dice dice(2026);
    ASSERT_EQ(namedice::write_distinct_names(
                  [&expected](std::string_view block) {
                    expected += block;
                    return true;
                  },
                  dice, c.skip, c.count, c.shape, c.style),
              std::errc{});
    const ProcessResult result = run_program(argv);
    SCOPED_TRACE(c.options[0]);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> lines = lines_of(as_text(result.out));
    EXPECT_EQ(lines.size(), c.count);
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(),
              c.count);
    EXPECT_EQ(as_text(result.out), expected);
  }

  struct TooMany {
    std::vector<std::string> options;
    std::string message;
  };
  for (const TooMany& c : {
           TooMany{{"-gx", "-n272"},
                   "namedice: --unique: these options give only 271 distinct "
                   "names, fewer than the 272 asked for\n"},
           TooMany{{"--skip=200", "-gx", "-n72"},
                   "namedice: --unique: these options give only 271 distinct "
                   "names, fewer than the 272 that --skip=200 and -n72 ask "
                   "for\n"},
           // -n0 asks for nothing after the skip, which must still be there.
           TooMany{{"--skip=272", "-gx", "-n0"},
                   "namedice: --unique: these options give only 271 distinct "
                   "names, fewer than the 272 that --skip=272 and -n0 ask "
                   "for\n"},
           TooMany{{"-n27101"},
                   "namedice: --unique: these options give only 27100 "
                   "distinct names, fewer than the 27101 asked for\n"},
           TooMany{{"-gx", "-n272", "--spelling=german"},
                   "namedice: --unique: these options give only 271 distinct "
                   "names, fewer than the 272 asked for\n"},
           // More than one round of a seed's names: the header neither.
           TooMany{{"-f2", "-s2", "-n536870913", "--format=csv", "--header"},
                   "namedice: --unique: the names of every seed repeat after "
                   "536870912 names, fewer than the 536870913 asked for\n"},
           TooMany{{"-f20", "--skip=2147483648", "-n1"},
                   "namedice: --unique: the names of every seed repeat after "
                   "at most 2147483648 names, fewer than the 2147483649 that "
                   "--skip=2147483648 and -n1 ask for\n"},
       }) {
    std::vector<std::string> argv = {"namedice", "--seed=2026", "--unique"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    const ProcessResult result = run_program(argv);
    SCOPED_TRACE(c.options.back());
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(as_text(result.err), c.message);
  }
}

// A table for 2^31 names of -f20 takes 32 GiB: on a machine with less, the
// run writes nothing, not even the header, and says how much it needs.
TEST(Namedice, RefusesATableLargerThanTheMachine) {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kib = 0;
  if (!(meminfo >> key >> kib) || key != "MemTotal:" ||
      kib >= (std::uint64_t{32} << 20U)) {
    GTEST_SKIP() << "needs Linux with less than 32 GiB of memory";
  }
  const ProcessResult result =
      run_program({"namedice", "-f20", "--unique", "--skip=2147483647", "-n1",
                   "--format=tsv", "--header"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  // One line, which names the limit where a cgroup's is smaller.
  const std::string said = as_text(result.err);
  EXPECT_EQ(said.rfind("namedice: --unique: not enough memory for 2147483648 "
                       "distinct names (about 34.4 GB)",
                       0),
            0U)
      << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

// Under a limit on its address space (ulimit -v), a run whose table would
// pass it as it doubles is refused before anything is written, the header
// neither; one that fits runs as without the limit. Natively on POSIX
// systems only: under qemu-user the emulator's own address space would
// count, and the sanitizers' reservations pass any such limit.
TEST(Namedice, RefusesATableBeyondTheAddressSpaceLimit) {
  if (WINDOWS || EMULATED || SANITIZED) {
    GTEST_SKIP() << "needs a native POSIX build without sanitizers";
  }
  const auto limited = [](const std::string& arguments) {
    return run_process("/bin/sh",
                       {"sh", "-c",
                        "ulimit -v 92000 && exec '" + PROGRAM +
                            "' --seed=1 -f3 -s3 --unique " + arguments});
  };
  // 5,000,000 names: a table of 67 MB, which maps 105 MB as it doubles.
  const ProcessResult refused =
      limited("--skip=4999999 -n1 --format=tsv --header");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "namedice: --unique: not enough memory for 5000000 distinct names "
            "(about 67 MB) under this process's address space limit "
            "(ulimit -v)\n");
  // 2,000,000 names: 34 MB, 55 MB as it doubles.
  const ProcessResult fits = limited("--skip=1999999 -n1");
  EXPECT_EQ(fits.exit_code, 0);
  EXPECT_EQ(fits.err, "");
  const ProcessResult unlimited =
      run_program({"namedice", "--seed=1", "-f3", "-s3", "--unique",
                   "--skip=1999999", "-n1"});
  EXPECT_EQ(unlimited.exit_code, 0);
  EXPECT_EQ(fits.out, unlimited.out);
  EXPECT_NE(fits.out, "");
}

// A seed's names come round after 2^31 draws: -f2 -s2 takes 4 a name.
TEST(Namedice, ASeedsNamesComeRoundAfterTheirPeriod) {
  const ProcessResult first =
      run_program({"namedice", "--seed=1", "-f2", "-s2", "-n2"});
  const ProcessResult round = run_program(
      {"namedice", "--seed=1", "-f2", "-s2", "--skip=536870912", "-n2"});
  const ProcessResult half = run_program(
      {"namedice", "--seed=1", "-f2", "-s2", "--skip=268435456", "-n2"});
  EXPECT_EQ(first.exit_code, 0);
  EXPECT_EQ(round.out, first.out);
  EXPECT_NE(half.out, first.out);
}

TEST(Namedice, HelpAndVersion) {
  const ProcessResult help = run_program({"nd", "-n5", "--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.err, "");
  const std::string text = as_text(help.out);
  EXPECT_EQ(text.rfind("Usage: nd [OPTION]...\n", 0), 0U);
  EXPECT_TRUE(text.ends_with(
      "distinct names than there are or than the seed's names hold.\n"))
      << text;
  // Every long option is in the help.
  for (const LongOption& option : LONG_OPTIONS) {
    EXPECT_NE(text.find("  " + std::string(option.name)), std::string::npos)
        << option.name;
  }

  const ProcessResult version = run_program({"nd", "--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(as_text(version.out),
            "namedice " + std::string(namedice::version()) + "\n");
}

TEST(Namedice, OtherLongOptionsAreIgnored) {
  const ProcessResult result =
      run_and_check({"namedice", "--seedling", "--verbose", "--help=me"});
  EXPECT_EQ(lines_of(as_text(result.out)).size(), 1U);
}

TEST(Namedice, CountsThatPrintNothing) {
  for (const char* count : {"-n0", "-n-5", "-n-2147483648", "-n-99999999999"}) {
    const ProcessResult result = run_and_check({"namedice", count});
    EXPECT_EQ(result.out, "") << count;
  }
  // Nothing follows the skip, which rolls through names for minutes when
  // taken: it is not, and no notice of it is given.
  const ProcessResult skipped =
      run_and_check({"namedice", "-f20", "--skip=1000000000000000", "-n0"});
  EXPECT_EQ(skipped.out, "");
}

TEST(Namedice, ReportsOutputItCouldNotWrite) {
  struct Case {
    StdoutTarget target;
    const char* count;
  };
  std::vector<Case> cases = {{StdoutTarget::closed, "-n5"}};
  if (!WINDOWS) {
    cases.push_back({StdoutTarget::full_disk, "-n100"});
    cases.push_back({StdoutTarget::full_disk, "-n2147483647"});
  }
  for (const Case& c : cases) {
    const ProcessResult result = run_program({"namedice", c.count}, c.target);
    SCOPED_TRACE(c.count);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err.rfind("namedice: write error: ", 0), 0U) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  }
}

TEST(Namedice, EndsQuietlyWhenTheReaderGoesAway) {
  std::vector<StdoutTarget> targets = {StdoutTarget::hang_up};
  if (!WINDOWS) {
    targets.push_back(StdoutTarget::hang_up_no_sigpipe);
  }
  for (StdoutTarget target : targets) {
    const ProcessResult result =
        run_program({"namedice", "-n100000000"}, target);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.err, "");
    ASSERT_FALSE(result.out.empty());
    EXPECT_EQ(result.out.back(), '\n');
#ifdef SIGPIPE
    if (target == StdoutTarget::hang_up) {
      EXPECT_EQ(result.signal, SIGPIPE);
      continue;
    }
#endif
    EXPECT_EQ(result.exit_code, 1);
  }
}

// The harness gives up on a child that neither ends nor closes its output:
// the helper prints a line and sleeps for ten minutes.
TEST(Subprocess, KillsAChildThatHangsAtItsDeadline) {
  static ProcessResult result;  // the failure check below takes no locals
  EXPECT_NONFATAL_FAILURE(
      result = run_built(HANG_HELPER, {"hang"}, StdoutTarget::pipe,
                         std::chrono::seconds(2)),
      "did not end within 2000 ms; killed");
  EXPECT_TRUE(result.timed_out);
  EXPECT_EQ(as_text(result.out), "hanging\n");
}

}  // namespace
