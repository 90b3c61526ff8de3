// Warnings about the command line: each argument that has no effect or is
// read other than as written, and the fix where there is one.

#include "driver/warnings.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "base/compiler.h"
#include "driver/options.h"
#include "names/names.h"

namespace {

// What follows the first `count` characters of `text`, which has at least
// that many. (std::string_view::substr checks, and brings in the C++
// runtime for the exception it may throw.)
std::string_view after(std::string_view text, std::size_t count) {
  return {text.data() + count, text.size() - count};
}

char folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `a` and `b` are the same, ASCII letters compared ignoring case.
bool same_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (folded(a[i]) != folded(b[i])) {
      return false;
    }
  }
  return true;
}

// Whether `text` begins with `prefix`, ASCII letters ignoring case.
bool begins_folded(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         same_folded({text.data(), prefix.size()}, prefix);
}

}  // namespace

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
      const bool same = folded(a[i - 1]) == folded(b[j - 1]);
      row[j] =
          std::min({above + 1, row[j - 1] + 1, diagonal + (same ? 0U : 1U)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

namespace {

// Finds, of the words it is shown, the nearest to a text: within two edits,
// and nearer than half the word's length.
class Nearest {
 public:
  explicit Nearest(std::string_view text) : text_(text) {}

  // Whether `word` is the nearest yet.
  bool closer(std::string_view word) {
    const std::size_t distance = edit_distance(text_, word);
    if (distance < distance_ && 2 * distance < word.size()) {
      distance_ = distance;
      return true;
    }
    return false;
  }

 private:
  std::string_view text_;
  std::size_t distance_ = 3;  // beyond two edits
};

// A long option's name without its dashes.
std::string_view bare(const LongOption& option) {
  return after(option.name, 2);
}

// The long option whose name without its dashes `name` is, ignoring case.
const LongOption* long_option_folded(std::string_view name) {
  for (const LongOption& option : LONG_OPTIONS) {
    if (same_folded(name, bare(option))) {
      return &option;
    }
  }
  return nullptr;
}

// The long option `name` (without its dashes and any "=VALUE") likely
// stands for: the one it names in another case, the one it begins with
// ("seed42", "skipping"), or the nearest; null for none.
const LongOption* likely_long_option(std::string_view name) {
  if (const LongOption* option = long_option_folded(name)) {
    return option;
  }
  for (const LongOption& option : LONG_OPTIONS) {
    if (begins_folded(name, bare(option))) {
      return &option;
    }
  }
  const LongOption* likely = nullptr;
  Nearest nearest(name);
  for (const LongOption& option : LONG_OPTIONS) {
    if (nearest.closer(bare(option))) {
      likely = &option;
    }
  }
  return likely;
}

// nearest_word(), by edits too or only as it is written otherwise.
std::string_view meant_word(const LongOption& option, std::string_view value,
                            bool by_edits) {
  for (const OptionWord& word : option.words) {
    if (same_folded(value, word.word)) {
      return word.word;
    }
  }
  for (const LikelyWord& likely : option.likely) {
    if (same_folded(value, likely.word)) {
      return likely.meant;
    }
  }
  if (value.size() >= 2) {
    std::string_view begun;
    std::size_t words_begun = 0;
    for (const OptionWord& word : option.words) {
      if (begins_folded(word.word, value)) {
        begun = word.word;
        ++words_begun;
      }
    }
    if (words_begun == 1) {
      return begun;
    }
  }
  std::string_view nearest_word;
  if (by_edits) {
    Nearest nearest(value);
    for (const OptionWord& word : option.words) {
      if (nearest.closer(word.word)) {
        nearest_word = word.word;
      }
    }
  }
  return nearest_word;
}

}  // namespace

std::string_view nearest_word(const LongOption& option,
                              std::string_view value) {
  return meant_word(option, value, true);
}

namespace {

// A fix for an argument: a long option, and its value where it has one.
struct Suggestion {
  const LongOption* option = nullptr;
  std::string_view value;
};

// The fix for `name` (without its dashes and any "=VALUE") taken as
// `option`, with `value`, the text after the "=" (null for none): the
// option with the value where the option takes it as written or as the
// word it likely stands for, else the option alone. Without an "=", what
// `name` has beyond the option's name ("seed42", "format-csv") is taken
// as the value.
Suggestion suggest(const LongOption& option, std::string_view name,
                   const char* value) {
  std::string_view text;
  if (value != nullptr) {
    text = value;
  } else if (name.size() > bare(option).size() &&
             begins_folded(name, bare(option))) {
    text = after(name, bare(option).size());
    if (text.size() > 1 && (text[0] == '-' || text[0] == '_')) {
      text.remove_prefix(1);
    }
  } else {
    return {&option, {}};
  }
  constexpr std::size_t LONGEST_SHOWN = 40;
  if (takes_value(option, text) && text.size() <= LONGEST_SHOWN) {
    return {&option, text};
  }
  return {&option, nearest_word(option, text)};
}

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
    if (same_folded(name, alias.name)) {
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

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A letter of a word: an ASCII letter, or a byte of a UTF-8 character
// beyond ASCII ("männlich").
bool is_word_letter(char c) {
  return is_ascii_letter(c) || static_cast<unsigned char>(c) >= 0x80;
}

bool is_continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length of the valid UTF-8 character beyond ASCII that `text` begins
// with, or 0 when it begins with none: no overlong form, no surrogate,
// nothing past U+10FFFF.
std::size_t utf8_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  // The range of the byte after the lead, narrower than a continuation
  // byte's after E0, ED, F0 and F4.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  }
  if (length == 0 || text.size() < length) {
    return 0;
  }
  const auto second = static_cast<unsigned char>(text[1]);
  if (second < low || second > high) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if (!is_continuation_byte(text[i])) {
      return 0;
    }
  }
  return length;
}

// The length of the character `text` (not empty) begins with where a
// message shows it as it is: valid UTF-8 and no control character (C0, DEL
// or C1). 0 where its first byte is shown escaped.
std::size_t printable_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) {
    return lead >= 0x20 && lead != 0x7F ? 1 : 0;
  }
  if (lead == 0xC2 && text.size() >= 2 &&
      static_cast<unsigned char>(text[1]) < 0xA0) {
    return 0;  // U+0080 to U+009F
  }
  return utf8_length(text);
}

// An argument whose shown text is longer than LONGEST_WHOLE bytes is shown
// cut after at most CUT_AT bytes, then "...".
constexpr std::size_t CUT_AT = 40;
constexpr std::size_t LONGEST_WHOLE = CUT_AT + 3;

}  // namespace

ShownArgument::ShownArgument(std::string_view argument) {
  constexpr std::string_view ESCAPE = "\\x";  // then two hex digits
  constexpr char HEX[] = "0123456789ABCDEF";
  std::size_t used = 0;
  std::size_t cut = 0;  // the end of the last character within CUT_AT
  while (!argument.empty()) {
    const std::size_t length = printable_length(argument);
    const std::size_t width = length != 0 ? length : ESCAPE.size() + 2;
    if (used + width > LONGEST_WHOLE) {
      std::memcpy(text_.data() + cut, "...", 4);
      return;
    }
    if (length != 0) {
      std::memcpy(text_.data() + used, argument.data(), length);
      argument.remove_prefix(length);
    } else {
      const auto byte = static_cast<unsigned char>(argument[0]);
      std::memcpy(text_.data() + used, ESCAPE.data(), ESCAPE.size());
      text_[used + ESCAPE.size()] = HEX[byte >> 4U];
      text_[used + ESCAPE.size() + 1] = HEX[byte & 0xFU];
      argument.remove_prefix(1);
    }
    used += width;
    if (used <= CUT_AT) {
      cut = used;
    }
  }
  text_[used] = '\0';
}

bool shows_as_is(std::string_view text) {
  if (text.size() > LONGEST_WHOLE) {
    return false;
  }
  while (!text.empty()) {
    const std::size_t length = printable_length(text);
    if (length == 0) {
      return false;
    }
    text.remove_prefix(length);
  }
  return true;
}

namespace {

// How -g reads a word after it, against what the word means.
struct GenderReading {
  enum Kind {
    as_meant,      // as written, or as its first letter means
    misread,       // a word for `meant` that its first letter reads as `read`
    rest_ignored,  // a letter, then more than letters: the rest is ignored
    not_a_letter,  // a first character that is no ASCII letter: none
  };
  Kind kind = as_meant;
  namedice::Gender read = namedice::Gender::none;
  namedice::Gender meant = namedice::Gender::none;
};

// The gender --gender's word `word` stands for.
namedice::Gender gender_named(std::string_view word) {
  for (const OptionWord& named : find_long_option("--gender")->words) {
    if (named.word == word) {
      return static_cast<namedice::Gender>(named.value);
    }
  }
  return namedice::Gender::none;
}

GenderReading read_gender_word(std::string_view word) {
  GenderReading reading;
  if (word.empty() || !is_ascii_letter(word[0])) {
    reading.kind = GenderReading::not_a_letter;
    return reading;
  }
  reading.read = namedice::gender_of_letter(word[0]);
  const std::string_view meant =
      meant_word(*find_long_option("--gender"), word, false);
  if (!meant.empty()) {
    reading.meant = gender_named(meant);
    if (reading.meant != reading.read) {
      reading.kind = GenderReading::misread;
    }
    return reading;
  }
  if (!std::all_of(word.begin() + 1, word.end(), is_word_letter)) {
    reading.kind = GenderReading::rest_ignored;
  }
  return reading;
}

// What the given names of `gender` are, as a warning says it.
const char* given_names_of(namedice::Gender gender) {
  switch (gender) {
    case namedice::Gender::male:
      return "male";
    case namedice::Gender::female:
      return "female";
    default:
      return "no given names";
  }
}

// The letter -g takes for `gender`'s given names, as a fix shows it.
const char* letter_for(namedice::Gender gender) {
  switch (gender) {
    case namedice::Gender::male:
      return "m";
    case namedice::Gender::female:
      return "f";
    default:
      return "x";
  }
}

// A count as a fix shows it: without the white space atoi skips, so that it
// is one word glued to its letter.
const char* trimmed(const char* count) {
  while (*count == ' ' || (*count >= '\t' && *count <= '\r')) {
    ++count;
  }
  return count;
}

// What each option sets: the four of the short options, then one for each
// long option, except that a long option that sets what a short one does
// (--gender) shares its field, as does one that sets what another long one
// does (--plain). A later argument for the same field overrides an earlier
// one.
enum ShortField : std::size_t {
  GIVEN_COUNT,
  SURNAME_COUNT,
  NAME_COUNT,
  GENDER,
  SHORT_FIELDS
};
constexpr std::size_t FIELDS = SHORT_FIELDS + std::size(LONG_OPTIONS);

std::size_t field_of(char letter) {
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

std::size_t field_of(const LongOption& option) {
  if (option.letter != '\0') {
    return field_of(option.letter);
  }
  const LongOption* const same =
      option.same_as.empty() ? &option : find_long_option(option.same_as);
  return SHORT_FIELDS + static_cast<std::size_t>(same - LONG_OPTIONS);
}

// An option as written: one argument, or a bare long option and the next
// argument that holds its value.
struct Written {
  const char* option = nullptr;
  const char* value = nullptr;
};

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
        say("ignoring '%s': not an option", quoted(arguments_[at]));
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
  void set(std::size_t field, Written written) {
    const Written earlier = setters_[field];
    setters_[field] = written;
    if (earlier.option == nullptr) {
      return;
    }
    if (std::string_view(earlier.option) == written.option &&
        earlier.value == nullptr && written.value == nullptr) {
      say("ignoring '%s': it is given again later", quoted(earlier.option));
      return;
    }
    say("ignoring '%s%s%s': the later '%s%s%s' overrides it",
        quoted(earlier.option), earlier.value != nullptr ? " " : "",
        earlier.value != nullptr ? quoted(earlier.value) : "",
        quoted(written.option), written.value != nullptr ? " " : "",
        written.value != nullptr ? quoted(written.value) : "");
  }

  void long_option(std::size_t& at) {
    const char* const argument = arguments_[at];
    for (const LongOption& option : LONG_OPTIONS) {
      if (option.takes == Takes::nothing) {
        if (argument == option.name) {
          set(field_of(option), {argument});
          return;
        }
        continue;
      }
      const std::size_t start = at;
      const char* value = nullptr;
      if (read_long_option(arguments_, at, option.name, value)) {
        set(field_of(option), {argument, at != start ? value : nullptr});
        return;
      }
    }
    unknown_long_option(at);
  }

  void unknown_long_option(std::size_t& at) {
    const char* const argument = arguments_[at];
    const std::string_view text = argument;
    const std::string_view name = name_of(text);
    const char* const value =
        name.size() < text.size() ? argument + name.size() + 1 : nullptr;
    if (text == "--") {
      say("ignoring '--': not an option");
      return;
    }
    if (find_long_option(name) != nullptr) {  // a flag with a value
      say("ignoring '%s': %.*s takes no value", quoted(argument),
          static_cast<int>(name.size()), name.data());
      return;
    }
    if (const char letter = count_letter_for(name); letter != '\0') {
      // The count may have been given as the next argument: show it glued,
      // and take that argument as told of.
      const char* count = value;
      if (count == nullptr && at + 1 < arguments_.size() &&
          is_clean_count(arguments_[at + 1])) {
        count = arguments_[++at];
      }
      say("unknown option '%s'; use -%cN, as in -%c%s", quoted(argument),
          letter, letter,
          count != nullptr && is_clean_count(count) ? quoted(trimmed(count))
                                                    : example_of(letter));
      return;
    }
    const std::string_view bare_name = after(name, 2);
    if (const LongOption* option = likely_long_option(bare_name)) {
      say("unknown option '%s'; did you mean '%s'?", quoted(argument),
          shown(suggest(*option, bare_name, value)));
    } else {
      say("unknown option '%s' (see --help)", quoted(argument));
    }
  }

  // An argument of a minus sign and one character, or the sign alone.
  void lone_letter(std::size_t& at) {
    const char* const argument = arguments_[at];
    const char letter = argument[1];
    if (is_option_letter(letter)) {
      // The value may have been given as the next argument: show it glued,
      // and take that argument as told of. A word -g would read other than
      // it means is answered by its meaning, as gender_value() answers it.
      const char* const next =
          at + 1 < arguments_.size() ? arguments_[at + 1] : nullptr;
      std::string_view example = example_of(letter);
      if (next != nullptr && (letter == 'g' || letter == 'G')) {
        const GenderReading reading = read_gender_word(next);
        if (reading.kind == GenderReading::misread &&
            reading.meant == namedice::Gender::mixed) {
          ++at;
          say("ignoring '%s': for both genders use --gender=mixed",
              quoted(argument));
          return;
        }
        if (reading.kind == GenderReading::misread) {
          example = letter_for(reading.meant);
          ++at;
        } else if (reading.kind == GenderReading::as_meant) {
          // A word shown otherwise than written is no fix: its letter is.
          example = shows_as_is(next) ? std::string_view(next)
                                      : std::string_view(next, 1);
          ++at;
        }
      } else if (next != nullptr && is_clean_count(next)) {
        example = trimmed(next);
        ++at;
      }
      say("ignoring '%s': its value goes right after it, as in %s%s",
          quoted(argument), quoted(argument), quoted(example));
      return;
    }
    switch (letter) {
      case 'h':
      case 'H':
      case '?':
        say("ignoring '%s': help is --help", quoted(argument));
        return;
      case 'v':
      case 'V':
        say("ignoring '%s': the version is --version", quoted(argument));
        return;
      case '\0':
        say("ignoring '-': not an option");
        return;
      default:
        say("ignoring '%s': no such option (see --help)", quoted(argument));
        return;
    }
  }

  // An argument of a minus sign, a character and more.
  void short_option(const char* argument) {
    const char letter = argument[1];
    const char* const value = argument + 2;
    // A long option written with one minus sign: -seed=5, -Seed=5.
    const std::string_view text = argument + 1;
    const std::string_view name = name_of(text);
    const LongOption* const meant = long_option_folded(name);
    const char* const meant_value =
        name.size() < text.size() ? argument + 2 + name.size() : nullptr;
    if (!is_short_option(argument)) {
      if (meant != nullptr) {
        say("unknown option '%s'; did you mean '%s'?", quoted(argument),
            shown(suggest(*meant, name, meant_value)));
      } else {
        say("unknown option '%s' (see --help)", quoted(argument));
      }
      return;
    }
    set(field_of(letter), {argument});
    if (meant != nullptr) {
      say("'%s' is read as -%c%s; did you mean '%s'?", quoted(argument), letter,
          read_as(argument), shown(suggest(*meant, name, meant_value)));
      return;
    }
    if (letter == 'g' || letter == 'G') {
      gender_value(argument);
      return;
    }
    if (is_clean_count(value)) {
      return;
    }
    const CountReading reading = read_count(value);
    const int read = reading.value;
    if (!reading.any_digit && value[0] == '=' && is_clean_count(value + 1)) {
      say("'%s' is read as -%c0: its value goes right after it, as in -%c%s",
          quoted(argument), letter, letter, quoted(trimmed(value + 1)));
    } else if (!reading.any_digit) {
      say("'%s' is read as -%c0: the value is a number, as in -%c%s",
          quoted(argument), letter, letter, example_of(letter));
    } else if (!reading.in_range) {
      say("'%s' is read as -%c%d, the nearest count there is", quoted(argument),
          letter, read);
    } else {
      say("'%s' is read as -%c%d: '%s' is ignored", quoted(argument), letter,
          read, quoted(reading.rest));
    }
  }

  // -gC takes one character, so a word is read by its first letter.
  void gender_value(const char* argument) {
    const char g = argument[1];
    const char* const value = argument + 2;
    const char first = value[0];
    const GenderReading reading = read_gender_word(value);
    switch (reading.kind) {
      case GenderReading::as_meant:
        return;
      case GenderReading::misread:
        if (reading.meant == namedice::Gender::mixed) {
          say("'%s' is read as -%c%c (%s); for both genders use "
              "--gender=mixed",
              quoted(argument), g, first, given_names_of(reading.read));
        } else {
          say("'%s' is read as -%c%c (%s); did you mean '-%c%s'?",
              quoted(argument), g, first, given_names_of(reading.read), g,
              letter_for(reading.meant));
        }
        return;
      case GenderReading::rest_ignored:
        say("'%s' is read as -%c%c: '%s' is ignored", quoted(argument), g,
            first, quoted(value + 1));
        return;
      case GenderReading::not_a_letter:
        break;
    }
    // No given names; a gender letter further on is likely the one meant.
    const std::string_view word = value;
    const std::size_t letter = word.find_first_of("mMfF");
    std::array<char, 32> fix{};
    if (letter != std::string_view::npos) {
      (void)std::snprintf(fix.data(), fix.size(), "; did you mean '-%c%c'?", g,
                          word[letter]);
    }
    if (static_cast<unsigned char>(first) < 0x80) {
      say("'%s' is read as -%c%s (no given names)%s", quoted(argument), g,
          quoted(std::string_view(value, 1)), fix.data());
    } else if (const std::size_t length = printable_length(word); length != 0) {
      say("'%s' is read as the first byte of '%.*s' (no given names)%s",
          quoted(argument), static_cast<int>(length), value, fix.data());
    } else {
      say("'%s' is read as the byte 0x%02X (no given names)%s",
          quoted(argument),
          static_cast<unsigned>(static_cast<unsigned char>(first)), fix.data());
    }
  }

  // What the short scan reads of `argument`'s value, as a warning shows it
  // after the option's letter: a count, or the gender's character.
  const char* read_as(const char* argument) {
    if (argument[1] == 'g' || argument[1] == 'G') {
      read_as_[0] = argument[2];
      read_as_[1] = '\0';
    } else {
      (void)std::snprintf(read_as_.data(), read_as_.size(), "%d",
                          static_cast<int>(read_count(argument + 2).value));
    }
    return read_as_.data();
  }

  // `suggestion` as an argument: the option, and "=VALUE" where it has one.
  const char* shown(Suggestion suggestion) {
    const std::string_view name = suggestion.option->name;
    const std::string_view value = suggestion.value;
    (void)std::snprintf(suggestion_.data(), suggestion_.size(), "%.*s%s%.*s",
                        static_cast<int>(name.size()), name.data(),
                        value.empty() ? "" : "=",
                        static_cast<int>(value.size()), value.data());
    return suggestion_.data();
  }

  // `text` as a message quotes it (see ShownArgument). Each call takes the
  // next of a few buffers, enough for the texts of one warning.
  const char* quoted(std::string_view text) {
    ShownArgument& shown = quoted_[next_quoted_];
    next_quoted_ = (next_quoted_ + 1) % quoted_.size();
    shown = ShownArgument(text);
    return shown.c_str();
  }

  std::span<const char* const> arguments_;
  std::FILE* out_;
  std::array<Written, FIELDS> setters_{};
  std::array<ShownArgument, 4> quoted_{};
  std::size_t next_quoted_ = 0;
  std::array<char, 16> read_as_{};
  std::array<char, 64> suggestion_{};
};

}  // namespace

void warn_about_arguments(std::span<const char* const> arguments,
                          std::FILE* out) {
  Warner(arguments, out).run();
}
