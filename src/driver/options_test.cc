// Tests of the argument scans, short and long.

#include "driver/options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Most tests here run a scan over a table of inputs and compare the result field by field, with
// the input in the failure message. The short scan has a parameterized table, and plain tests for
// very long and very short arguments. The long scan has two tables, one mostly for actions and bad
// values and one for the settings that combine. The last tests hold the option table against the
// scan, and check that the scan keeps to the span it is given. The two bounds below are what
// saturated counts are expected to reach.
constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();

// The value, whether there was a digit, whether the value is in range, and
// where the rest starts: everything the scan and the warnings read.
TEST(ReadCount, FollowsAtoiAndSaturates) {
  // The rest is given as an offset because each row owns its text, and the address is known only
  // once the row exists.
  struct Case {
    std::string text;
    std::int32_t value;
    bool any_digit;
    bool in_range;
    std::size_t rest;  // where the rest starts in `text`
  };
  // A thousand digits are far beyond 64 bits, so these rows fail if the magnitude is not capped.
  // Their offsets of 1000 and 1001 also show that the digits after the cap are still passed over.
  const std::string many_nines(1000, '9');
  // The braced list lives until the loop ends, so the pointer that read_count returns into
  // `c.text` is still good when it is compared.
  for (const Case& c : {
           // Without a digit the value is 0 and in range, and the rest starts where digits were
           // expected: " +x" gives 2, behind the space and the sign. The bounds are tried on
           // either side: 2147483648 is out of range, -2147483648 is in range and -2147483649 is
           // not.
           Case{"3", 3, true, true, 1},
           Case{"+3", 3, true, true, 2},
           Case{"-3", -3, true, true, 2},
           Case{"0", 0, true, true, 1},
           Case{"-0", 0, true, true, 2},
           Case{"007", 7, true, true, 3},
           Case{" 7", 7, true, true, 2},
           Case{"\t\n\v\f\r 7", 7, true, true, 7},
           Case{"3x", 3, true, true, 1},
           Case{"12 34", 12, true, true, 2},
           Case{"", 0, false, true, 0},
           Case{"x", 0, false, true, 0},
           Case{"=5", 0, false, true, 0},
           Case{"-", 0, false, true, 1},
           Case{" +x", 0, false, true, 2},
           Case{"- 3", 0, false, true, 1},
           Case{"+-3", 0, false, true, 1},
           Case{"--3", 0, false, true, 1},
           Case{"\xa0"
                "3",
                0, false, true, 0},  // not white space in the C locale
           Case{"2147483647", MAX, true, true, 10},
           Case{"2147483648", MAX, true, false, 10},
           Case{"2147483649", MAX, true, false, 10},
           Case{"99999999999", MAX, true, false, 11},
           Case{"-2147483648", MIN, true, true, 11},
           Case{"-2147483649", MIN, true, false, 11},
           Case{"-2147483650", MIN, true, false, 11},
           Case{"-99999999999", MIN, true, false, 12},
           Case{"21474836470", MAX, true, false, 11},
           Case{many_nines + "x", MAX, true, false, 1000},
           Case{"-" + many_nines, MIN, true, false, 1001},
           Case{std::string(1000, '0') + "42", 42, true, true, 1002},
       }) {
    const CountReading reading = read_count(c.text.c_str());
    EXPECT_EQ(reading.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(reading.any_digit, c.any_digit) << '"' << c.text << '"';
    EXPECT_EQ(reading.in_range, c.in_range) << '"' << c.text << '"';
    // Both sides are plain character pointers, so this compares addresses and not text. The rest
    // has to lie in the very string that was passed in.
    EXPECT_EQ(reading.rest, c.text.c_str() + c.rest) << '"' << c.text << '"';
  }
}

TEST(ScanArguments, TakesAMebibyteArgument) {
  // The shift makes 1048576 digits. As a count they saturate, as a gender only the first '7' is
  // kept, and behind the unknown letter x they change nothing, which leaves the name count at its
  // default of 1.
  const std::string digits(1 << 20, '7');
  const std::string given = "-f" + digits;
  const std::string gender = "-g" + digits;
  const std::string ignored = "-x" + digits;
  NameOptions options;
  scan_arguments(
      std::vector<const char*>{given.c_str(), gender.c_str(), ignored.c_str()},
      options);
  EXPECT_EQ(options.given_count, MAX);
  EXPECT_EQ(options.gender, '7');
  EXPECT_EQ(options.name_count, 1);
}

// Short arguments, each in a heap block of exactly its length and
// terminator, so that a read past the end is one AddressSanitizer reports:
// string literals and std::string leave spare bytes after the terminator.
// None of them sets an option.
TEST(ScanArguments, ReadsShortArgumentsNoFurtherThanTheirEnd) {
  // The blocks own the memory and `arguments` only points into it. When this vector grows it moves
  // the owners, not the heap arrays, so the pointers taken earlier stay good.
  std::vector<std::unique_ptr<char[]>> blocks;
  std::vector<const char*> arguments;
  for (const char* text : {"-", "", "-f", "-s", "-n", "-g", "-G", "-x", "--",
                           "f", "-F", "-N", "-S"}) {
    // The one more is for the terminator, which the copy below includes. The empty string thus
    // gets a block of a single byte, where reading even the second character is out of bounds.
    const std::size_t size = std::strlen(text) + 1;
    blocks.push_back(std::make_unique<char[]>(size));
    std::memcpy(blocks.back().get(), text, size);
    arguments.push_back(blocks.back().get());
  }
  NameOptions options;
  scan_arguments(arguments, options);
  // Comparing with a fresh object keeps this test right if the defaults in the header change.
  const NameOptions unchanged;
  EXPECT_EQ(options.name_count, unchanged.name_count);
  EXPECT_EQ(options.given_count, unchanged.given_count);
  EXPECT_EQ(options.surname_count, unchanged.surname_count);
  EXPECT_EQ(options.gender, unchanged.gender);
  // The long scan also looks at the second and third characters, through is_short_option, so it is
  // run over the same tight blocks.
  const LongOptions long_options = scan_long_options(arguments);
  EXPECT_EQ(long_options.action, LongOptions::Action::run);
  EXPECT_EQ(long_options.gender, std::nullopt);
}

// The pointers are to string literals, which last for the whole program, so GoogleTest may copy
// and keep the cases freely.
struct ScanCase {
  std::vector<const char*> arguments;
  NameOptions expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScanCase. Without it a failing case would be printed as raw bytes instead of its arguments.
void PrintTo(const ScanCase& c, std::ostream* os) {
  for (const char* argument : c.arguments) {
    *os << '"' << argument << "\" ";
  }
}

// The instantiated table runs under the name Table/ScanArguments, apart from the plain
// ScanArguments tests above, so a test filter has to allow for both.
class ScanArguments : public testing::TestWithParam<ScanCase> {};

// Each case starts from default options, so an expected {1, 1, 1, 'M'} says that the scan applied
// nothing, or set a value equal to the default.
TEST_P(ScanArguments, SetsTheOptions) {
  NameOptions options;
  scan_arguments(GetParam().arguments, options);
  const NameOptions& expected = GetParam().expected;
  EXPECT_EQ(options.name_count, expected.name_count);
  EXPECT_EQ(options.given_count, expected.given_count);
  EXPECT_EQ(options.surname_count, expected.surname_count);
  EXPECT_EQ(options.gender, expected.gender);
}

// Expected options are {name_count, given_count, surname_count, gender}.
INSTANTIATE_TEST_SUITE_P(
    Table, ScanArguments,
    testing::Values(
        ScanCase{{}, {1, 1, 1, 'M'}},
        ScanCase{{"-f2", "-s2", "-n5", "-gf"}, {5, 2, 2, 'f'}},
        ScanCase{{"-F2", "-S2", "-N5", "-GF"}, {5, 2, 2, 'F'}},
        ScanCase{{"-gfemale"}, {1, 1, 1, 'f'}},
        ScanCase{{"-gx"}, {1, 1, 1, 'x'}},
        ScanCase{{"-g\xff"}, {1, 1, 1, '\xff'}},
        ScanCase{{"-n3", "-n1"}, {1, 1, 1, 'M'}},
        ScanCase{{"-gf", "-gm"}, {1, 1, 1, 'm'}},
        ScanCase{{"-f+3"}, {1, 3, 1, 'M'}}, ScanCase{{"-f-3"}, {1, -3, 1, 'M'}},
        ScanCase{{"-f 7"}, {1, 7, 1, 'M'}}, ScanCase{{"-fx"}, {1, 0, 1, 'M'}},
        ScanCase{{"-n3x"}, {3, 1, 1, 'M'}},
        ScanCase{{"-n99999999999", "-f-99999999999"}, {MAX, MIN, 1, 'M'}},
        // Ignored: too short, no such letter, no minus sign, stray words.
        ScanCase{{"-f", "-s", "-n", "-g"}, {1, 1, 1, 'M'}},
        ScanCase{{"-f", "3"}, {1, 1, 1, 'M'}},
        ScanCase{{"-x5", "-a1", "-m2", "--5", "--seed=3"}, {1, 1, 1, 'M'}},
        ScanCase{{"f2", "n3", "x", "", "-", "--"}, {1, 1, 1, 'M'}},
        // An option letter second does not make an option without the minus.
        ScanCase{{"xn5", "+f3", "xs2", "/gf", " n4"}, {1, 1, 1, 'M'}},
        ScanCase{{"name", "-n2", "other", "-s3"}, {2, 1, 3, 'M'}}));

TEST(ScanLongOptions, SeedsFormatsHelpAndVersion) {
  using Action = LongOptions::Action;
  using namedice::Form;
  using namedice::Format;
  // This is the default style, which the rows also use to fill the style's place when they have to
  // name a later field.
  constexpr namedice::Style text{};
  constexpr namedice::Style tsv{Format::tsv, Form::listed};
  // Rows are filled in order and may stop early, the remaining fields taking their defaults.
  // Reordering the fields would change what the rows mean.
  struct Case {
    std::vector<const char*> arguments;
    Action action;
    // The seed and the style are compared only when the action is run. In the rows for bad values
    // they merely hold the place.
    std::optional<std::uint32_t> seed = std::nullopt;
    namedice::Style style = {};
    // For a bad value: the argument named as holding it ("" for none).
    std::string_view bad_argument = {};
    // And the value itself, where it is not all of that argument.
    std::string_view bad_value = bad_argument;
  };
  // The order within a row matters, since the first help, version or bad value ends the scan:
  // "--help --seed=x" gives help, while "--seed=x --help" gives a bad seed. The same holds for the
  // last row, where help returns before the header is checked against the format.
  for (const Case& c : {
           Case{{"-n3", "--other", "-gf"}, Action::run},
           Case{{"--seed=0"}, Action::run, 0U},
           Case{{"--seed=1", "-n3"}, Action::run, 1U},
           Case{{"--seed=4294967295"}, Action::run, 4294967295U},
           // Any number of leading zeros: only the value counts.
           Case{{"--seed=0000000000007"}, Action::run, 7U},
           Case{{"--seed=00000000000000000000004294967295"},
                Action::run,
                4294967295U},
           Case{{"--seed=000"}, Action::run, 0U},
           Case{{"--seed=00000000004294967296"},
                Action::bad_seed,
                {},
                text,
                "--seed=00000000004294967296",
                "00000000004294967296"},
           Case{{"--seed=7", "--seed=9"}, Action::run, 9U},
           Case{{"--seedling", "-seed=3"}, Action::run},
           Case{{"--seed="}, Action::bad_seed, {}, text, "--seed=", ""},
           Case{{"--seed=-1"}, Action::bad_seed, {}, text, "--seed=-1", "-1"},
           Case{{"--seed=+1"}, Action::bad_seed, {}, text, "--seed=+1", "+1"},
           Case{{"--seed= 1"}, Action::bad_seed, {}, text, "--seed= 1", " 1"},
           Case{
               {"--seed=12x"}, Action::bad_seed, {}, text, "--seed=12x", "12x"},
           Case{{"--seed=4294967296"},
                Action::bad_seed,
                {},
                text,
                "--seed=4294967296",
                "4294967296"},
           Case{{"--seed=99999999999"},
                Action::bad_seed,
                {},
                text,
                "--seed=99999999999",
                "99999999999"},
           // The value as the next argument, whatever it holds.
           Case{{"--seed", "42", "-n2"}, Action::run, 42U},
           Case{{"--seed", "7", "--seed=8", "--seed", "9"}, Action::run, 9U},
           Case{{"--seed", "-n2"}, Action::bad_seed, {}, text, "-n2"},
           Case{{"--seed", "--help"}, Action::bad_seed, {}, text, "--help"},
           Case{{"--seed", ""}, Action::bad_seed, {}, text, ""},
           Case{{"-n2", "--seed"}, Action::bad_seed},
           Case{{"--help", "--seed=x"}, Action::help},
           Case{{"--seed=x", "--help"},
                Action::bad_seed,
                {},
                text,
                "--seed=x",
                "x"},
           Case{{"-n2", "--version", "--help"}, Action::version},
           Case{{"--HELP", "-help", "--help=1"}, Action::run},
           // Formats and --plain.
           Case{{"--format=text"}, Action::run, {}, text},
           Case{{"--format=tsv"}, Action::run, {}, tsv},
           Case{{"--format=csv", "--plain"},
                Action::run,
                {},
                {Format::csv, Form::plain}},
           Case{{"--plain", "--format", "jsonl"},
                Action::run,
                {},
                {Format::jsonl, Form::plain}},
           Case{{"--format=csv", "--format=tsv"}, Action::run, {}, tsv},
           Case{{"--format", "tsv", "--seed", "3"}, Action::run, 3U, tsv},
           Case{{"--format=xml"},
                Action::bad_format,
                {},
                text,
                "--format=xml",
                "xml"},
           Case{{"--format=TSV"},
                Action::bad_format,
                {},
                text,
                "--format=TSV",
                "TSV"},
           Case{{"--format="}, Action::bad_format, {}, text, "--format=", ""},
           Case{{"--format", "json"}, Action::bad_format, {}, text, "json"},
           Case{{"--format"}, Action::bad_format},
           Case{{"--formats=tsv", "--plain=1", "--Plain"}, Action::run},
           // Spellings: --plain is --spelling=plain, and the later wins.
           Case{{"--spelling=german"},
                Action::run,
                {},
                {Format::text, Form::german}},
           Case{{"--spelling", "plain", "--format=csv"},
                Action::run,
                {},
                {Format::csv, Form::plain}},
           Case{{"--plain", "--spelling=listed"}, Action::run, {}, text},
           Case{{"--spelling=german", "--plain"},
                Action::run,
                {},
                {Format::text, Form::plain}},
           Case{{"--spellings=german", "--spelling=plain=1"},
                Action::bad_spelling,
                {},
                text,
                "--spelling=plain=1",
                "plain=1"},
           Case{{"--spelling=German"},
                Action::bad_spelling,
                {},
                text,
                "--spelling=German",
                "German"},
           Case{{"--spelling="},
                Action::bad_spelling,
                {},
                text,
                "--spelling=",
                ""},
           Case{{"--spelling", "--plain"},
                Action::bad_spelling,
                {},
                text,
                "--plain"},
           Case{{"--spelling"}, Action::bad_spelling},
           Case{{"--gender=Male"},
                Action::bad_gender,
                {},
                text,
                "--gender=Male",
                "Male"},
           Case{{"--gender"}, Action::bad_gender},
           Case{{"--skip"}, Action::bad_skip},
           Case{{"--skip=-1"}, Action::bad_skip, {}, text, "--skip=-1", "-1"},
           Case{{"--skip=18446744073709551616"},
                Action::bad_skip,
                {},
                text,
                "--skip=18446744073709551616",
                "18446744073709551616"},
           Case{{"--header"}, Action::bad_header},
           Case{{"--header", "--format=jsonl"}, Action::bad_header},
           Case{{"--header", "--format=csv", "--help"}, Action::help},
       }) {
    const LongOptions options = scan_long_options(c.arguments);
    // The arguments are joined into one line so that a failure shows which row it came from.
    std::string words;
    for (const char* argument : c.arguments) {
      words += std::string(argument) + ' ';
    }
    EXPECT_EQ(options.action, c.action) << words;
    // Settings are compared only for a run, because any other action may have left the scan before
    // it read them all.
    if (c.action == Action::run) {
      EXPECT_EQ(options.seed, c.seed) << words;
      EXPECT_EQ(options.style.format, c.style.format) << words;
      EXPECT_EQ(options.style.form, c.style.form) << words;
    } else if (c.action != Action::help && c.action != Action::version) {
      // The null data pointer tells a row without a bad argument from one that expects an empty
      // string. "--seed" as the last argument expects null, while "--seed" followed by "" expects
      // a value that is there and empty. A bad header names no argument either.
      const bool missing = c.bad_argument.data() == nullptr;
      EXPECT_EQ(options.bad_argument == nullptr, missing) << words;
      EXPECT_EQ(options.bad_value == nullptr, missing) << words;
      // A failed EXPECT does not stop the test, so the pointers are tested again before a
      // string_view is made from them, which must not be done with null.
      if (!missing && options.bad_argument != nullptr &&
          options.bad_value != nullptr) {
        // The views make this a comparison of the text, where two character pointers would be
        // compared by address.
        EXPECT_EQ(std::string_view(options.bad_argument), c.bad_argument)
            << words;
        EXPECT_EQ(std::string_view(options.bad_value), c.bad_value) << words;
      }
    }
  }
}

// --gender (overridden by a later -gC, which the short scan applies),
// --skip, --unique and --header.
TEST(ScanLongOptions, GenderSkipUniqueAndHeader) {
  using namedice::Gender;
  // The last three fields default to what the scan yields when their options are absent, so a row
  // names them only as far as it needs.
  struct Case {
    std::vector<const char*> arguments;
    // Empty stands for two cases that the result does not tell apart: no --gender at all, and one
    // that a later -gC has cleared.
    std::optional<Gender> gender;
    std::uint64_t skip = 0;
    bool unique = false;
    bool header = false;
  };
  // Position decides between the two ways to set the gender: "--gender=mixed -gf" ends up empty,
  // while "-gf --gender=mixed" keeps mixed. The largest skip, 18446744073709551615, is tried here
  // with leading zeros, and the number after it is among the bad values of the test above.
  for (const Case& c : {
           Case{{"-n3"}, std::nullopt},
           Case{{"--gender=mixed"}, Gender::mixed},
           Case{{"--gender", "female", "-n2"}, Gender::female},
           Case{{"--gender=male", "--gender=none"}, Gender::none},
           // The letters -g takes for the two lists.
           Case{{"--gender=m"}, Gender::male},
           Case{{"--gender", "M"}, Gender::male},
           Case{{"--gender=f"}, Gender::female},
           Case{{"--gender=F"}, Gender::female},
           // A -gC in either case of the letter, whatever C is.
           Case{{"--gender=mixed", "-gf"}, std::nullopt},
           Case{{"--gender=mixed", "-GF"}, std::nullopt},
           Case{{"--gender=female", "-Gx"}, std::nullopt},
           Case{{"--gender", "none", "-Gm", "-n2"}, std::nullopt},
           Case{{"-gf", "--gender=mixed"}, Gender::mixed},
           Case{{"--gender=mixed", "-g"}, Gender::mixed},  // -g alone: nothing
           Case{{"--skip=0"}, std::nullopt, 0},
           Case{{"--skip=000018446744073709551615"},
                std::nullopt,
                18446744073709551615U},
           Case{{"--skip", "12", "--skip=7"}, std::nullopt, 7},
           Case{{"--unique", "--header", "--format=csv"},
                std::nullopt,
                0,
                true,
                true},
           Case{{"--format=tsv", "--header"}, std::nullopt, 0, false, true},
       }) {
    const LongOptions options = scan_long_options(c.arguments);
    // The ASSERT ends the test at the first row that does not run, since the settings below would
    // then mean little. The message reads the first argument, so no row may have an empty list.
    ASSERT_EQ(options.action, LongOptions::Action::run) << c.arguments[0];
    EXPECT_EQ(options.gender, c.gender) << c.arguments[0];
    EXPECT_EQ(options.skip, c.skip) << c.arguments[0];
    EXPECT_EQ(options.unique, c.unique) << c.arguments[0];
    EXPECT_EQ(options.header, c.header) << c.arguments[0];
  }
}

// Which values each long option takes, as the suggestions check theirs:
// what the scan takes, and nothing else.
TEST(LongOptionTable, TakesWhatTheScanTakes) {
  // `taken` is the answer expected from takes_value and, for options that take a value, from the
  // scan as well.
  struct Case {
    const char* option;
    const char* value;
    bool taken;
  };
  // Words are taken only as written, so "Female" and "JSONL" are refused. So are "both" and
  // "deutsch", which the table lists as likely words but not as words the options take.
  for (const Case& c : {
           Case{"--seed", "4294967295", true},
           Case{"--seed", "0004294967295", true},
           Case{"--seed", "4294967296", false},
           Case{"--seed", "", false},
           Case{"--seed", "+1", false},
           Case{"--skip", "18446744073709551615", true},
           Case{"--skip", "18446744073709551616", false},
           Case{"--format", "jsonl", true},
           Case{"--format", "JSONL", false},
           Case{"--format", "json", false},
           Case{"--gender", "F", true},
           Case{"--gender", "Female", false},
           Case{"--gender", "both", false},
           Case{"--spelling", "german", true},
           Case{"--spelling", "listed", true},
           Case{"--spelling", "German", false},
           Case{"--spelling", "deutsch", false},
           Case{"--plain", "", false},
           Case{"--plain", "1", false},
       }) {
    // The ASSERT keeps a misspelled option in a row from being followed as a null pointer in the
    // next line.
    const LongOption* const option = find_long_option(c.option);
    ASSERT_NE(option, nullptr) << c.option;
    EXPECT_EQ(takes_value(*option, c.value), c.taken)
        << c.option << '=' << c.value;
    // The string needs a name of its own because the argument array, and the scan's result after
    // it, point into its characters.
    const std::string glued = std::string(c.option) + '=' + c.value;
    const char* const argument[] = {glued.c_str()};
    const LongOptions scanned = scan_long_options(argument);
    // Flags are left out because the scan ignores something like "--plain=1" and still runs,
    // although takes_value says that the flag takes no value.
    if (option->takes != Takes::nothing) {
      EXPECT_EQ(scanned.action == LongOptions::Action::run, c.taken) << glued;
    }
  }
  // Names match exactly: neither another case nor a mere beginning of a name finds the option.
  EXPECT_EQ(find_long_option("--Seed"), nullptr);
  EXPECT_EQ(find_long_option("--see"), nullptr);
  // The likely words of an option stand for words it takes.
  for (const LongOption& option : LONG_OPTIONS) {
    // Options without likely words have an empty span here and are passed over.
    for (const LikelyWord& likely : option.likely) {
      // The two lists of an option must not overlap, and each likely word has to lead to one that
      // is really taken: "w" is refused for --gender while "female", which it stands for, is
      // accepted.
      EXPECT_FALSE(takes_value(option, likely.word)) << likely.word;
      EXPECT_TRUE(takes_value(option, likely.meant)) << likely.meant;
    }
  }
}

// The scan reads no argument past the span it is given, even where the
// span is not the end of the argument vector: here the next pointer would
// give --seed a good value.
TEST(ScanLongOptions, ReadsNothingPastTheArguments) {
  // The first span holds "-n2" and "--seed", with the "7" just outside it. The second holds
  // "--format" alone, with "csv" just outside.
  const char* const vector[] = {"-n2", "--seed", "7", "--format", "csv"};
  const LongOptions seed =
      scan_long_options(std::span<const char* const>(vector, 2));
  EXPECT_EQ(seed.action, LongOptions::Action::bad_seed);
  // A null argument shows that the value was reported as missing, not that some value was read and
  // refused.
  EXPECT_EQ(seed.bad_argument, nullptr);
  const LongOptions format =
      scan_long_options(std::span<const char* const>(vector + 3, 1));
  EXPECT_EQ(format.action, LongOptions::Action::bad_format);
  EXPECT_EQ(format.bad_argument, nullptr);
}

}  // namespace
