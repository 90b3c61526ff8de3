// Rolls names one at a time through the library's roll_name(), so that a
// name's cost can be counted against write_names()'s (bench/budgets.txt).
// Each name is used as little as a name can be: its count of surnames goes
// into a sum, which is printed.
// Usage: roll_names COUNT SEED GIVEN SURNAMES

#include <namedice/namedice.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 5) {
    (void)std::fprintf(stderr, "usage: roll_names COUNT SEED GIVEN SURNAMES\n");
    return 2;
  }
  const std::uint64_t count = std::strtoull(argv[1], nullptr, 10);
  namedice::Dice dice(
      static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
  const namedice::Shape shape{
      namedice::Gender::male,
      static_cast<std::int32_t>(std::strtol(argv[3], nullptr, 10)),
      static_cast<std::int32_t>(std::strtol(argv[4], nullptr, 10))};
  std::uint64_t surnames = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    surnames += namedice::roll_name(dice, shape).surnames().size();
  }
  return std::printf("%llu surnames\n",
                     static_cast<unsigned long long>(surnames)) > 0
             ? 0
             : 1;
}
