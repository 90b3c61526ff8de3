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
    run,           // print names
    help,          // print the help text
    version,       // print the version
    bad_seed,      // --seed without a number from 0 to 4294967295
    bad_format,    // --format without one of the formats
    bad_gender,    // --gender without one of the genders
    bad_skip,      // --skip without a number from 0 to 2^64 - 1
    bad_spelling,  // --spelling without one of the spellings
    bad_header,    // --header in a format without fields (text or jsonl)
  };
  Action action = Action::run;
  std::optional<std::uint32_t> seed;  // from --seed, the last one
  namedice::Style style;  // from --format, and --spelling or --plain
  // From --gender, when no -gC follows it: a later -gC overrides it.
  std::optional<namedice::Gender> gender;
  std::uint64_t skip = 0;  // from --skip
  bool unique = false;     // --unique
  bool header = false;     // --header
  // For a bad value: the argument that holds it, or null when the option is
  // the last argument and has none; and the value itself.
  const char* bad_argument = nullptr;
  const char* bad_value = nullptr;
};

// What a long option takes after its name.
enum class Takes : std::uint8_t {
  nothing,  // a flag: --plain
  number,   // decimal digits only, up to LongOption::largest
  word,     // one of LongOption::words
};

// A word a long option takes as its value, and the value of the option's
// enumeration that it stands for.
struct OptionWord {
  std::string_view word;
  std::uint8_t value;
};

// A word people write for one that an option takes, such as "both" for
// "mixed". It is refused, and answered with the word it means.
struct LikelyWord {
  std::string_view word;
  std::string_view meant;  // one of the option's words
};

// A long option, and what it takes.
struct LongOption {
  std::string_view name;  // "--format"
  Takes takes = Takes::nothing;
  std::uint64_t largest = 0;                // for a number: the largest
  std::span<const OptionWord> words = {};   // for a word: those it takes
  std::span<const LikelyWord> likely = {};  // and those meant as one of them
  char letter = '\0';             // the short option that sets the same, if any
  std::string_view same_as = {};  // the long option that sets the same, if any
};

template <class Enum>
constexpr OptionWord option_word(std::string_view word, Enum value) {
  return {word, static_cast<std::uint8_t>(value)};
}

inline constexpr OptionWord FORMAT_WORDS[] = {
    option_word("text", namedice::Format::text),
    option_word("tsv", namedice::Format::tsv),
    option_word("csv", namedice::Format::csv),
    option_word("jsonl", namedice::Format::jsonl),
};

// The words first, then the letters -g takes for the two lists.
inline constexpr OptionWord GENDER_WORDS[] = {
    option_word("male", namedice::Gender::male),
    option_word("female", namedice::Gender::female),
    option_word("mixed", namedice::Gender::mixed),
    option_word("none", namedice::Gender::none),
    option_word("m", namedice::Gender::male),
    option_word("M", namedice::Gender::male),
    option_word("f", namedice::Gender::female),
    option_word("F", namedice::Gender::female),
};

inline constexpr OptionWord SPELLING_WORDS[] = {
    option_word("listed", namedice::Form::listed),
    option_word("plain", namedice::Form::plain),
    option_word("german", namedice::Form::german),
};

// Compared ignoring the case of ASCII letters.
inline constexpr LikelyWord LIKELY_SPELLINGS[] = {
    {"deutsch", "german"}, {"de", "german"},    {"umlauts", "german"},
    {"utf8", "german"},    {"utf-8", "german"}, {"ascii", "plain"},
    {"raw", "listed"}};

// Compared ignoring the case of ASCII letters: English and German words,
// and the "w" of German forms ("m/w/d").
inline constexpr LikelyWord LIKELY_GENDERS[] = {
    {"both", "mixed"},      {"mix", "mixed"},
    {"random", "mixed"},    {"any", "mixed"},
    {"all", "mixed"},       {"either", "mixed"},
    {"beide", "mixed"},     {"gemischt", "mixed"},
    {"man", "male"},        {"men", "male"},
    {"boy", "male"},        {"mann", "male"},
    {"herr", "male"},       {"m\xc3\xa4nnlich", "male"},
    {"woman", "female"},    {"women", "female"},
    {"girl", "female"},     {"lady", "female"},
    {"frau", "female"},     {"w", "female"},
    {"weiblich", "female"}, {"x", "none"},
    {"no", "none"},         {"neither", "none"}};

// Every long option. The scan, the warnings and their suggestions read
// the names and values from here.
inline constexpr LongOption LONG_OPTIONS[] = {
    {"--seed", Takes::number, UINT32_MAX},
    {"--format", Takes::word, 0, FORMAT_WORDS},
    {"--gender", Takes::word, 0, GENDER_WORDS, LIKELY_GENDERS, 'g'},
    {"--skip", Takes::number, UINT64_MAX},
    {"--spelling", Takes::word, 0, SPELLING_WORDS, LIKELY_SPELLINGS},
    {.name = "--plain", .same_as = "--spelling"},  // --spelling=plain
    {"--unique"},
    {"--header"},
    {"--help"},
    {"--version"},
};

// The long option of that exact name, or null.
const LongOption* find_long_option(std::string_view name);

// Whether `option` takes `value`: a number in its range, or one of its
// words as written.
bool takes_value(const LongOption& option, std::string_view value);

// Reads --seed=N, --format=FORMAT, --gender=GENDER, --skip=K,
// --spelling=FORM, --plain (--spelling=plain), --unique, --header, --help
// and --version in order. A value may also follow as the next argument
// (--seed N), which is then taken as the value whatever it holds. --help
// and --version act at once, as does a bad or missing value; a later option
// overrides an earlier one (--plain and --spelling set the same), and a -gC
// (C any character) an earlier --gender. Numbers are decimal digits only,
// with any number of leading zeros. Other arguments, "--..." ones included,
// are left alone.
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
