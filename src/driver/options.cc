#include "driver/options.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::int32_t read_count(const char* text) {
  while (is_space(*text)) {
    ++text;
  }
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') {
    ++text;
  }
  // The magnitude stops growing one past the largest one that fits, so it
  // never overflows however many digits follow.
  constexpr std::int64_t cap =
      std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; is_digit(*text); ++text) {
    magnitude = std::min(magnitude * 10 + (*text - '0'), cap);
  }
  if (negative) {
    return static_cast<std::int32_t>(-magnitude);
  }
  return static_cast<std::int32_t>(std::min(
      magnitude, std::int64_t{std::numeric_limits<std::int32_t>::max()}));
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
        options.first_count = read_count(value);
        break;
      case 's':
      case 'S':
        options.sur_count = read_count(value);
        break;
      case 'n':
      case 'N':
        options.name_count = read_count(value);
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

namespace {

// Reads a seed: decimal digits only, 0 to 4294967295.
std::optional<std::uint32_t> read_seed(std::string_view text) {
  if (text.empty() || text.size() > 10) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (char c : text) {
    if (!is_digit(c)) {
      return std::nullopt;
    }
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > std::numeric_limits<std::uint32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

LongOptions scan_long_options(std::span<const char* const> arguments) {
  constexpr std::string_view seed_prefix = "--seed=";
  LongOptions result;
  for (const char* argument : arguments) {
    const std::string_view text = argument;
    if (text == "--help") {
      result.action = LongOptions::Action::help;
      return result;
    }
    if (text == "--version") {
      result.action = LongOptions::Action::version;
      return result;
    }
    if (text == "--seed" || text.starts_with(seed_prefix)) {
      // "--seed" alone reads as an empty value, which is malformed.
      result.seed =
          read_seed(text.substr(std::min(text.size(), seed_prefix.size())));
      if (!result.seed) {
        result.action = LongOptions::Action::bad_seed;
        result.bad_seed_argument = argument;
        return result;
      }
    }
  }
  return result;
}
