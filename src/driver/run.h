// The two things a run prints: the usage text and the requested name lines.

#ifndef NAMEDICE_DRIVER_RUN_H_
#define NAMEDICE_DRIVER_RUN_H_

#include <string_view>

#include "driver/options.h"
#include "driver/output.h"

// The name the usage text shows when the program was started without one.
inline constexpr std::string_view FALLBACK_PROGRAM_NAME = "namedice";

// Writes the usage text, showing `program_name` as the way to invoke it, or
// the fallback name when it is null or empty (execve() allows both).
void write_usage(OutputBuffer& out, const char* program_name);

// Writes the help text: what the program does, its options and their
// defaults, the formats and the exit statuses.
void write_help(OutputBuffer& out, const char* program_name);

// Writes the program's name and version.
void write_version(OutputBuffer& out);

// Composes one name as `options` ask and writes it as a line. A count of
// given names or surnames below 1 gives an empty line.
void write_name(const NameOptions& options, OutputBuffer& out);

// Writes `options.name_count` such lines, each composed afresh, in `style`; a
// count below 1 writes nothing. Stops early once a write fails.
void write_names(const NameOptions& options, OutputBuffer& out,
                 const LineStyle& style = {});

#endif  // NAMEDICE_DRIVER_RUN_H_
