#include "driver/options.h"

#include <algorithm>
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

std::optional<namedice::Format> read_format(std::string_view text) {
  using namedice::Format;
  constexpr std::pair<std::string_view, Format> formats[] = {
      {"text", Format::text},
      {"tsv", Format::tsv},
      {"csv", Format::csv},
      {"jsonl", Format::jsonl},
  };
  for (const auto& [name, format] : formats) {
    if (text == name) {
      return format;
    }
  }
  return std::nullopt;
}

// Whether arguments[at] is the long option `name` with a value: glued as
// name=VALUE, or as the bare name with the value in the next argument, past
// which `at` then moves. `value` is set to the value, or to null when the
// bare name is the last argument.
bool read_long_option(std::span<const char* const> arguments, std::size_t& at,
                      std::string_view name, const char*& value) {
  const std::string_view text = arguments[at];
  if (!text.starts_with(name)) {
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

}  // namespace

LongOptions scan_long_options(std::span<const char* const> arguments) {
  LongOptions result;
  const auto fail = [&result](LongOptions::Action action,
                              const char* argument) {
    result.action = action;
    result.bad_argument = argument;
    return result;
  };
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view text = arguments[at];
    const char* value = nullptr;
    if (text == "--help") {
      result.action = LongOptions::Action::help;
      return result;
    }
    if (text == "--version") {
      result.action = LongOptions::Action::version;
      return result;
    }
    if (text == "--plain") {
      result.style.form = namedice::Form::plain;
    } else if (read_long_option(arguments, at, "--seed", value)) {
      result.seed = value != nullptr ? read_seed(value) : std::nullopt;
      if (!result.seed) {
        return fail(LongOptions::Action::bad_seed,
                    value != nullptr ? arguments[at] : nullptr);
      }
    } else if (read_long_option(arguments, at, "--format", value)) {
      const std::optional<namedice::Format> format =
          value != nullptr ? read_format(value) : std::nullopt;
      if (!format) {
        return fail(LongOptions::Action::bad_format,
                    value != nullptr ? arguments[at] : nullptr);
      }
      result.style.format = *format;
    }
  }
  return result;
}
