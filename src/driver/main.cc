// namedice: prints randomly composed German-style names, one per line.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>

#include "dice/dice.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/run.h"

namespace {

// Ends the run: sends what is left to standard output and turns the outcome
// into the exit status. A reader that went away (EPIPE, where SIGPIPE is
// ignored) ends the run quietly; any other lost output is reported.
int finish(OutputBuffer& out) {
  if (out.flush()) {
    return 0;
  }
  if (out.error() != EPIPE) {
    (void)std::fprintf(stderr, "namedice: write error: %s\n",
                       std::strerror(out.error()));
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
  seed_dice();

  // The blocks of OutputBuffer are large; a second buffer would only copy.
  (void)std::setvbuf(stdout, nullptr, _IONBF, 0);
  OutputBuffer out(stdout);

  const char* program_name = argc >= 1 ? argv[0] : nullptr;
  if (argc <= 1) {
    write_usage(out, program_name);
    write_name(options, out);
    return finish(out);
  }

  const std::span<const char* const> arguments(
      argv + 1, static_cast<std::size_t>(argc - 1));
  const LongOptions long_options = scan_long_options(arguments);
  switch (long_options.action) {
    case LongOptions::Action::help:
      write_help(out, program_name);
      return finish(out);
    case LongOptions::Action::version:
      write_version(out);
      return finish(out);
    case LongOptions::Action::bad_seed:
    case LongOptions::Action::bad_format:
      report_bad_value(long_options);
      return 2;
    case LongOptions::Action::run:
      break;
  }
  if (long_options.seed) {
    seed_dice(*long_options.seed);
  }
  scan_arguments(arguments, options);
  write_names(options, out, long_options.style);
  return finish(out);
}
