#include "driver/run.h"

#include "names/names.h"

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
  // The line is composed in place at the end of the output, which saves
  // copying it there. It starts empty, and stays so when compose_name()
  // refuses the counts.
  NameLine name_line{out.reserve(NAME_LINE_SIZE + 1), 0};
  compose_name(&name_line, options.gender, options.first_count,
               options.sur_count);
  name_line.text[name_line.length] = '\n';
  out.commit(name_line.length + 1);
}

void write_names(const NameOptions& options, OutputBuffer& out) {
  for (std::int32_t i = 0; i < options.name_count && !out.failed(); ++i) {
    write_name(options, out);
  }
}
