// namedice: prints randomly composed German-style names, one per line.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

#include "dice/dice.h"
#include "driver/options.h"
#include "driver/run.h"
#include "driver/warnings.h"
#include "namedice/namedice.h"

namespace {

// Turns the outcome of the output into the exit status. A reader that went
// away (EPIPE, where SIGPIPE is ignored) ends the run quietly; any other
// lost output is reported.
int finish(std::errc error) {
  if (error == std::errc{}) {
    return 0;
  }
  if (error != std::errc::broken_pipe) {
    (void)std::fprintf(stderr, "namedice: write error: %s\n",
                       std::strerror(static_cast<int>(error)));
  }
  // A broken pipe also gives status 1, but without a message, so a calling script can still tell
  // that the output was cut short.
  return 1;
}

// Says on standard error what is wrong with the value of a long option,
// and the word it likely stands for where there is one.
void report_bad_value(const LongOptions& long_options) {
  struct Wanted {
    LongOptions::Action action;
    const char* option;
    const char* noun;
    const char* value;
  };
  // One row for each action that main() sends here. An action without a row would match nothing in
  // the loop and exit with status 2 without a word of explanation.
  constexpr Wanted wanted[] = {
      {LongOptions::Action::bad_seed, "--seed", "seed",
       "a whole number from 0 to 4294967295, as --seed=N"},
      {LongOptions::Action::bad_format, "--format", "format",
       "one of text, tsv, csv, jsonl, as --format=FORMAT"},
      {LongOptions::Action::bad_gender, "--gender", "gender",
       "one of male, female, mixed, none (or m, M, f, F), as "
       "--gender=GENDER"},
      {LongOptions::Action::bad_skip, "--skip", "count of names to skip",
       "a whole number from 0 to 18446744073709551615, as --skip=K"},
      {LongOptions::Action::bad_spelling, "--spelling", "spelling",
       "one of listed, plain, german, as --spelling=FORM"},
  };
  for (const Wanted& w : wanted) {
    if (w.action != long_options.action) {
      continue;
    }
    // A null argument means the option came without a value, so there is no text to quote and no
    // near word to look for.
    if (long_options.bad_argument == nullptr) {
      (void)std::fprintf(stderr,
                         "namedice: option '%s' needs a value: give %s\n",
                         w.option, w.value);
      continue;
    }
    (void)std::fprintf(stderr, "namedice: invalid %s in '%s': give %s", w.noun,
                       ShownArgument(long_options.bad_argument).c_str(),
                       w.value);
    // The lookup result is dereferenced unchecked, so the option names in the table above must
    // stay spelled as find_long_option() knows them.
    const std::string_view nearest =
        nearest_word(*find_long_option(w.option), long_options.bad_value);
    // The message is still an open line here: the suggestion is optional, and the newline after it
    // ends the line either way. The precision bounds the print because a string_view need not end
    // in a null.
    if (!nearest.empty()) {
      (void)std::fprintf(stderr, "; did you mean '%s=%.*s'?", w.option,
                         static_cast<int>(nearest.size()), nearest.data());
    }
    (void)std::fputc('\n', stderr);
  }
}

}  // namespace

// Exit status 0 means success, 2 a request that cannot be met as given, and 1 output that failed
// or memory that ran out.
int main(int argc, char** argv) {
  NameOptions options;
  namedice::Dice dice = namedice::seed_dice();

  // Names go out in blocks of 64 KiB; a stdio buffer would only copy them.
  (void)std::setvbuf(stdout, nullptr, _IONBF, 0);

  const char* program_name = argc >= 1 ? argv[0] : nullptr;
  // Without arguments the usage text comes first, then names with the default options; if the
  // usage cannot be written, no names are tried.
  if (argc <= 1) {
    std::errc error = write_usage(stdout, program_name);
    if (error == std::errc{}) {
      error = print_names(stdout, dice, options);
    }
    return finish(error);
  }

  // At least one argument is left here, so the size cannot wrap below zero; with argc 3 the span
  // holds argv[1] and argv[2].
  const std::span<const char* const> arguments(
      argv + 1, static_cast<std::size_t>(argc - 1));
  const LongOptions long_options = scan_long_options(arguments);
  switch (long_options.action) {
    case LongOptions::Action::help:
      return finish(write_help(stdout, program_name));
    case LongOptions::Action::version:
      return finish(write_version(stdout));
    case LongOptions::Action::bad_seed:
    case LongOptions::Action::bad_format:
    case LongOptions::Action::bad_gender:
    case LongOptions::Action::bad_skip:
    case LongOptions::Action::bad_spelling:
      report_bad_value(long_options);
      return 2;
    case LongOptions::Action::bad_header:
      (void)std::fputs(
          "namedice: --header needs --format=tsv or --format=csv: text and "
          "jsonl have no header line\n",
          stderr);
      return 2;
    case LongOptions::Action::run:
      break;
  }
  // The given seed must replace the initial dice before the skip warning and the state read below,
  // which both use the dice.
  if (long_options.seed) {
    dice = namedice::Dice(*long_options.seed);
  }
  scan_arguments(arguments, options);
  warn_about_arguments(arguments, stderr);
  warn_about_slow_skip(stderr, dice, options, long_options);
  // Read before print_names() gets the dice, because rolling changes the state and the error
  // report needs the one the names start from.
  const std::uint32_t seed = dice.state();
  UniqueReport report;
  const std::errc error =
      print_names(stdout, dice, options, long_options, &report);
  // With unique names these two errors concern the request or its memory, so they must not reach
  // finish(), which would call them write errors.
  if (long_options.unique && (error == std::errc::result_out_of_range ||
                              error == std::errc::not_enough_memory)) {
    report_unique_error(stderr, error, report, seed);
    return error == std::errc::result_out_of_range ? 2 : 1;
  }
  return finish(error);
}
