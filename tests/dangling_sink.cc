// Compiled, not run, by the SinkLifetime tests with clang: a Sink kept in a
// variable that refers to a temporary callable draws a -Wdangling warning;
// the same callable given as the argument of the call draws none.

#include <namedice/namedice.h>

#include <string>
#include <string_view>

std::errc write_three(std::string& out) {
  namedice::Dice dice(1);
#if defined(NAMEDICE_DANGLING)
  namedice::Sink sink = [&out](std::string_view block) {
    out += block;
    return true;
  };
  return namedice::write_names(sink, dice, 3);
#else
  return namedice::write_names(
      [&out](std::string_view block) {
        out += block;
        return true;
      },
      dice, 3);
#endif
}
