// Prints seven women's names with two given names each, in their plain
// forms, as CSV: what `namedice --seed=SEED -n7 -gf -f2 --plain
// --format=csv` prints, made with each of the library's calls in turn.
// Usage: consumer [SEED]   (default 1)

#include <namedice/namedice.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const auto seed = static_cast<std::uint32_t>(
      argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1);
  namedice::Dice dice(seed);
  const namedice::Shape shape{.gender = namedice::Gender::female,
                              .given_count = 2};
  const namedice::Style style{.format = namedice::Format::csv,
                              .form = namedice::Form::plain};

  // Five names written whole, a sixth as text, a seventh as its parts.
  if (namedice::write_names(stdout, dice, 5, shape, style) != std::errc{}) {
    return 1;
  }
  std::printf("%s\n", namedice::name_text(dice, shape, style).c_str());
  const namedice::Name name =
      namedice::roll_name(dice, shape, namedice::Form::plain);
  std::string line;
  for (std::string_view given : name.given()) {
    line += (line.empty() ? "" : " ") + std::string(given);
  }
  line += ',';
  for (std::size_t i = 0; i < name.surnames().size(); ++i) {
    line += (i == 0 ? "" : " ") + std::string(name.surnames()[i]);
  }
  std::printf("%s\n", line.c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}
