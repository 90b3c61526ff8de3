// namedice: prints randomly composed German-style names, one per line.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <system_error>

#include "dice/dice.h"
#include "driver/options.h"
#include "driver/run.h"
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
  return 1;
}

// Says on standard error what is wrong with the value of --seed or --format.
void report_bad_value(const LongOptions& long_options) {
  const bool seed = long_options.action == LongOptions::Action::bad_seed;
  const char* const wanted =
      seed ? "a whole number from 0 to 4294967295, as --seed=N"
           : "one of text, tsv, csv, jsonl, as --format=FORMAT";
  if (long_options.bad_argument == nullptr) {
    (void)std::fprintf(stderr, "namedice: option '%s' needs a value: give %s\n",
                       seed ? "--seed" : "--format", wanted);
  } else {
    (void)std::fprintf(stderr, "namedice: invalid %s in '%s': give %s\n",
                       seed ? "seed" : "format", long_options.bad_argument,
                       wanted);
  }
}

}  // namespace

int main(int argc, char** argv) {
  NameOptions options;
  namedice::Dice dice = namedice::seed_dice();

  // Names go out in blocks of 64 KiB; a stdio buffer would only copy them.
  (void)std::setvbuf(stdout, nullptr, _IONBF, 0);

  const char* program_name = argc >= 1 ? argv[0] : nullptr;
  if (argc <= 1) {
    std::errc error = write_usage(stdout, program_name);
    if (error == std::errc{}) {
      error = print_names(stdout, dice, options);
    }
    return finish(error);
  }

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
      report_bad_value(long_options);
      return 2;
    case LongOptions::Action::run:
      break;
  }
  if (long_options.seed) {
    dice = namedice::Dice(*long_options.seed);
  }
  scan_arguments(arguments, options);
  return finish(print_names(stdout, dice, options, long_options.style));
}
