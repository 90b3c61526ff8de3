// The settings of one run and the scan that reads them from the command line.

#ifndef NAMEDICE_DRIVER_OPTIONS_H_
#define NAMEDICE_DRIVER_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "namedice/namedice.h"

struct NameOptions {
  std::int32_t name_count = 1;     // lines to print
  std::int32_t given_count = 1;    // given names per line
  std::int32_t surname_count = 1;  // surnames per line
  char gender = 'M';               // 'm'/'M' male, 'f'/'F' female, else none
};

// How a count such as the N of -nN reads: the way atoi reads it (leading
// white space " \t\n\v\f\r", one optional sign, decimal digits up to the
// first non-digit; no digits reads 0), except that a value beyond the
// 32-bit range saturates to the nearest bound.
struct CountReading {
  std::int32_t value = 0;      // the count, saturated
  bool any_digit = false;      // whether there was a digit at all
  bool in_range = true;        // false when the number was saturated
  const char* rest = nullptr;  // what follows the digits: ignored
};

// Reads the count at the start of `text`, which the scan and the warnings
// about it both read this way.
CountReading read_count(const char* text);

// Applies the options among `arguments` (those after the program's name) to
// `options`, in order, so a later one wins: -fN, -sN and -nN set the counts,
// -gC the gender, in either case of the letter. Everything else is ignored.
void scan_arguments(std::span<const char* const> arguments,
                    NameOptions& options);

// What the long options ("--...") among the arguments ask for. The scan above
// ignores them, and this one ignores everything else.
struct LongOptions {
  enum class Action {
    run,         // print names
    help,        // print the help text
    version,     // print the version
    bad_seed,    // --seed without a number from 0 to 4294967295
    bad_format,  // --format without one of the formats
    bad_gender,  // --gender without one of the genders
    bad_skip,    // --skip without a number from 0 to 2^64 - 1
    bad_header,  // --header in a format without fields (text or jsonl)
  };
  Action action = Action::run;
  std::optional<std::uint32_t> seed;  // from --seed, the last one
  namedice::Style style;              // from --format and --plain
  // From --gender, when no -gC follows it: a later -gC overrides it.
  std::optional<namedice::Gender> gender;
  std::uint64_t skip = 0;  // from --skip
  bool unique = false;     // --unique
  bool header = false;     // --header
  // For a bad value: the argument that holds it, or null when the option is
  // the last argument and has none.
  const char* bad_argument = nullptr;
};

// The long options that take a value, and those that take none.
inline constexpr std::string_view VALUE_OPTIONS[] = {"--seed", "--format",
                                                     "--gender", "--skip"};
inline constexpr std::string_view FLAG_OPTIONS[] = {
    "--plain", "--unique", "--header", "--help", "--version"};

// Reads --seed=N, --format=FORMAT, --gender=GENDER, --skip=K, --plain,
// --unique, --header, --help and --version in order. A value may also
// follow as the next argument (--seed N), which is then taken as the value
// whatever it holds. --help and --version act at once, as does a bad or
// missing value; a later option overrides an earlier one, and a -gC (C any
// character) an earlier --gender. Numbers are decimal digits only, with any
// number of leading zeros. Other arguments, "--..." ones included, are left
// alone.
LongOptions scan_long_options(std::span<const char* const> arguments);

// Whether arguments[at] is the long option `name` with a value: glued as
// name=VALUE, or as the bare name with the value in the next argument, past
// which `at` then moves. `value` is set to the value, or to null when the
// bare name is the last argument.
bool read_long_option(std::span<const char* const> arguments, std::size_t& at,
                      std::string_view name, const char*& value);

// Whether `text` begins with `prefix`. (std::string_view::starts_with, out
// of line, brings in the C++ runtime for an exception it cannot throw.)
bool has_prefix(std::string_view text, std::string_view prefix);

// Whether `letter` names an option of the short scan: f, s, n or g, in
// either case.
bool is_option_letter(char letter);

// Whether `argument` is one the short scan applies: a minus sign, one of
// the letters f, s, n, g in either case, and at least one character more.
bool is_short_option(const char* argument);

#endif  // NAMEDICE_DRIVER_OPTIONS_H_
