// Warnings about the command line: which arguments a run ignores, and
// which values it reads other than as written, each with the fix where
// there is one. They only tell: the scans decide what the arguments do.

#ifndef NAMEDICE_DRIVER_WARNINGS_H_
#define NAMEDICE_DRIVER_WARNINGS_H_

#include <cstddef>
#include <cstdio>
#include <span>
#include <string_view>

// Writes one line to `out`, "namedice: ...", for each argument among
// `arguments` (those after the program's name) that has no effect, or
// whose value is read other than as written:
//   namedice: ignoring '-n': its value goes right after it, as in -n1000
//   namedice: '-n3x' is read as -n3: 'x' is ignored
//   namedice: unknown option '--fromat'; did you mean '--format'?
//   namedice: ignoring '-n3': the later '-n1' overrides it
// A -g followed by a word ("-gfemale") is ordinary use and draws none.
void warn_about_arguments(std::span<const char* const> arguments,
                          std::FILE* out);

// How many single-character edits turn `a` into `b` (Levenshtein), for
// words of up to 32 characters; longer ones count as far apart.
std::size_t edit_distance(std::string_view a, std::string_view b);

#endif  // NAMEDICE_DRIVER_WARNINGS_H_
