// Runs a program as a child process with a chosen argument vector and
// standard output, and collects what it wrote and how it ended.

#ifndef NAMEDICE_TESTS_SUPPORT_SUBPROCESS_H_
#define NAMEDICE_TESTS_SUPPORT_SUBPROCESS_H_

#include <chrono>
#include <string>
#include <vector>

struct ProcessResult {
  std::string out;     // standard output
  std::string err;     // standard error
  int exit_code = -1;  // -1 when ended by a signal or not ended in time
  int signal = 0;      // the signal that ended it, if any
  bool timed_out = false;
};

enum class StdoutTarget {
  pipe,                // collected into ProcessResult::out
  full_disk,           // a device where every write fails for lack of space
  closed,              // no standard output at all
  hang_up,             // a pipe whose reader goes away after the first line
  hang_up_no_sigpipe,  // the same, with SIGPIPE ignored
};
// Windows has no full device and no SIGPIPE: full_disk and hang_up_no_sigpipe
// are for POSIX systems only.

// How long a child may take, by default, before the harness gives up on it.
constexpr std::chrono::milliseconds DEFAULT_DEADLINE = std::chrono::seconds(30);

// Runs `path` with exactly `argv` as its argument vector: argv[0] is the name
// it sees for itself, and an empty `argv` starts it with none at all. A child
// that has not ended and closed its output by `deadline` is killed, and the
// calling test fails with a message saying so (`timed_out` is then set).
ProcessResult run_process(
    const std::string& path, const std::vector<std::string>& argv,
    StdoutTarget target = StdoutTarget::pipe,
    std::chrono::milliseconds deadline = DEFAULT_DEADLINE);

#endif  // NAMEDICE_TESTS_SUPPORT_SUBPROCESS_H_
