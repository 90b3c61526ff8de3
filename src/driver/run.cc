#include "driver/run.h"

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

void write_names(const NameOptions& options, NameLine& name_line,
                 OutputBuffer& out) {
  for (std::int32_t i = 0; i < options.name_count && !out.failed(); ++i) {
    compose_name(&name_line, options.gender, options.first_count,
                 options.sur_count);
    out.write_line(name_line.view());
  }
}
