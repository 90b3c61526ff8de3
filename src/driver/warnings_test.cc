// Tests of the warnings about the command line and their suggestions.

#include "driver/warnings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/options.h"
#include "support/streams.h"

namespace {

std::string warnings_for(const std::vector<const char*>& arguments) {
  CaptureStream out;
  warn_about_arguments(arguments, out.get());
  return out.contents();
}

struct WarningCase {
  std::vector<const char*> arguments;
  std::string warnings;
};

// Each kind of argument that does nothing, or is read other than as
// written, with the line it draws.
const std::vector<WarningCase>& warning_cases() {
  static const std::vector<WarningCase> cases = {
      // Ordinary use.
      {{"-n3", "-f2", "-S2", "-gfemale"}, ""},
      {{"-GM", "-n-1", "-f+3", "-s 7"}, ""},
      {{"-gx", "-N0"}, ""},
      {{"--seed", "42", "--format", "csv", "--plain", "--gender=mixed",
        "--skip=3", "--unique", "--header"},
       ""},
      {{"--spelling", "german", "--format=csv"}, ""},
      // Leading white space as atoi skips it, every kind of it.
      {{"-n\f3", "-s\r2", "-f\v1"}, ""},
      {{"-g`"}, "namedice: '-g`' is read as -g` (no given names)\n"},
      {{"-g{"}, "namedice: '-g{' is read as -g{ (no given names)\n"},
      {{"-g@"}, "namedice: '-g@' is read as -g@ (no given names)\n"},
      {{"-g["}, "namedice: '-g[' is read as -g[ (no given names)\n"},
      {{"--gender=m", "--gender=F"},
       "namedice: ignoring '--gender=m': the later '--gender=F' overrides "
       "it\n"},
      // A value apart from its letter.
      {{"--seed", "42", "-n", "1000", "--format", "csv"},
       "namedice: ignoring '-n': its value goes right after it, as in "
       "-n1000\n"},
      {{"-f"},
       "namedice: ignoring '-f': its value goes right after it, "
       "as in -f2\n"},
      {{"-g", "f"},
       "namedice: ignoring '-g': its value goes right after "
       "it, as in -gf\n"},
      {{"-g", "female", "-n", "\t5"},
       "namedice: ignoring '-g': its value goes right after it, as in "
       "-gfemale\n"
       "namedice: ignoring '-n': its value goes right after it, as in -n5\n"},
      // A word apart from -g is answered by its meaning, as glued to it.
      {{"-g", "mixed"},
       "namedice: ignoring '-g': for both genders use --gender=mixed\n"},
      {{"-G", "Both"},
       "namedice: ignoring '-G': for both genders use --gender=mixed\n"},
      {{"-g", "boy"},
       "namedice: ignoring '-g': its value goes right after it, as in -gm\n"},
      {{"-G", "woman"},
       "namedice: ignoring '-G': its value goes right after it, as in -Gf\n"},
      // A word shown other than written: its letter is shown glued.
      {{"-g", "m\xff"},
       "namedice: ignoring '-g': its value goes right after it, as in -gm\n"},
      {{"-g", "m2"},
       "namedice: ignoring '-g': its value goes right after it, as in -gf\n"
       "namedice: ignoring 'm2': not an option\n"},
      {{"-n=1000"},
       "namedice: '-n=1000' is read as -n0: its value goes "
       "right after it, as in -n1000\n"},
      // Values read in part.
      {{"-n3x"}, "namedice: '-n3x' is read as -n3: 'x' is ignored\n"},
      {{"-fx"},
       "namedice: '-fx' is read as -f0: the value is a number, "
       "as in -f2\n"},
      {{"-n99999999999"},
       "namedice: '-n99999999999' is read as "
       "-n2147483647, the nearest count there is\n"},
      {{"-gmixed"},
       "namedice: '-gmixed' is read as -gm (male); for both "
       "genders use --gender=mixed\n"},
      {{"-gMIXED"},
       "namedice: '-gMIXED' is read as -gM (male); for both genders use "
       "--gender=mixed\n"},
      {{"-Gmix"},
       "namedice: '-Gmix' is read as -Gm (male); for both genders use "
       "--gender=mixed\n"},
      {{"-gboth"},
       "namedice: '-gboth' is read as -gb (no given names); for both "
       "genders use --gender=mixed\n"},
      {{"-grandom"},
       "namedice: '-grandom' is read as -gr (no given names); for both "
       "genders use --gender=mixed\n"},
      {{"-gw"},
       "namedice: '-gw' is read as -gw (no given names); did you mean "
       "'-gf'?\n"},
      {{"-gwoman"},
       "namedice: '-gwoman' is read as -gw (no given names); did you mean "
       "'-gf'?\n"},
      {{"-gboy"},
       "namedice: '-gboy' is read as -gb (no given names); did you mean "
       "'-gm'?\n"},
      {{"-gm2"}, "namedice: '-gm2' is read as -gm: '2' is ignored\n"},
      {{"-gx-n3"}, "namedice: '-gx-n3' is read as -gx: '-n3' is ignored\n"},
      {{"-g=f"},
       "namedice: '-g=f' is read as -g= (no given names); did "
       "you mean '-gf'?\n"},
      // A first byte beyond ASCII: the whole character is shown.
      {{"-g\xc3\xa4"},
       "namedice: '-g\xc3\xa4' is read as the first byte of '\xc3\xa4' (no "
       "given names)\n"},
      {{"-g\xe2\x99\x80m"},
       "namedice: '-g\xe2\x99\x80m' is read as the first byte of "
       "'\xe2\x99\x80' (no given names); did you mean '-gm'?\n"},
      {{"-g\xff"},
       "namedice: '-g\\xFF' is read as the byte 0xFF (no given names)\n"},
      {{"-g\xc3x"},
       "namedice: '-g\\xC3x' is read as the byte 0xC3 (no given names)\n"},
      {{"-g\xc2\x9b"},
       "namedice: '-g\\xC2\\x9B' is read as the byte 0xC2 (no given names)\n"},
      // Control characters are shown escaped wherever an argument is shown.
      {{"-g\x1b"}, "namedice: '-g\\x1B' is read as -g\\x1B (no given names)\n"},
      {{"-n3\x1b[2J\r"},
       "namedice: '-n3\\x1B[2J\\x0D' is read as -n3: '\\x1B[2J\\x0D' is "
       "ignored\n"},
      {{"-n=\n9"},
       "namedice: '-n=\\x0A9' is read as -n0: its value goes right after it, "
       "as in -n9\n"},
      {{"--count", " 7", "\x7f"},
       "namedice: unknown option '--count'; use -nN, as in -n7\n"
       "namedice: ignoring '\\x7F': not an option\n"},
      {{"--seed", "1\t", "--seed=\xe4"},
       "namedice: ignoring '--seed 1\\x09': the later '--seed=\\xE4' "
       "overrides it\n"},
      // Unknown options, and long ones written otherwise.
      {{"--fromat", "csv"},
       "namedice: unknown option '--fromat'; did you mean '--format'?\n"
       "namedice: ignoring 'csv': not an option\n"},
      {{"--fromat=csv"},
       "namedice: unknown option '--fromat=csv'; did you mean "
       "'--format=csv'?\n"},
      {{"--formats=csv"},
       "namedice: unknown option '--formats=csv'; did you mean "
       "'--format=csv'?\n"},
      {{"--format-csv"},
       "namedice: unknown option '--format-csv'; did you mean "
       "'--format=csv'?\n"},
      {{"--formatjson"},
       "namedice: unknown option '--formatjson'; did you mean "
       "'--format=jsonl'?\n"},
      {{"--formats=xml"},
       "namedice: unknown option '--formats=xml'; did you mean "
       "'--format'?\n"},
      {{"--seeds=5"},
       "namedice: unknown option '--seeds=5'; did you mean '--seed=5'?\n"},
      {{"--skipping=3"},
       "namedice: unknown option '--skipping=3'; did you mean "
       "'--skip=3'?\n"},
      {{"--genders=mixed"},
       "namedice: unknown option '--genders=mixed'; did you mean "
       "'--gender=mixed'?\n"},
      {{"--genders=both"},
       "namedice: unknown option '--genders=both'; did you mean "
       "'--gender=mixed'?\n"},
      {{"--seedx"},
       "namedice: unknown option '--seedx'; did you mean '--seed'?\n"},
      {{"--speling=german"},
       "namedice: unknown option '--speling=german'; did you mean "
       "'--spelling=german'?\n"},
      {{"--spellinggerman"},
       "namedice: unknown option '--spellinggerman'; did you mean "
       "'--spelling=german'?\n"},
      {{"--seed42"},
       "namedice: unknown option '--seed42'; did you mean "
       "'--seed=42'?\n"},
      {{"--Seed=4294967296"},
       "namedice: unknown option '--Seed=4294967296'; did you mean "
       "'--seed'?\n"},
      {{"--HELP"},
       "namedice: unknown option '--HELP'; did you mean '--help'?\n"},
      {{"--uniqe=1"},
       "namedice: unknown option '--uniqe=1'; did you mean '--unique'?\n"},
      {{"--count=1000"},
       "namedice: unknown option '--count=1000'; use "
       "-nN, as in -n1000\n"},
      {{"--count", "7"},
       "namedice: unknown option '--count'; use -nN, as in -n7\n"},
      {{"--surnames", "x"},
       "namedice: unknown option '--surnames'; use -sN, as in -s2\n"
       "namedice: ignoring 'x': not an option\n"},
      {{"--plain=1"},
       "namedice: ignoring '--plain=1': --plain takes no "
       "value\n"},
      {{"-seed=5"},
       "namedice: '-seed=5' is read as -s0; did you mean "
       "'--seed=5'?\n"},
      {{"-Seed=5"},
       "namedice: '-Seed=5' is read as -S0; did you mean '--seed=5'?\n"},
      {{"-gender=both"},
       "namedice: '-gender=both' is read as -ge; did you mean "
       "'--gender=mixed'?\n"},
      {{"-format"},
       "namedice: '-format' is read as -f0; did you mean '--format'?\n"},
      {{"-help"},
       "namedice: unknown option '-help'; did you mean "
       "'--help'?\n"},
      {{"-Unique"},
       "namedice: unknown option '-Unique'; did you mean '--unique'?\n"},
      // Within two edits, and nearer than half the name's length.
      {{"--verxxon"},
       "namedice: unknown option '--verxxon'; did you mean '--version'?\n"},
      {{"--verxxxn"}, "namedice: unknown option '--verxxxn' (see --help)\n"},
      {{"--sexd"},
       "namedice: unknown option '--sexd'; did you mean '--seed'?\n"},
      {{"--sxxd"}, "namedice: unknown option '--sxxd' (see --help)\n"},
      {{"--colour"}, "namedice: unknown option '--colour' (see --help)\n"},
      {{"-x5"}, "namedice: unknown option '-x5' (see --help)\n"},
      {{"-h"}, "namedice: ignoring '-h': help is --help\n"},
      {{"x", "-", "--", ""},
       "namedice: ignoring 'x': not an option\n"
       "namedice: ignoring '-': not an option\n"
       "namedice: ignoring '--': not an option\n"
       "namedice: ignoring '': not an option\n"},
      // Options a later one overrides.
      {{"-n3", "-N1"},
       "namedice: ignoring '-n3': the later '-N1' overrides it\n"},
      {{"--gender=mixed", "-gf"},
       "namedice: ignoring '--gender=mixed': "
       "the later '-gf' overrides it\n"},
      {{"--seed", "9", "--seed=1"},
       "namedice: ignoring '--seed 9': the "
       "later '--seed=1' overrides it\n"},
      {{"--plain", "--plain"},
       "namedice: ignoring '--plain': it is given again later\n"},
      // --plain is --spelling=plain: the later of the two wins.
      {{"--plain", "--spelling", "german"},
       "namedice: ignoring '--plain': the later '--spelling german' "
       "overrides it\n"},
      {{"--spelling=german", "--plain"},
       "namedice: ignoring '--spelling=german': the later '--plain' "
       "overrides it\n"},
  };
  return cases;
}

// Each draws one line naming it, with the fix where there is one; ordinary
// use draws none.
TEST(WarnAboutArguments, NamesWhatIsIgnoredOrMisread) {
  for (const WarningCase& c : warning_cases()) {
    EXPECT_EQ(warnings_for(c.arguments), c.warnings) << c.arguments[0];
  }
  // A word that -g reads by its first letter as it means, and the ends of
  // the ASCII letters (the characters beside them draw one above).
  for (const char* gender :
       {"-gmale", "-gFEMALE", "-gMale", "-gnone", "-gfem", "-gman", "-gfrau",
        "-gm\xc3\xa4nnlich", "-gno", "-gxyz", "-ga", "-gz", "-gA", "-gZ"}) {
    EXPECT_EQ(warnings_for({gender}), "") << gender;
  }
}

// The arguments a warning suggests: "did you mean 'X'?", "as in X", "use
// X" and "help is X" at the end of a line.
std::vector<std::string> suggestions_in(const std::string& warnings) {
  std::vector<std::string> found;
  std::size_t start = 0;
  for (std::size_t end = warnings.find('\n'); end != std::string::npos;
       start = end + 1, end = warnings.find('\n', start)) {
    const std::string line = warnings.substr(start, end - start);
    if (const std::size_t at = line.find("did you mean '");
        at != std::string::npos) {
      const std::size_t from = at + std::strlen("did you mean '");
      found.push_back(line.substr(from, line.find("'?", from) - from));
      continue;
    }
    for (const char* marker : {"as in ", " use ", "help is ", "version is "}) {
      const std::size_t at = line.rfind(marker);
      if (at != std::string::npos &&
          line.find(' ', at + std::strlen(marker)) == std::string::npos) {
        found.push_back(line.substr(at + std::strlen(marker)));
      }
    }
  }
  return found;
}

// Every fix a warning suggests is taken as written and draws no warning of
// its own, or is the name alone of a long option that takes a value.
TEST(WarnAboutArguments, SuggestsOnlyWhatIsTakenAsWritten) {
  std::vector<std::vector<const char*>> typos = {
      {"--formats=csv"},
      {"--format-csv"},
      {"--format_tsv"},
      {"--seeds=5"},
      {"--skipping=3"},
      {"--genders=mixed"},
      {"--seedx"},
      {"--seed-7"},
      {"--skip=-1x"},
      {"--fromat=JSON"},
      {"--gendre=Woman"},
      {"--formatt=jsn"},
      {"--formats"},
      {"--Format=CSV"},
      {"--genderF"},
      {"--gender_x"},
      {"--seedling"},
      {"--helpme"},
      {"--versoin"},
      {"--uniqe"},
      {"--plian=yes"},
      {"--spellings=German"},
      {"--Spelling=deutsch"},
      {"--headers"},
      {"--header=1"},
      {"--skip9"},
      {"--count", "7"},
      {"--lines=x"},
      {"--first", "2"},
      {"-Seed=5"},
      {"-seed=x"},
      {"-gender=both"},
      {"-Gender=MALE"},
      {"-skip=3"},
      {"-plain"},
      {"-n", "-3"},
      {"-g", "woman"},
      {"-g", "none"},
      {"-g", "Mixed"},
      {"-g", "boy"},
      {"-G", "x"},
      {"-g", "m\xc2\x85"},
      {"-n", " 5"},
      {"--lines", "\v3"},
      {"-f=\f2"},
      {"-gMIXED"},
      {"-gmix"},
      {"-gboth"},
      {"-grandom"},
      {"-gw"},
      {"-gwoman"},
      {"-gWeiblich"},
      {"-gm2"},
      {"-g\xc3\xa4m"},
      {"-g=F"},
      {"-v"},
      {"-?"},
  };
  for (const WarningCase& c : warning_cases()) {
    typos.push_back(c.arguments);
  }
  std::size_t suggested = 0;
  for (const std::vector<const char*>& typo : typos) {
    for (const std::string& suggestion : suggestions_in(warnings_for(typo))) {
      SCOPED_TRACE(std::string(typo[0]) + " -> " + suggestion);
      ++suggested;
      const char* const alone[] = {suggestion.c_str()};
      EXPECT_EQ(warnings_for({suggestion.c_str()}), "");
      const LongOptions options = scan_long_options(alone);
      if (options.action != LongOptions::Action::run &&
          options.action != LongOptions::Action::help &&
          options.action != LongOptions::Action::version) {
        // Only an option's name alone, whose value is beyond repair.
        EXPECT_EQ(options.bad_argument, nullptr);
        EXPECT_NE(find_long_option(suggestion), nullptr);
      }
    }
  }
  // The markers above find the suggestions: most typos have one.
  EXPECT_GT(suggested, typos.size() / 2);
}

// An argument as long as the system allows is shown cut short, each of
// the texts of one warning its own, and never inside a UTF-8 character.
TEST(WarnAboutArguments, CutsLongArgumentsShort) {
  const std::string huge = "-x" + std::string(1 << 20, 'y');
  EXPECT_EQ(warnings_for({huge.c_str()}), "namedice: unknown option '-x" +
                                              std::string(38, 'y') +
                                              "...' (see --help)\n");
  const std::string ones(50, '1');
  const std::string twos(50, '2');
  EXPECT_EQ(warnings_for({"--seed", ones.c_str(), "--seed", twos.c_str()}),
            "namedice: ignoring '--seed " + ones.substr(0, 40) +
                "...': the later '--seed " + twos.substr(0, 40) +
                "...' overrides it\n");
  std::string umlauts;
  for (int i = 0; i < 30; ++i) {
    umlauts += "\xc3\xa4";
  }
  // Byte 40 is the second of an umlaut's two: the cut comes before it.
  EXPECT_EQ(warnings_for({("-xy" + umlauts).c_str()}),
            "namedice: unknown option '-xy" + umlauts.substr(0, 36) +
                "...' (see --help)\n");
}

// Valid UTF-8 is shown as it is; a control character, and each byte of no
// valid character (overlong, a surrogate, past U+10FFFF, cut short), as
// \xHH.
TEST(ShownArgument, EscapesWhatATerminalWouldNotShow) {
  struct Case {
    std::string argument;
    std::string shown;
  };
  for (const Case& c : {
           Case{"", ""},
           Case{" -n5 ~", " -n5 ~"},
           Case{"\xc3\xa4", "\xc3\xa4"},
           Case{"\xe2\x82\xac", "\xe2\x82\xac"},
           Case{"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
           Case{"\xc2\xa0", "\xc2\xa0"},          // U+00A0, after the C1 block
           Case{"\xed\x9f\xbf", "\xed\x9f\xbf"},  // U+D7FF, before surrogates
           Case{"\xee\x80\x80", "\xee\x80\x80"},  // U+E000, after them
           Case{"\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},  // U+10FFFF
           Case{"\x01\x09\x1f\x7f", "\\x01\\x09\\x1F\\x7F"},
           Case{"\xc2\x80\xc2\x9f", "\\xC2\\x80\\xC2\\x9F"},  // C1 controls
           Case{"-g\xe4", "-g\\xE4"},
           Case{"\xff\xfe", "\\xFF\\xFE"},
           Case{"\xc0\xaf", "\\xC0\\xAF"},
           Case{"\xc1\xbf", "\\xC1\\xBF"},
           Case{"\xe0\x9f\xbf", "\\xE0\\x9F\\xBF"},
           Case{"\xf0\x8f\xbf\xbf", "\\xF0\\x8F\\xBF\\xBF"},
           Case{"\xed\xa0\x80", "\\xED\\xA0\\x80"},
           Case{"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
           Case{"\xf5\x80\x80\x80", "\\xF5\\x80\\x80\\x80"},
           Case{"\xe2\x82", "\\xE2\\x82"},
           Case{"\xe2\x82x\xc3", "\\xE2\\x82x\\xC3"},
           Case{"\x80\xc3\xa4", "\\x80\xc3\xa4"},
       }) {
    EXPECT_EQ(ShownArgument(c.argument).c_str(), c.shown) << c.shown;
    EXPECT_EQ(shows_as_is(c.argument), c.argument == c.shown) << c.shown;
  }
}

// What is shown of a long argument ends within 40 bytes, after a whole
// character or escape, and "..." follows; up to 43 bytes are shown whole.
TEST(ShownArgument, CutsBetweenCharactersAndEscapes) {
  const std::string a39(39, 'a');
  struct Case {
    std::string argument;
    std::string shown;
  };
  for (const Case& c : {
           Case{std::string(43, 'a'), std::string(43, 'a')},
           Case{std::string(44, 'a'), std::string(40, 'a') + "..."},
           Case{a39 + "\xe4", a39 + "\\xE4"},
           Case{a39 + "\xe4" + "b", a39 + "..."},
           Case{std::string(36, 'a') + "\xe4" + "bbbbbbbb",
                std::string(36, 'a') + "\\xE4..."},
           Case{std::string(37, 'a') + "\xe4" + "bbbbbbbb",
                std::string(37, 'a') + "..."},
           Case{std::string(38, 'a') + "\xf0\x9f\x98\x80" + "bb",
                std::string(38, 'a') + "..."},
           Case{std::string(36, 'a') + "\xf0\x9f\x98\x80" + "bbbb",
                std::string(36, 'a') + "\xf0\x9f\x98\x80..."},
           Case{std::string(100, '\x01'),
                [] {
                  std::string ten;
                  for (int i = 0; i < 10; ++i) {
                    ten += "\\x01";
                  }
                  return ten + "...";
                }()},
       }) {
    EXPECT_EQ(ShownArgument(c.argument).c_str(), c.shown) << c.shown;
  }
  EXPECT_FALSE(shows_as_is(std::string(44, 'a')));
  EXPECT_TRUE(shows_as_is(std::string(43, 'a')));
}

TEST(EditDistance, CountsSingleCharacterEdits) {
  EXPECT_EQ(edit_distance("--format", "--format"), 0U);
  EXPECT_EQ(edit_distance("--fromat", "--format"), 2U);
  EXPECT_EQ(edit_distance("--formt", "--format"), 1U);
  EXPECT_EQ(edit_distance("", "abc"), 3U);
  EXPECT_EQ(edit_distance("kitten", "sitting"), 3U);
  EXPECT_GT(edit_distance(std::string(40, 'a'), "a"), 32U);
  // ASCII letters in either case are the same; other bytes are themselves.
  EXPECT_EQ(edit_distance("--HELP", "--help"), 0U);
  EXPECT_EQ(edit_distance("Az", "aZ"), 0U);
  EXPECT_EQ(edit_distance("@[", "`{"), 2U);
  EXPECT_EQ(edit_distance("\xc3\x84", "\xc3\xa4"), 1U);
}

// The word a bad value likely stands for, which the option then takes.
TEST(NearestWord, FindsTheWordMeant) {
  struct Case {
    const char* option;
    const char* value;
    std::string_view word;
  };
  for (const Case& c : {
           Case{"--format", "CSV", "csv"},
           Case{"--format", "Jsonl", "jsonl"},
           Case{"--format", "json", "jsonl"},
           Case{"--format", "JSON", "jsonl"},
           Case{"--format", "js", "jsonl"},
           Case{"--format", "tsc", "tsv"},
           Case{"--format", "txt", "text"},
           Case{"--format", "t", ""},    // begins two words, and too short
           Case{"--format", "cvs", ""},  // two edits from a 3-letter word
           Case{"--format", "xml", ""},
           Case{"--format", "", ""},
           Case{"--gender", "Female", "female"},
           Case{"--gender", "MIXED", "mixed"},
           Case{"--gender", "fem", "female"},
           Case{"--gender", "both", "mixed"},
           Case{"--gender", "Woman", "female"},
           Case{"--gender", "w", "female"},
           Case{"--gender", "x", "none"},
           Case{"--gender", "males", "male"},
           Case{"--gender", "divers", ""},
           Case{"--seed", "1e3", ""},  // a number has no words
           Case{"--plain", "yes", ""},
       }) {
    const LongOption& option = *find_long_option(c.option);
    const std::string_view word = nearest_word(option, c.value);
    EXPECT_EQ(word, c.word) << c.option << '=' << c.value;
    if (!word.empty()) {
      EXPECT_TRUE(takes_value(option, word)) << word;
    }
  }
}

}  // namespace
