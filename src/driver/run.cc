#include "driver/run.h"

#include "names/names.h"

namespace {

// Composes as many of `lines` lines as the output block has room for, in
// place at its end, which saves copying them there; at least one.
void write_lines(const NameOptions& options, const LineStyle& style,
                 std::int32_t& lines, OutputBuffer& out) {
  const std::span<char> room = out.reserve(line_room(style));
  const char* const end = compose_lines(
      room.data(), room.data() + room.size(), lines,
      {options.gender, options.first_count, options.sur_count}, style);
  out.commit(static_cast<std::size_t>(end - room.data()));
}

// The name a text shows for the program: the fallback when it has none.
std::string_view shown_name(const char* program_name) {
  return program_name != nullptr && program_name[0] != '\0'
             ? program_name
             : FALLBACK_PROGRAM_NAME;
}

}  // namespace

void write_usage(OutputBuffer& out, const char* program_name) {
  out.write("Usage :\n\n");
  out.write(shown_name(program_name));
  out.write(" [-f(number of first names)]\n");
  out.write("   [-s(number of sur names)]\n");
  out.write("   [-n(number of names)]\n");
  out.write("   [-g(gender)]\n");
  out.write("   where gender is 'f' og 'm' for male of female\n");
  out.write("default is one male name with one first and sur name\n\n");
}

void write_help(OutputBuffer& out, const char* program_name) {
  out.write("Usage: ");
  out.write(shown_name(program_name));
  out.write(
      " [OPTION]...\n"
      "Print made-up German-style names, one per line: given names, then\n"
      "surnames, each picked from a built-in list by a roll of the dice.\n"
      "\n"
      "  -nN              print N names (default 1)\n"
      "  -fN              N given names in each name (default 1)\n"
      "  -sN              N surnames in each name (default 1)\n"
      "  -gC              given names for gender C: m or M male, f or F "
      "female,\n"
      "                     any other character none (default M)\n"
      "  --seed=N         roll the dice from seed N (0 to 4294967295) instead\n"
      "                     of the clock, so that a run can be repeated\n"
      "  --format=FORMAT  write each name as FORMAT (default text):\n"
      "                     text   the parts, each followed by a space\n"
      "                     tsv    given names, a tab, surnames\n"
      "                     csv    the same two fields as CSV\n"
      "                     jsonl  {\"given\":[...],\"surnames\":[...]}\n"
      "  --plain          each part in a plain form: its first alternative,\n"
      "                     without the letters in parentheses\n"
      "  --help           show this help and exit\n"
      "  --version        show the version and exit\n"
      "\n"
      "A value is glued to its letter: -n5, not -n 5 (which prints one name).\n"
      "Letters may be upper or lower case, a later option overrides an "
      "earlier\n"
      "one, and numbers are read up to the first non-digit. A count of given\n"
      "names or surnames below 1 gives empty lines. --seed and --format also\n"
      "take their value as the next argument: --seed 42. Other arguments are\n"
      "ignored. Without any argument, a short usage text and one name.\n"
      "\n"
      "Names are the same for the same seed and options, and every format\n"
      "shows the parts the text format shows. Runs started in the same second\n"
      "print the same names.\n"
      "\n"
      "Exit status: 0 when all was written, 1 when standard output could not\n"
      "be written, 2 for a bad value of --seed or --format.\n");
}

void write_version(OutputBuffer& out) {
  out.write("namedice " NAMEDICE_VERSION "\n");
}

void write_name(const NameOptions& options, OutputBuffer& out) {
  std::int32_t lines = 1;
  write_lines(options, {}, lines, out);
}

void write_names(const NameOptions& options, OutputBuffer& out,
                 const LineStyle& style) {
  std::int32_t lines = options.name_count;
  while (lines > 0 && !out.failed()) {
    write_lines(options, style, lines, out);
  }
}
