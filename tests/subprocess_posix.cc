/*
 * Starts a program with fork and execve, its standard output and error wired to pipes or to a
 * chosen failing target, and turns the outcome into a ProcessResult. Normally both streams are
 * read to their end before the child is reaped. In the hang-up cases one line is read, the reading
 * end is closed, and the child is reaped before its errors are read.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "subprocess.h"

namespace {

// How long a child may take before the test gives up on it.
constexpr auto DEADLINE = std::chrono::seconds(30);

std::string read_all(int fd) {
  std::string text;
  char chunk[65536];
  ssize_t got = 0;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) {
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text;
}

// Reads up to and including the first newline, or to the end.
std::string read_line(int fd) {
  std::string text;
  char c = 0;
  while (read(fd, &c, 1) == 1) {
    text += c;
    if (c == '\n') {
      break;
    }
  }
  return text;
}

// Polls every 5 ms, since waitpid with WNOHANG returns 0 while the child still runs. After a
// timeout, signal stays 0 even though SIGKILL ended the child; timed_out tells the cases apart.
void wait_for(pid_t pid, ProcessResult& result) {
  const auto give_up = std::chrono::steady_clock::now() + DEADLINE;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > give_up) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.timed_out = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
}

}  // namespace

ProcessResult run_process(const std::string& path,
                          const std::vector<std::string>& argv,
                          StdoutTarget target) {
  int out_pipe[2] = {-1, -1};
  int err_pipe[2] = {-1, -1};
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
    return {};
  }
  // Built before fork because allocating is not async-signal-safe. The pointers borrow from argv:
  // two arguments give three entries, none gives just the null.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) {
    args.push_back(const_cast<char*>(arg.c_str()));
  }
  args.push_back(nullptr);
  char* no_environment[] = {nullptr};

  const pid_t pid = fork();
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
    // A read end left open here would count as a reader, and hanging up would go unnoticed.
    close(out_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[0]);
    close(err_pipe[1]);
    execve(path.c_str(), args.data(), no_environment);
    // Reached only when execve fails; _exit skips the exit handlers and stdio buffers inherited
    // from the parent.
    _exit(127);
  }
  // While the parent holds a write end, read_all would never see end of file.
  close(out_pipe[1]);
  close(err_pipe[1]);

  ProcessResult result;
  if (target == StdoutTarget::hang_up ||
      target == StdoutTarget::hang_up_no_sigpipe) {
    // Hang up, then give the child its deadline to notice and end.
    result.out = read_line(out_pipe[0]);
    close(out_pipe[0]);
    wait_for(pid, result);
    result.err = read_all(err_pipe[0]);
  } else {
    result.out = read_all(out_pipe[0]);
    close(out_pipe[0]);
    result.err = read_all(err_pipe[0]);
    wait_for(pid, result);
  }
  close(err_pipe[0]);
  return result;
}
