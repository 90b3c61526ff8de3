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
      (void)std::fprintf(stderr,
                         "namedice: invalid seed in '%s': give a whole number "
                         "from 0 to 4294967295, as --seed=N\n",
                         long_options.bad_seed_argument);
      return 2;
    case LongOptions::Action::run:
      break;
  }
  if (long_options.seed) {
    seed_dice(*long_options.seed);
  }
  scan_arguments(arguments, options);
  write_names(options, out);
  return finish(out);
}
