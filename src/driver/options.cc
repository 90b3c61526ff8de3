#include "driver/options.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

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
    magnitude = std::min(magnitude * 10 + (*text - '0'), cap);
  }
  const std::int64_t bound = negative ? largest + 1 : largest;
  reading.in_range = magnitude <= bound;
  const std::int64_t saturated = std::min(magnitude, bound);
  reading.value = static_cast<std::int32_t>(negative ? -saturated : saturated);
  reading.rest = text;
  return reading;
}

void scan_arguments(std::span<const char* const> arguments,
                    NameOptions& options) {
  for (const char* argument : arguments) {
    // An option is a minus sign, a letter and a value glued to it.
    if (argument[0] != '-' || argument[1] == '\0' || argument[2] == '\0') {
      continue;
    }
    const char* value = argument + 2;
    switch (argument[1]) {
      case 'f':
      case 'F':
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
  if (text.empty()) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (char c : text) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (!is_digit(c) || value > (largest - digit) / 10) {
      return std::nullopt;
    }
    value = value * 10 + digit;
  }
  return value;
}

// The value `text` names in `names`, if any.
template <class Value, std::size_t size>
std::optional<Value> read_name(
    std::string_view text,
    const std::pair<std::string_view, Value> (&names)[size]) {
  for (const auto& [name, value] : names) {
    if (text == name) {
      return value;
    }
  }
  return std::nullopt;
}

std::optional<namedice::Format> read_format(std::string_view text) {
  using namedice::Format;
  constexpr std::pair<std::string_view, Format> formats[] = {
      {"text", Format::text},
      {"tsv", Format::tsv},
      {"csv", Format::csv},
      {"jsonl", Format::jsonl},
  };
  return read_name(text, formats);
}

std::optional<namedice::Gender> read_gender(std::string_view text) {
  using namedice::Gender;
  constexpr std::pair<std::string_view, Gender> genders[] = {
      {"male", Gender::male},
      {"female", Gender::female},
      {"mixed", Gender::mixed},
      {"none", Gender::none},
  };
  return read_name(text, genders);
}

}  // namespace

bool read_long_option(std::span<const char* const> arguments, std::size_t& at,
                      std::string_view name, const char*& value) {
  const std::string_view text = arguments[at];
  if (!has_prefix(text, name)) {
    return false;
  }
  if (text.size() == name.size()) {
    value = at + 1 < arguments.size() ? arguments[++at] : nullptr;
    return true;
  }
  if (text[name.size()] == '=') {
    value = arguments[at] + name.size() + 1;
    return true;
  }
  return false;
}

LongOptions scan_long_options(std::span<const char* const> arguments) {
  using Action = LongOptions::Action;
  LongOptions result;
  const auto fail = [&result](Action action, const char* argument) {
    result.action = action;
    result.bad_argument = argument;
    return result;
  };
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view text = arguments[at];
    const char* value = nullptr;
    // The value, if any, and the argument that holds it (null for none).
    const auto held = [&]() {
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
      const std::optional<std::uint64_t> seed =
          value != nullptr ? read_number(value, UINT32_MAX) : std::nullopt;
      if (!seed) {
        return fail(Action::bad_seed, held());
      }
      result.seed = static_cast<std::uint32_t>(*seed);
    } else if (read_long_option(arguments, at, "--format", value)) {
      const std::optional<namedice::Format> format =
          value != nullptr ? read_format(value) : std::nullopt;
      if (!format) {
        return fail(Action::bad_format, held());
      }
      result.style.format = *format;
    } else if (read_long_option(arguments, at, "--gender", value)) {
      result.gender = value != nullptr ? read_gender(value) : std::nullopt;
      if (!result.gender) {
        return fail(Action::bad_gender, held());
      }
    } else if (read_long_option(arguments, at, "--skip", value)) {
      const std::optional<std::uint64_t> skip =
          value != nullptr ? read_number(value, UINT64_MAX) : std::nullopt;
      if (!skip) {
        return fail(Action::bad_skip, held());
      }
      result.skip = *skip;
    }
  }
  if (result.header && result.style.format != namedice::Format::tsv &&
      result.style.format != namedice::Format::csv) {
    result.action = Action::bad_header;
  }
  return result;
}
