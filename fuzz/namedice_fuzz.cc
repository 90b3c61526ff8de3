// Fuzzes the argument scans and the run loop. The input is an argument
// vector, the arguments separated by NUL bytes; its first four bytes, where
// there are that many, are the dice state unless a --seed sets it. The run
// goes into memory, and every line is checked against a plain restatement of
// the rules in the style that --format and --plain ask for, and in the
// default style also against compose_name(), which takes no fast path.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dice/dice.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/run.h"
#include "names/name_model.h"
#include "names/names.h"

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
  if (options.name_count > MAX_LINES) {
    options.name_count = MAX_LINES;
  }

  char* buffer = nullptr;
  std::size_t buffer_size = 0;
  std::FILE* sink = open_memstream(&buffer, &buffer_size);
  {
    OutputBuffer out(sink);
    seed_dice(state);
    write_names(options, out, long_options.style);
    check(out.flush(), "the memory sink took every block", "");
  }
  std::fclose(sink);
  const std::string output(buffer, buffer_size);
  std::free(buffer);

  // The run loop's fast paths against compose_name()'s general one, from the
  // same rolls, and both against the plain model.
  const LineStyle style = long_options.style;
  const bool listed_text = style.format == LineFormat::text && !style.plain;
  const bool composes = options.first_count >= 1 && options.sur_count >= 1;
  std::uint32_t general_state = state;
  std::uint32_t model_state = state;
  char storage[NAME_LINE_CAPACITY];
  NameLine general{storage, 0};
  std::size_t start = 0;
  std::int32_t lines = 0;
  for (std::size_t end = output.find('\n'); end != std::string::npos;
       end = output.find('\n', start)) {
    const std::string line = output.substr(start, end - start);
    start = end + 1;
    ++lines;
    seed_dice(model_state);
    const ModelParts parts =
        composes ? model_parts(options.gender, options.first_count,
                               options.sur_count)
                 : ModelParts{};
    model_state = dice_state;
    check(line == model_styled_line(parts, style, !composes),
          "the line shows the parts the rules pick, in its style", line);
    if (!listed_text) {
      continue;
    }
    if (!composes) {
      check(line.empty(), "a count below 1 gives an empty line", line);
      continue;
    }
    check(!line.empty() && line.back() == ' ', "a line ends in a space", line);
    check(line.size() <= NAME_LINE_MAX, "a line fits the longest line", line);
    seed_dice(general_state);
    compose_name(&general, options.gender, options.first_count,
                 options.sur_count);
    general_state = dice_state;
    check(line == general.view(), "the run loop composes as compose_name()",
          line);
  }
  check(start == output.size(), "the output ends with a newline", "");
  check(lines == (options.name_count > 0 ? options.name_count : 0),
        "one line per name", "");
  return 0;
}
