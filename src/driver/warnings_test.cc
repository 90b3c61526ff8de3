#include "driver/warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/streams.h"

namespace {

std::string warnings_for(const std::vector<const char*>& arguments) {
  CaptureStream out;
  warn_about_arguments(arguments, out.get());
  return out.contents();
}

// Each kind of argument that does nothing, or is read other than as
// written, draws one line naming it, with the fix where there is one;
// ordinary use draws none.
TEST(WarnAboutArguments, NamesWhatIsIgnoredOrMisread) {
  struct Case {
    std::vector<const char*> arguments;
    std::string warnings;
  };
  for (const Case& c : std::vector<Case>{
           // Ordinary use.
           {{"-n3", "-f2", "-S2", "-gfemale"}, ""},
           {{"-GM", "-n-1", "-f+3", "-s 7"}, ""},
           {{"-gx", "-N0"}, ""},
           {{"--seed", "42", "--format", "csv", "--plain", "--gender=mixed",
             "--skip=3", "--unique", "--header"},
            ""},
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
           {{"-g=f"},
            "namedice: '-g=f' is read as -g= (no given names); did "
            "you mean '-gf'?\n"},
           // Unknown options, and long ones written otherwise.
           {{"--fromat", "csv"},
            "namedice: unknown option '--fromat'; did you mean '--format'?\n"
            "namedice: ignoring 'csv': not an option\n"},
           {{"--count=1000"},
            "namedice: unknown option '--count=1000'; use "
            "-nN, as in -n1000\n"},
           {{"--seed42"},
            "namedice: unknown option '--seed42'; did you mean "
            "'--seed=42'?\n"},
           {{"--plain=1"},
            "namedice: ignoring '--plain=1': --plain takes no "
            "value\n"},
           {{"-seed=5"},
            "namedice: '-seed=5' is read as -s0; did you mean "
            "'--seed=5'?\n"},
           {{"-help"},
            "namedice: unknown option '-help'; did you mean "
            "'--help'?\n"},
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
       }) {
    EXPECT_EQ(warnings_for(c.arguments), c.warnings) << c.arguments[0];
  }
}

// An argument as long as the system allows is shown cut short.
TEST(WarnAboutArguments, CutsLongArgumentsShort) {
  const std::string huge = "-x" + std::string(1 << 20, 'y');
  EXPECT_EQ(warnings_for({huge.c_str()}), "namedice: unknown option '-x" +
                                              std::string(38, 'y') +
                                              "...' (see --help)\n");
}

TEST(EditDistance, CountsSingleCharacterEdits) {
  EXPECT_EQ(edit_distance("--format", "--format"), 0U);
  EXPECT_EQ(edit_distance("--fromat", "--format"), 2U);
  EXPECT_EQ(edit_distance("--formt", "--format"), 1U);
  EXPECT_EQ(edit_distance("", "abc"), 3U);
  EXPECT_EQ(edit_distance("kitten", "sitting"), 3U);
  EXPECT_GT(edit_distance(std::string(40, 'a'), "a"), 32U);
}

}  // namespace
