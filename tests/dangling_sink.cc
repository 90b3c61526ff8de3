// Compiled, not run, by the SinkLifetime tests. As it stands it is a small
// user of the public header that must compile without a warning (under
// clang's -Weverything too): callables given straight to the calls, kept in
// a variable with a Sink made from them, a function. Each NAMEDICE_ macro
// below turns on a misuse: a Sink made from a temporary callable, which
// would dangle, and a callable that returns no bool, fail to compile with
// a message that says why (with every compiler); the parts of a temporary
// Name draw clang's -Wdangling warning.

#include <namedice/namedice.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

namespace {

std::size_t collected = 0;

bool collect(std::string_view block) {
  collected += block.size();
  return true;
}

std::errc write_three(std::string& out) {
  namedice::Dice dice(1);
#if defined(NAMEDICE_DANGLING_SINK)
  // The Sink would refer to the lambda, which is gone after this line.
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

#if defined(NAMEDICE_RETURNED_SINK)
// The Sink would refer to a local that is gone once the function returns.
namedice::Sink sink_to(std::string& out) {
  auto append = [&out](std::string_view block) {
    out += block;
    return true;
  };
  return append;
}
#endif

std::errc write_kept(std::string& out) {
  namedice::Dice dice(2);
  const auto append = [&out](std::string_view block) {
    out += block;
    return true;
  };
  const namedice::Sink sink = append;
  if (const std::errc error = namedice::write_names(sink, dice, 3);
      error != std::errc{}) {
    return error;
  }
  if (const std::errc error = namedice::write_names(collect, dice, 3);
      error != std::errc{}) {
    return error;
  }
#if defined(NAMEDICE_VOID_CALLBACK)
  // Returns nothing: the call could not be stopped.
  return namedice::write_distinct_names(
      [&out](std::string_view block) { out += block; }, dice, 0, 3);
#else
  return namedice::write_distinct_names(append, dice, 0, 3);
#endif
}

// The parts of a temporary name refer to it: clang warns of them.
std::size_t given_letters() {
  namedice::Dice dice(1);
  std::size_t letters = 0;
#if defined(NAMEDICE_DANGLING_PARTS)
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

}  // namespace

int main() {
  std::string out;
  const bool written =
      write_three(out) == std::errc{} && write_kept(out) == std::errc{};
  return written && given_letters() > 0 && collected > 0 &&
                 std::printf("%s", out.c_str()) > 0
             ? 0
             : 1;
}
