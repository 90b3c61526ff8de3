// Fuzzes the argument scans, the warnings about the arguments and the run
// loop. The input is an argument vector, the arguments separated by NUL
// bytes; its first four bytes, where there are that many, are the dice state
// unless a --seed sets it. The run goes into memory through the library's
// bulk call (write_distinct_names() with --unique), after --skip, and every
// line is checked against a plain restatement of the rules in the shape
// that -g and --gender ask for and the style that --format and --spelling
// (or --plain) ask for; in the default style each line also ends in a
// space and fits the longest line there can be.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/options.h"
#include "driver/run.h"
#include "driver/warnings.h"
#include "namedice/namedice.h"
#include "names/names.h"
#include "support/name_model.h"

namespace {

// More lines, or names skipped, than this add time, not cases.
constexpr std::int32_t MAX_LINES = 64;
constexpr std::uint64_t MAX_SKIPPED = 300;

void check(bool holds, const char* what, const std::string& line) {
  if (!holds) {
    std::fprintf(stderr, "invariant broken: %s\nline: \"%s\"\n", what,
                 line.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::uint32_t state = 1;
  if (size >= 4) {
    std::memcpy(&state, data, 4);
    data += 4;
    size -= 4;
  }
  // Each argument is a string of its own, so that reading past one shows.
  std::vector<std::string> texts;
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      texts.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  texts.push_back(current);
  std::vector<const char*> arguments;
  for (const std::string& text : texts) {
    arguments.push_back(text.c_str());
  }

  // The warnings read every argument; the sanitizers watch how.
  static std::FILE* const nowhere = std::fopen("/dev/null", "w");
  warn_about_arguments(arguments, nowhere);

  LongOptions long_options = scan_long_options(arguments);
  if (long_options.action == LongOptions::Action::bad_header) {
    check(long_options.style.format != namedice::Format::tsv &&
              long_options.style.format != namedice::Format::csv,
          "--header is refused only without fields", "");
    return 0;
  }
  if (long_options.action != LongOptions::Action::run &&
      long_options.action != LongOptions::Action::help &&
      long_options.action != LongOptions::Action::version) {
    // The argument named is one of the arguments, or none when the option
    // has no value.
    check(long_options.bad_argument == nullptr ||
              std::find(arguments.begin(), arguments.end(),
                        long_options.bad_argument) != arguments.end(),
          "a bad value names its argument", "");
    return 0;
  }
  if (long_options.seed) {
    state = *long_options.seed;
  }
  NameOptions options;
  scan_arguments(arguments, options);
  options.name_count = std::min(options.name_count, MAX_LINES);
  long_options.skip %= MAX_SKIPPED;
  const namedice::Shape shape = shape_of(options, long_options.gender);
  const auto count =
      static_cast<std::uint64_t>(std::max(options.name_count, 0));
  const auto into = [](std::string& text) {
    return [&text](std::string_view block) {
      text += block;
      return true;
    };
  };

  std::string output;
  namedice::Dice dice(state);
  if (long_options.unique) {
    namedice::Dice model(state);
    const std::errc error =
        namedice::write_distinct_names(into(output), dice, long_options.skip,
                                       count, shape, long_options.style);
    const std::optional<std::uint64_t> available =
        namedice::distinct_names(shape, long_options.style.form);
    const bool too_few = available && *available < long_options.skip + count;
    check((error == std::errc::result_out_of_range) == too_few,
          "--unique fails exactly when the shape has too few names", "");
    check(output == (too_few
                         ? std::string()
                         : model_distinct_names(model, long_options.skip, count,
                                                shape, long_options.style)),
          "--unique writes the model's names without repeats", output);
    if (!too_few) {
      check(dice == model, "--unique ends the dice past the last name", "");
    }
    return 0;
  }
  namedice::skip_names(dice, long_options.skip, shape);
  check(namedice::write_names(into(output), dice, count, shape,
                              long_options.style) == std::errc{},
        "the memory sink took every block", "");

  // The run loop's lines against the plain model, from the same rolls.
  const namedice::Style style = long_options.style;
  const bool listed_text = style.format == namedice::Format::text &&
                           style.form == namedice::Form::listed &&
                           shape.gender != namedice::Gender::mixed;
  const bool composes = options.given_count >= 1 && options.surname_count >= 1;
  namedice::Dice model_dice(state);
  for (std::uint64_t i = 0; i < long_options.skip; ++i) {
    (void)model_parts(model_dice, shape);
  }
  std::size_t start = 0;
  std::int32_t lines = 0;
  for (std::size_t end = output.find('\n'); end != std::string::npos;
       end = output.find('\n', start)) {
    const std::string line = output.substr(start, end - start);
    start = end + 1;
    ++lines;
    check(line == model_styled_line(model_parts(model_dice, shape), style,
                                    !composes),
          "the line shows the parts the rules pick, in its style", line);
    if (!listed_text) {
      continue;
    }
    if (!composes) {
      check(line.empty(), "a count below 1 gives an empty line", line);
      continue;
    }
    check(!line.empty() && line.back() == ' ', "a line ends in a space", line);
    check(line.size() <= namedice::NAME_LINE_MAX,
          "a line fits the longest line", line);
  }
  check(start == output.size(), "the output ends with a newline", "");
  check(lines == std::max(options.name_count, 0), "one line per name", "");
  check(dice == model_dice, "the dice end where the rules leave them", "");
  return 0;
}
