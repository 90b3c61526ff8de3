// Warnings about the command line: which arguments a run ignores, and
// which values it reads other than as written, each with the fix where
// there is one. They only tell: the scans decide what the arguments do.

#ifndef NAMEDICE_DRIVER_WARNINGS_H_
#define NAMEDICE_DRIVER_WARNINGS_H_

#include <array>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string_view>

struct LongOption;

// An argument as a message quotes it: valid UTF-8 as it is, but each byte of
// a control character or of no UTF-8 character as \xHH. Where that is longer
// than 43 bytes, its first 40 or fewer and "...": never cut inside a
// character or an escape. (An argument can be as long as the system allows.)
class ShownArgument {
 public:
  ShownArgument() = default;  // the empty text
  explicit ShownArgument(std::string_view argument);

  const char* c_str() const { return text_.data(); }

 private:
  std::array<char, 44> text_{};  // 43 bytes at most, and the null
};

// Whether ShownArgument shows `text` whole and byte for byte as it is.
bool shows_as_is(std::string_view text);

// Writes one line to `out`, "namedice: ...", for each argument among
// `arguments` (those after the program's name) that has no effect, or
// whose value is read other than as written:
//   namedice: ignoring '-n': its value goes right after it, as in -n1000
//   namedice: '-n3x' is read as -n3: 'x' is ignored
//   namedice: unknown option '--fromat'; did you mean '--format'?
//   namedice: ignoring '-n3': the later '-n1' overrides it
// Every fix it suggests is an argument the scans take as written and that
// draws no warning, or, where the value is beyond repair, a long option's
// name alone. A -g followed by a word its first letter reads as meant
// ("-gfemale", "-gnone") is ordinary use and draws none; one it misreads
// ("-gmixed", "-gwoman") draws one, and so does a word apart from -g
// ("-g mixed"), with the same fix. Arguments are quoted as ShownArgument
// shows them.
void warn_about_arguments(std::span<const char* const> arguments,
                          std::FILE* out);

// The word `option` takes that `value` most likely stands for: the same
// word in another case, the one it is a likely word for ("both" for
// "mixed"), the only one it begins with two characters or more ("js" for
// "jsonl"), or the nearest within two edits and nearer than half that
// word's length. Empty when there is none, or `option` takes no words.
std::string_view nearest_word(const LongOption& option, std::string_view value);

// How many single-character edits turn `a` into `b` (Levenshtein), ASCII
// letters compared ignoring their case, for words of up to 32 characters;
// longer ones count as far apart.
std::size_t edit_distance(std::string_view a, std::string_view b);

#endif  // NAMEDICE_DRIVER_WARNINGS_H_
