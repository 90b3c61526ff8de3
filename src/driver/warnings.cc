#include "driver/warnings.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "base/compiler.h"
#include "driver/options.h"

std::size_t edit_distance(std::string_view a, std::string_view b) {
  constexpr std::size_t LONGEST = 32;
  if (a.size() > LONGEST || b.size() > LONGEST) {
    return LONGEST + 1;
  }
  // One row of the table at a time: row[j] is the distance from the first
  // i characters of a to the first j of b.
  std::array<std::size_t, LONGEST + 1> row{};
  for (std::size_t j = 0; j <= b.size(); ++j) {
    row[j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1,
                         diagonal + (a[i - 1] == b[j - 1] ? 0U : 1U)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

namespace {

// What each option sets; a later argument for the same field overrides an
// earlier one.
enum Field : std::size_t {
  GIVEN_COUNT,
  SURNAME_COUNT,
  NAME_COUNT,
  GENDER,
  SEED,
  FORMAT,
  SKIP,
  PLAIN,
  UNIQUE,
  HEADER,
  FIELDS
};

// An option as written: one argument, or a bare long option and the next
// argument that holds its value.
struct Written {
  const char* option = nullptr;
  const char* value = nullptr;
};

// Whether `text` reads whole as a count, as written.
bool is_clean_count(const char* text) {
  const CountReading reading = read_count(text);
  return reading.any_digit && reading.in_range && *reading.rest == '\0';
}

// The name of a long option: its text up to an "=".
std::string_view name_of(std::string_view text) {
  const std::size_t end = text.find('=');
  return {text.data(), end == std::string_view::npos ? text.size() : end};
}

bool is_long_option(std::string_view name) {
  // Not std::ranges::find, which libc++ 14 lacks.
  return std::find(std::begin(VALUE_OPTIONS), std::end(VALUE_OPTIONS), name) !=
             std::end(VALUE_OPTIONS) ||
         std::find(std::begin(FLAG_OPTIONS), std::end(FLAG_OPTIONS), name) !=
             std::end(FLAG_OPTIONS);
}

// The long option within two edits of `name` (and nearer than half its
// length), or an empty view.
std::string_view nearest_long_option(std::string_view name) {
  std::string_view best;
  std::size_t best_distance = 3;
  for (const std::span<const std::string_view> options :
       {std::span<const std::string_view>(VALUE_OPTIONS),
        std::span<const std::string_view>(FLAG_OPTIONS)}) {
    for (std::string_view option : options) {
      const std::size_t distance = edit_distance(name, option);
      if (distance < best_distance && 2 * distance < option.size() - 2) {
        best = option;
        best_distance = distance;
      }
    }
  }
  return best;
}

// The short option a mistaken long one stands for: the count of names, of
// given names or of surnames.
char count_letter_for(std::string_view name) {
  struct Alias {
    std::string_view name;
    char letter;
  };
  constexpr Alias aliases[] = {
      {"--count", 'n'}, {"--number", 'n'},   {"--names", 'n'},
      {"--lines", 'n'}, {"--first", 'f'},    {"--firsts", 'f'},
      {"--given", 'f'}, {"--surnames", 's'}, {"--surname", 's'},
      {"--sur", 's'},   {"--last", 's'},
  };
  for (const Alias& alias : aliases) {
    if (name == alias.name) {
      return alias.letter;
    }
  }
  return '\0';
}

// An example value for option `letter`.
const char* example_of(char letter) {
  switch (letter) {
    case 'n':
    case 'N':
      return "5";
    case 'g':
    case 'G':
      return "f";
    default:
      return "2";
  }
}

Field field_of(char letter) {
  switch (letter) {
    case 'f':
    case 'F':
      return GIVEN_COUNT;
    case 's':
    case 'S':
      return SURNAME_COUNT;
    case 'n':
    case 'N':
      return NAME_COUNT;
    default:
      return GENDER;
  }
}

class Warner {
 public:
  Warner(std::span<const char* const> arguments, std::FILE* out)
      : arguments_(arguments), out_(out) {}

  void run() {
    for (std::size_t at = 0; at < arguments_.size(); ++at) {
      const std::string_view text = arguments_[at];
      if (has_prefix(text, "--")) {
        long_option(at);
      } else if (has_prefix(text, "-") && text.size() > 2) {
        short_option(arguments_[at]);
      } else if (has_prefix(text, "-")) {
        lone_letter(at);
      } else {
        say("ignoring '%s': not an option", clip(arguments_[at]));
      }
    }
  }

 private:
  // Writes "namedice: ", the formatted text and a newline. C-style, so that
  // the compiler checks each format against its values.
  // NOLINTNEXTLINE(cert-dcl50-cpp)
  NAMEDICE_PRINTF_FORMAT(2, 3) void say(const char* format, ...) {
    (void)std::fputs("namedice: ", out_);
    std::va_list values;
    va_start(values, format);
    (void)std::vfprintf(out_, format, values);
    va_end(values);
    (void)std::fputc('\n', out_);
  }

  // Records that `written` sets `field`, and tells of the earlier argument
  // that set it, which has now no effect.
  void set(Field field, Written written) {
    const Written earlier = setters_[field];
    setters_[field] = written;
    if (earlier.option == nullptr) {
      return;
    }
    if (std::string_view(earlier.option) == written.option &&
        earlier.value == nullptr && written.value == nullptr) {
      say("ignoring '%s': it is given again later", clip(earlier.option));
      return;
    }
    say("ignoring '%s%s%s': the later '%s%s%s' overrides it",
        clip(earlier.option), earlier.value != nullptr ? " " : "",
        earlier.value != nullptr ? clip(earlier.value) : "",
        clip(written.option), written.value != nullptr ? " " : "",
        written.value != nullptr ? clip(written.value) : "");
  }

  void long_option(std::size_t& at) {
    const char* const argument = arguments_[at];
    const std::string_view text = argument;
    constexpr std::pair<std::string_view, Field> flags[] = {
        {"--plain", PLAIN}, {"--unique", UNIQUE}, {"--header", HEADER}};
    for (const auto& [flag, field] : flags) {
      if (text == flag) {
        set(field, {argument});
        return;
      }
    }
    constexpr Field value_fields[] = {SEED, FORMAT, GENDER, SKIP};
    for (std::size_t i = 0; i < std::size(VALUE_OPTIONS); ++i) {
      const std::size_t start = at;
      const char* value = nullptr;
      if (read_long_option(arguments_, at, VALUE_OPTIONS[i], value)) {
        set(value_fields[i], {argument, at != start ? value : nullptr});
        return;
      }
    }
    unknown_long_option(argument);
  }

  void unknown_long_option(const char* argument) {
    const std::string_view text = argument;
    const std::string_view whole_name = name_of(text);
    const std::string_view name(whole_name.data(),
                                std::min<std::size_t>(whole_name.size(), 40));
    if (text == "--") {
      say("ignoring '--': not an option");
      return;
    }
    if (is_long_option(name)) {  // a flag with a value
      say("ignoring '%s': %.*s takes no value", clip(argument),
          static_cast<int>(name.size()), name.data());
      return;
    }
    for (std::string_view option : VALUE_OPTIONS) {
      if (has_prefix(text, option)) {  // the "=" left out
        say("unknown option '%s'; did you mean '%.*s=%s'?", clip(argument),
            static_cast<int>(option.size()), option.data(),
            clip(argument + option.size()));
        return;
      }
    }
    if (const char letter = count_letter_for(name); letter != '\0') {
      const char* const value =
          name.size() < text.size() ? argument + name.size() + 1 : "";
      say("unknown option '%s'; use -%cN, as in -%c%s", clip(argument), letter,
          letter, is_clean_count(value) ? clip(value) : example_of(letter));
      return;
    }
    const std::string_view nearest = nearest_long_option(name);
    if (!nearest.empty()) {
      say("unknown option '%.*s'; did you mean '%.*s'?",
          static_cast<int>(name.size()), name.data(),
          static_cast<int>(nearest.size()), nearest.data());
    } else {
      say("unknown option '%s' (see --help)", clip(argument));
    }
  }

  // An argument of a minus sign and one character, or the sign alone.
  void lone_letter(std::size_t& at) {
    const char* const argument = arguments_[at];
    const char letter = argument[1];
    if (is_option_letter(letter)) {
      // The value may have been given as the next argument: show it glued,
      // and take that argument as told of.
      const char* example = example_of(letter);
      if (at + 1 < arguments_.size()) {
        const char* const next = arguments_[at + 1];
        const bool fits = letter == 'g' || letter == 'G'
                              ? next[0] != '-' && next[0] != '\0'
                              : is_clean_count(next);
        if (fits) {
          example = next;
          ++at;
        }
      }
      say("ignoring '%s': its value goes right after it, as in %s%s",
          clip(argument), clip(argument), clip(example));
      return;
    }
    switch (letter) {
      case 'h':
      case 'H':
      case '?':
        say("ignoring '%s': help is --help", clip(argument));
        return;
      case 'v':
      case 'V':
        say("ignoring '%s': the version is --version", clip(argument));
        return;
      case '\0':
        say("ignoring '-': not an option");
        return;
      default:
        say("ignoring '%s': no such option (see --help)", clip(argument));
        return;
    }
  }

  // An argument of a minus sign, a letter and more.
  void short_option(const char* argument) {
    const char letter = argument[1];
    const char* const value = argument + 2;
    // A long option written with one minus sign: -seed=5.
    const std::string_view doubled_name = name_of(argument);
    std::string_view meant;
    for (const std::span<const std::string_view> options :
         {std::span<const std::string_view>(VALUE_OPTIONS),
          std::span<const std::string_view>(FLAG_OPTIONS)}) {
      for (std::string_view option : options) {
        if (std::string_view(option.data() + 1, option.size() - 1) ==
            doubled_name) {
          meant = option;
        }
      }
    }
    if (!is_short_option(argument)) {
      if (!meant.empty()) {
        say("unknown option '%s'; did you mean '-%s'?", clip(argument),
            clip(argument));
      } else {
        say("unknown option '%s' (see --help)", clip(argument));
      }
      return;
    }
    set(field_of(letter), {argument});
    if (letter == 'g' || letter == 'G') {
      gender_value(argument, meant);
      return;
    }
    if (is_clean_count(value)) {
      return;
    }
    const CountReading reading = read_count(value);
    const int read = reading.value;
    if (!meant.empty()) {
      say("'%s' is read as -%c%d; did you mean '-%s'?", clip(argument), letter,
          read, clip(argument));
    } else if (!reading.any_digit && value[0] == '=' &&
               is_clean_count(value + 1)) {
      say("'%s' is read as -%c0: its value goes right after it, as in -%c%s",
          clip(argument), letter, letter, clip(value + 1));
    } else if (!reading.any_digit) {
      say("'%s' is read as -%c0: the value is a number, as in -%c%s",
          clip(argument), letter, letter, example_of(letter));
    } else if (!reading.in_range) {
      say("'%s' is read as -%c%d, the nearest count there is", clip(argument),
          letter, read);
    } else {
      say("'%s' is read as -%c%d: '%s' is ignored", clip(argument), letter,
          read, clip(reading.rest));
    }
  }

  // -gC takes one character, so a word is read by its first letter.
  void gender_value(const char* argument, std::string_view meant) {
    const char* const value = argument + 2;
    const char first = value[0];
    const std::string_view word = value;
    if (!meant.empty()) {
      say("'%s' is read as -g%c; did you mean '-%s'?", clip(argument), first,
          clip(argument));
    } else if (word == "mixed" || word == "Mixed") {
      say("'%s' is read as -g%c (male); for both genders use --gender=mixed",
          clip(argument), first);
    } else if (!(first >= 'a' && first <= 'z') &&
               !(first >= 'A' && first <= 'Z')) {
      const std::size_t letter = word.find_first_of("mMfF");
      if (letter != std::string_view::npos) {
        say("'%s' is read as -g%c (no given names); did you mean '-g%c'?",
            clip(argument), first, word[letter]);
      } else {
        say("'%s' is read as -g%c (no given names)", clip(argument), first);
      }
    }
  }

  // `text`, or its first 40 characters and "..." when it is longer: an
  // argument can be as long as the system allows. Each call takes the next
  // of a few buffers, enough for the texts of one warning.
  const char* clip(const char* text) {
    constexpr std::size_t SHOWN = 40;
    if (std::string_view(text).size() <= SHOWN + 3) {
      return text;
    }
    std::array<char, SHOWN + 4>& buffer = clipped_[next_clipped_];
    next_clipped_ = (next_clipped_ + 1) % clipped_.size();
    std::memcpy(buffer.data(), text, SHOWN);
    std::memcpy(buffer.data() + SHOWN, "...", 4);
    return buffer.data();
  }

  std::span<const char* const> arguments_;
  std::FILE* out_;
  std::array<Written, FIELDS> setters_{};
  std::array<std::array<char, 44>, 4> clipped_{};
  std::size_t next_clipped_ = 0;
};

}  // namespace

void warn_about_arguments(std::span<const char* const> arguments,
                          std::FILE* out) {
  Warner(arguments, out).run();
}
