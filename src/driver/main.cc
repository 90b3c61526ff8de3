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

  if (argc <= 1) {
    write_usage(out, argc == 1 ? argv[0] : nullptr);
    write_name(options, out);
  } else {
    const auto count = static_cast<std::size_t>(argc - 1);
    scan_arguments(std::span<const char* const>(argv + 1, count), options);
    write_names(options, out);
  }
  return finish(out);
}
