// Runs a program as a child process on POSIX systems (see subprocess.h).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "support/subprocess.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from now until `until`, at least 0.
int milliseconds_until(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      until - Clock::now());
  return static_cast<int>(
      std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Reads the child's standard output and error, whichever has something,
// until both have ended. With `hang_up`, standard output is closed after its
// first line, as a reader that goes away would. Returns false if `give_up`
// comes first. Closes both descriptors.
bool collect(int out_fd, int err_fd, bool hang_up, Clock::time_point give_up,
             ProcessResult& result) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* const texts[2] = {&result.out, &result.err};
  bool in_time = true;
  while (in_time && (fds[0].fd >= 0 || fds[1].fd >= 0)) {
    const int ready = poll(fds, 2, milliseconds_until(give_up));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    in_time = ready > 0;
    for (int i = 0; in_time && i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) {
        continue;
      }
      // Byte by byte while looking for the line to hang up after.
      char chunk[65536];
      const bool line_only = hang_up && i == 0;
      const ssize_t got = read(fds[i].fd, chunk, line_only ? 1 : sizeof chunk);
      if (got > 0) {
        texts[i]->append(chunk, static_cast<std::size_t>(got));
      }
      if (got <= 0 || (line_only && chunk[0] == '\n')) {
        close(fds[i].fd);
        fds[i].fd = -1;  // poll skips it from now on
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) {
      close(fd.fd);
    }
  }
  return in_time;
}

// Waits for the child to end until `give_up`; returns false if it has not.
bool wait_for(pid_t pid, Clock::time_point give_up, ProcessResult& result) {
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > give_up) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return true;
}

}  // namespace

ProcessResult run_process(const std::string& path,
                          const std::vector<std::string>& argv,
                          StdoutTarget target,
                          std::chrono::milliseconds deadline) {
  const Clock::time_point give_up = Clock::now() + deadline;
  int out_pipe[2] = {-1, -1};
  int err_pipe[2] = {-1, -1};
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return {};
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) {
    args.push_back(const_cast<char*>(arg.c_str()));
  }
  args.push_back(nullptr);
  char* no_environment[] = {nullptr};

  const pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    for (const int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
      close(fd);
    }
    return {};
  }
  if (pid == 0) {
    // The child: only async-signal-safe calls from here to execve.
    (void)signal(SIGPIPE, target == StdoutTarget::hang_up_no_sigpipe ? SIG_IGN
                                                                     : SIG_DFL);
    dup2(err_pipe[1], STDERR_FILENO);
    if (target == StdoutTarget::full_disk) {
      const int full = open("/dev/full", O_WRONLY);
      dup2(full, STDOUT_FILENO);
    } else if (target == StdoutTarget::closed) {
      close(STDOUT_FILENO);
    } else {
      dup2(out_pipe[1], STDOUT_FILENO);
    }
    close(out_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[0]);
    close(err_pipe[1]);
    execve(path.c_str(), args.data(), no_environment);
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);

  // After a hang-up the child gets what is left of its deadline to notice
  // and end.
  ProcessResult result;
  const bool hang_up = target == StdoutTarget::hang_up ||
                       target == StdoutTarget::hang_up_no_sigpipe;
  if (!collect(out_pipe[0], err_pipe[0], hang_up, give_up, result) ||
      !wait_for(pid, give_up, result)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    result.timed_out = true;
    ADD_FAILURE() << path << " did not end within " << deadline.count()
                  << " ms; killed";
  }
  return result;
}
