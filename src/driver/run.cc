#include "driver/run.h"

#include "names/names.h"

namespace {

// Composes as many of `lines` lines as the output block has room for, in
// place at its end, which saves copying them there; at least one.
void write_lines(const NameOptions& options, std::int32_t& lines,
                 OutputBuffer& out) {
  const std::span<char> room = out.reserve(NAME_LINE_ROOM);
  const char* const end =
      compose_lines(room.data(), room.data() + room.size(), lines,
                    {options.gender, options.first_count, options.sur_count});
  out.commit(static_cast<std::size_t>(end - room.data()));
}

}  // namespace

void write_usage(OutputBuffer& out, const char* program_name) {
  const bool named = program_name != nullptr && program_name[0] != '\0';
  out.write("Usage :\n\n");
  out.write(named ? program_name : FALLBACK_PROGRAM_NAME);
  out.write(" [-f(number of first names)]\n");
  out.write("   [-s(number of sur names)]\n");
  out.write("   [-n(number of names)]\n");
  out.write("   [-g(gender)]\n");
  out.write("   where gender is 'f' og 'm' for male of female\n");
  out.write("default is one male name with one first and sur name\n\n");
}

void write_help(OutputBuffer& out, const char* program_name) {
  write_usage(out, program_name);
  out.write(
      "   [--seed=N]   start the dice from N (0 to 4294967295), not the clock\n"
      "   [--help]     show this text and exit\n"
      "   [--version]  show the version and exit\n");
}

void write_version(OutputBuffer& out) {
  out.write("namedice " NAMEDICE_VERSION "\n");
}

void write_name(const NameOptions& options, OutputBuffer& out) {
  std::int32_t lines = 1;
  write_lines(options, lines, out);
}

void write_names(const NameOptions& options, OutputBuffer& out) {
  std::int32_t lines = options.name_count;
  while (lines > 0 && !out.failed()) {
    write_lines(options, lines, out);
  }
}
