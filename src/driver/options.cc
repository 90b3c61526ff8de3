// The argument scans: counts read as atoi reads them, the short options,
// and the long options with their values.

#include "driver/options.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

// Two separate passes read the same arguments. The short scan writes into the caller's settings
// and carries on past what it does not know. The long scan builds its own result and returns at
// the first help, version or bad value. It matches a name first, which may move its index on to a
// value in the next argument, and then checks the value against the LONG_OPTIONS table. The
// question whether an option takes a value goes through the same number and word readers, so both
// give one answer. Results point into the argument strings, which must outlive them.
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// `text` must be non-null and end in a null character, which is neither space nor digit and so
// stops both loops.
CountReading read_count(const char* text) {
  CountReading reading;
  while (is_space(*text)) {
    ++text;
  }
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') {
    ++text;
  }
  // The magnitude stops growing two past the largest positive count, beyond
  // either bound, so it never overflows however many digits follow.
  constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t cap = largest + 2;
  std::int64_t magnitude = 0;
  for (; is_digit(*text); ++text) {
    reading.any_digit = true;
    // Once at the cap the magnitude stays there, but the loop still runs, so that `rest` ends up
    // behind the last digit.
    magnitude = std::min(magnitude * 10 + (*text - '0'), cap);
  }
  // The negative range reaches one further: 2147483648 is in range after a minus sign, and
  // saturates to 2147483647 without one.
  const std::int64_t bound = negative ? largest + 1 : largest;
  reading.in_range = magnitude <= bound;
  const std::int64_t saturated = std::min(magnitude, bound);
  // The sign is applied in 64 bits, since 2147483648 does not fit in 32 bits until it is negated.
  reading.value = static_cast<std::int32_t>(negative ? -saturated : saturated);
  reading.rest = text;
  return reading;
}

void scan_arguments(std::span<const char* const> arguments,
                    NameOptions& options) {
  // The characters are tested from left to right, so the test stops at the terminator of "" or "-"
  // and reads nothing behind it.
  for (const char* argument : arguments) {
    // An option is a minus sign, a letter and a value glued to it.
    if (argument[0] != '-' || argument[1] == '\0' || argument[2] == '\0') {
      continue;
    }
    const char* value = argument + 2;
    switch (argument[1]) {
      case 'f':
      case 'F':
        // Only the value is used here: "-fx" sets 0 and "-f-3" sets -3.
        options.given_count = read_count(value).value;
        break;
      case 's':
      case 'S':
        options.surname_count = read_count(value).value;
        break;
      case 'n':
      case 'N':
        options.name_count = read_count(value).value;
        break;
      case 'g':
      case 'G':
        options.gender = value[0];
        break;
      default:
        break;
    }
  }
}

bool has_prefix(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::memcmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// These letters must stay the same as the cases in scan_arguments, or is_short_option would
// disagree with what that scan applies.
bool is_option_letter(char letter) {
  switch (letter) {
    case 'f':
    case 'F':
    case 's':
    case 'S':
    case 'n':
    case 'N':
    case 'g':
    case 'G':
      return true;
    default:
      return false;
  }
}

bool is_short_option(const char* argument) {
  return argument[0] == '-' && is_option_letter(argument[1]) &&
         argument[2] != '\0';
}

namespace {

// Reads a whole number of decimal digits only, leading zeros and all, that
// is at most `largest`.
std::optional<std::uint64_t> read_number(std::string_view text,
                                         std::uint64_t largest) {
  // Without this the loop would not run and an empty value, as in "--seed=", would read as 0.
  if (text.empty()) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (char c : text) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // The limit is tested before multiplying, so nothing overflows. With a largest of 4294967295
    // and 429496729 read so far, a 5 passes, as (4294967295 - 5) / 10 is 429496729, and a 6 fails,
    // as the quotient drops to 429496728.
    if (!is_digit(c) || value > (largest - digit) / 10) {
      return std::nullopt;
    }
    value = value * 10 + digit;
  }
  return value;
}

// The word of `option` that `text` is, or null.
const OptionWord* find_word(const LongOption& option, std::string_view text) {
  for (const OptionWord& word : option.words) {
    if (text == word.word) {
      return &word;
    }
  }
  return nullptr;
}

// The value of the long option `name` that `value` (null for none) gives:
// a number, or the value of the option's enumeration that its word stands
// for.
template <class Value>
std::optional<Value> read_value(std::string_view name, const char* value) {
  // The name must be in LONG_OPTIONS, because the pointer is followed unchecked. `Value` must also
  // be wide enough for the option's largest number, because the cast below would cut it silently.
  const LongOption& option = *find_long_option(name);
  if (value == nullptr) {
    return std::nullopt;
  }
  if (option.takes == Takes::number) {
    const std::optional<std::uint64_t> number =
        read_number(value, option.largest);
    return number ? std::optional<Value>(static_cast<Value>(*number))
                  : std::nullopt;
  }
  const OptionWord* const word = find_word(option, value);
  return word != nullptr ? std::optional<Value>(static_cast<Value>(word->value))
                         : std::nullopt;
}

}  // namespace

const LongOption* find_long_option(std::string_view name) {
  for (const LongOption& option : LONG_OPTIONS) {
    if (option.name == name) {
      return &option;
    }
  }
  return nullptr;
}

bool takes_value(const LongOption& option, std::string_view value) {
  switch (option.takes) {
    case Takes::number:
      return read_number(value, option.largest).has_value();
    case Takes::word:
      return find_word(option, value) != nullptr;
    case Takes::nothing:
      break;
  }
  return false;
}

bool read_long_option(std::span<const char* const> arguments, std::size_t& at,
                      std::string_view name, const char*& value) {
  const std::string_view text = arguments[at];
  if (!has_prefix(text, name)) {
    return false;
  }
  if (text.size() == name.size()) {
    // Moving the caller's index keeps the value from being scanned as an option itself: in "--seed
    // --help" the second argument is the seed's bad value.
    value = at + 1 < arguments.size() ? arguments[++at] : nullptr;
    return true;
  }
  // A longer name with the same beginning, such as "--seedling", fails here. The index is within
  // the text, as equal lengths returned above.
  if (text[name.size()] == '=') {
    value = arguments[at] + name.size() + 1;
    return true;
  }
  return false;
}

LongOptions scan_long_options(std::span<const char* const> arguments) {
  using Action = LongOptions::Action;
  LongOptions result;
  const auto fail = [&result](Action action, const char* argument,
                              const char* value) {
    result.action = action;
    result.bad_argument = argument;
    result.bad_value = value;
    return result;
  };
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view text = arguments[at];
    const char* value = nullptr;
    // The value, if any, and the argument that holds it (null for none).
    const auto held = [&]() {
      // read_long_option has already moved `at` if the value stood alone, so this is the right
      // argument for both ways of writing it.
      return value != nullptr ? arguments[at] : nullptr;
    };
    if (text == "--help") {
      result.action = Action::help;
      return result;
    }
    if (text == "--version") {
      result.action = Action::version;
      return result;
    }
    if (text == "--plain") {
      result.style.form = namedice::Form::plain;
    } else if (text == "--unique") {
      result.unique = true;
    } else if (text == "--header") {
      result.header = true;
    } else if (is_short_option(arguments[at]) &&
               (text[1] == 'g' || text[1] == 'G')) {
      result.gender = std::nullopt;
    } else if (read_long_option(arguments, at, "--seed", value)) {
      const auto seed = read_value<std::uint32_t>("--seed", value);
      if (!seed) {
        return fail(Action::bad_seed, held(), value);
      }
      result.seed = seed;
    } else if (read_long_option(arguments, at, "--format", value)) {
      const auto format = read_value<namedice::Format>("--format", value);
      if (!format) {
        return fail(Action::bad_format, held(), value);
      }
      result.style.format = *format;
    } else if (read_long_option(arguments, at, "--gender", value)) {
      result.gender = read_value<namedice::Gender>("--gender", value);
      if (!result.gender) {
        return fail(Action::bad_gender, held(), value);
      }
    } else if (read_long_option(arguments, at, "--spelling", value)) {
      const auto form = read_value<namedice::Form>("--spelling", value);
      if (!form) {
        return fail(Action::bad_spelling, held(), value);
      }
      result.style.form = *form;
    } else if (read_long_option(arguments, at, "--skip", value)) {
      const auto skip = read_value<std::uint64_t>("--skip", value);
      if (!skip) {
        return fail(Action::bad_skip, held(), value);
      }
      result.skip = *skip;
    }
  }
  // This waits until the loop is done because --format may come after --header.
  if (result.header && result.style.format != namedice::Format::tsv &&
      result.style.format != namedice::Format::csv) {
    result.action = Action::bad_header;
  }
  return result;
}
