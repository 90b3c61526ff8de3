// What a run prints: the usage text, the help and version texts, and the
// requested names, each written to a stream.

#ifndef NAMEDICE_DRIVER_RUN_H_
#define NAMEDICE_DRIVER_RUN_H_

#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <system_error>

#include "driver/options.h"
#include "namedice/namedice.h"

// The name the usage text shows when the program was started without one.
inline constexpr std::string_view FALLBACK_PROGRAM_NAME = "namedice";

// Writes `pieces` to `out` as one text, gathered into one write where they
// fit 4 KiB. Returns errno's error, as a std::errc, if a write fails.
std::errc write_text(std::FILE* out,
                     std::initializer_list<std::string_view> pieces);

// Writes the usage text, showing `program_name` as the way to invoke it, or
// the fallback name when it is null or empty (execve() allows both).
std::errc write_usage(std::FILE* out, const char* program_name);

// Writes the help text: what the program does, its options and their
// defaults, the formats and the exit statuses.
std::errc write_help(std::FILE* out, const char* program_name);

// Writes the program's name and version.
std::errc write_version(std::FILE* out);

// The shape of the names `options` ask for. A count of given names or
// surnames below 1 refuses the shape: its names are empty lines.
namedice::Shape shape_of(const NameOptions& options);

// Writes `options.name_count` names from `dice` to `out` in `style`, each
// composed afresh; a count below 1 writes nothing. Stops at the first write
// that fails, and returns its error.
std::errc print_names(std::FILE* out, namedice::Dice& dice,
                      const NameOptions& options,
                      const namedice::Style& style = {});

#endif  // NAMEDICE_DRIVER_RUN_H_
