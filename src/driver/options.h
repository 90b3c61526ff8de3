// The settings of one run and the scan that reads them from the command line.

#ifndef NAMEDICE_DRIVER_OPTIONS_H_
#define NAMEDICE_DRIVER_OPTIONS_H_

#include <cstdint>
#include <span>

struct NameOptions {
  std::int32_t name_count = 1;   // lines to print
  std::int32_t first_count = 1;  // given names per line
  std::int32_t sur_count = 1;    // surnames per line
  char gender = 'M';             // 'm'/'M' male, 'f'/'F' female, else none
};

// Reads a decimal integer the way atoi does (leading white space, one optional
// sign, digits up to the first non-digit; no digits reads 0), except that a
// value beyond the 32-bit range saturates to the nearest bound.
std::int32_t read_count(const char* text);

// Applies the options among `arguments` (those after the program's name) to
// `options`, in order, so a later one wins: -fN, -sN and -nN set the counts,
// -gC the gender, in either case of the letter. Everything else is ignored.
void scan_arguments(std::span<const char* const> arguments,
                    NameOptions& options);

#endif  // NAMEDICE_DRIVER_OPTIONS_H_
