// Runs a program as a child process with a chosen argument vector and
// standard output, and collects what it wrote and how it ended.

#ifndef NAMEDICE_TESTS_SUBPROCESS_H_
#define NAMEDICE_TESTS_SUBPROCESS_H_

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

// Runs `path` with exactly `argv` as its argument vector: argv[0] is the name
// it sees for itself, and an empty `argv` starts it with none at all.
ProcessResult run_process(const std::string& path,
                          const std::vector<std::string>& argv,
                          StdoutTarget target = StdoutTarget::pipe);

#endif  // NAMEDICE_TESTS_SUBPROCESS_H_
