// Fuzzes the argument scans and the run loop. The input is an argument
// vector, the arguments separated by NUL bytes; its first four bytes, where
// there are that many, are the dice state unless a --seed sets it. The run
// goes into memory through the library's bulk call, and every line is checked
// against a plain restatement of the rules in the style that --format and
// --plain ask for, and in the default style also against compose_name(),
// which takes no fast path.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "driver/options.h"
#include "driver/run.h"
#include "namedice/namedice.h"
#include "names/names.h"
#include "support/name_model.h"

namespace {

// More lines than this add time, not cases.
constexpr std::int32_t MAX_LINES = 64;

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

  const LongOptions long_options = scan_long_options(arguments);
  if (long_options.action == LongOptions::Action::bad_seed ||
      long_options.action == LongOptions::Action::bad_format) {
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

  std::string output;
  namedice::Dice dice(state);
  check(namedice::write_names(
            [&output](std::string_view block) {
              output += block;
              return true;
            },
            dice, static_cast<std::uint64_t>(std::max(options.name_count, 0)),
            shape_of(options), long_options.style) == std::errc{},
        "the memory sink took every block", "");

  // The run loop's fast paths against compose_name()'s general one, from the
  // same rolls, and both against the plain model.
  const namedice::Style style = long_options.style;
  const bool listed_text = style.format == namedice::Format::text &&
                           style.form == namedice::Form::listed;
  const bool composes = options.first_count >= 1 && options.sur_count >= 1;
  namedice::Dice general_dice(state);
  namedice::Dice model_dice(state);
  char storage[namedice::NAME_LINE_CAPACITY];
  namedice::NameLine general{storage, 0};
  std::size_t start = 0;
  std::int32_t lines = 0;
  for (std::size_t end = output.find('\n'); end != std::string::npos;
       end = output.find('\n', start)) {
    const std::string line = output.substr(start, end - start);
    start = end + 1;
    ++lines;
    check(line == model_styled_line(model_parts(model_dice, shape_of(options)),
                                    style, !composes),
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
    namedice::compose_name(general_dice, &general, options.gender,
                           options.first_count, options.sur_count);
    check(line == general.view(), "the run loop composes as compose_name()",
          line);
  }
  check(start == output.size(), "the output ends with a newline", "");
  check(lines == std::max(options.name_count, 0), "one line per name", "");
  check(dice == model_dice, "the dice end where the rules leave them", "");
  return 0;
}
