// Compiled, not run, by the SinkLifetime tests with clang: a Sink kept in a
// variable that refers to a temporary callable, and the parts of a
// temporary Name, draw -Wdangling warnings; the same callable given as the
// argument of the call, and the parts of a Name in a variable, draw none.

#include <namedice/namedice.h>

#include <cstddef>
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

// The parts of a temporary name refer to it: clang warns of them too.
std::size_t given_letters() {
  namedice::Dice dice(1);
  std::size_t letters = 0;
#if defined(NAMEDICE_DANGLING)
  for (std::string_view part : namedice::roll_name(dice).given()) {
    letters += part.size();
  }
#else
  const namedice::Name name = namedice::roll_name(dice);
  for (std::string_view part : name.given()) {
    letters += part.size();
  }
#endif
  return letters;
}
