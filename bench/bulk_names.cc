// Writes names to standard output through the library's bulk call alone, so
// that its cost can be counted apart from the program's.
// Usage: bulk_names COUNT SEED male|female|none GIVEN SURNAMES
//                   text|tsv|csv|jsonl listed|plain

#include <namedice/namedice.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

// Turns the seven arguments into a Dice, a Shape and a Style and hands them to a single
// write_names() call, whose result becomes the exit status.
int main(int argc, char** argv) {
  if (argc != 8) {
    (void)std::fprintf(stderr,
                       "usage: bulk_names COUNT SEED male|female|none GIVEN "
                       "SURNAMES text|tsv|csv|jsonl listed|plain\n");
    return 2;
  }
  using namedice::Format;
  const std::string_view gender = argv[3];
  const std::string_view format = argv[6];
  // Any other gender word counts as none. GIVEN must be at least 1 even then, since a count below
  // 1, which is also what strtol makes of a non-number, turns every line empty.
  const namedice::Shape shape{
      gender == "male"     ? namedice::Gender::male
      : gender == "female" ? namedice::Gender::female
                           : namedice::Gender::none,
      static_cast<std::int32_t>(std::strtol(argv[4], nullptr, 10)),
      static_cast<std::int32_t>(std::strtol(argv[5], nullptr, 10))};
  // Unknown words fall back to text and listed without an error.
  const namedice::Style style{format == "tsv"     ? Format::tsv
                              : format == "csv"   ? Format::csv
                              : format == "jsonl" ? Format::jsonl
                                                  : Format::text,
                              std::string_view(argv[7]) == "plain"
                                  ? namedice::Form::plain
                                  : namedice::Form::listed};
  namedice::Dice dice(
      static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
  (void)std::setvbuf(stdout, nullptr, _IONBF, 0);
  // With stdout unbuffered, set before any output as setvbuf requires, the library's 64 KiB blocks
  // skip a second stdio buffer.
  return namedice::write_names(stdout, dice,
                               std::strtoull(argv[1], nullptr, 10), shape,
                               style) == std::errc{}
             ? 0
             : 1;
}
