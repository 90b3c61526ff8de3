// Runs a program as a child process on Windows (see subprocess.h).

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <thread>

#include "support/subprocess.h"

namespace {

// Quotes one argument so that the C runtime's split of the command line
// gives it back unchanged.
std::string quote(const std::string& argument) {
  if (!argument.empty() &&
      argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    return argument;
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows them.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + '"';
}

// Reads `pipe` to its end, or with `line_only` up to and including the first
// newline; then closes it. Runs on a thread of its own, so that a child that
// never ends cannot hold up the harness past its deadline.
void read_pipe(HANDLE pipe, bool line_only, std::string& text) {
  char chunk[65536];
  DWORD got = 0;
  const auto size = static_cast<DWORD>(line_only ? 1 : sizeof chunk);
  while (ReadFile(pipe, chunk, size, &got, nullptr) && got > 0) {
    text.append(chunk, got);
    if (line_only && chunk[0] == '\n') {
      break;
    }
  }
  CloseHandle(pipe);
}

}  // namespace

ProcessResult run_process(const std::string& path,
                          const std::vector<std::string>& argv,
                          StdoutTarget target,
                          std::chrono::milliseconds deadline) {
  ProcessResult result;
  if (target == StdoutTarget::full_disk ||
      target == StdoutTarget::hang_up_no_sigpipe) {
    return result;  // Windows has neither a full device nor SIGPIPE.
  }
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE out_read = nullptr;
  HANDLE out_write = nullptr;
  HANDLE err_read = nullptr;
  HANDLE err_write = nullptr;
  if (!CreatePipe(&out_read, &out_write, &inherit, 0) ||
      !CreatePipe(&err_read, &err_write, &inherit, 0)) {
    return result;
  }
  SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);

  std::string command_line;
  for (const std::string& argument : argv) {
    command_line += (command_line.empty() ? "" : " ") + quote(argument);
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = target == StdoutTarget::closed ? nullptr : out_write;
  startup.hStdError = err_write;
  PROCESS_INFORMATION process{};
  const BOOL started =
      CreateProcessA(path.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                     0, nullptr, nullptr, &startup, &process);
  CloseHandle(out_write);
  CloseHandle(err_write);
  if (!started) {
    CloseHandle(out_read);
    CloseHandle(err_read);
    ADD_FAILURE() << "CreateProcess " << path << ": error " << GetLastError();
    return result;
  }

  // A child that is killed closes its ends of the pipes, which ends the
  // readers. After a hang-up the child gets what is left of its deadline to
  // notice and end.
  std::thread out_reader(read_pipe, out_read, target == StdoutTarget::hang_up,
                         std::ref(result.out));
  std::thread err_reader(read_pipe, err_read, false, std::ref(result.err));
  const auto milliseconds = static_cast<DWORD>(deadline.count());
  if (WaitForSingleObject(process.hProcess, milliseconds) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    result.timed_out = true;
    ADD_FAILURE() << path << " did not end within " << deadline.count()
                  << " ms; killed";
  } else {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    result.exit_code = static_cast<int>(code);
  }
  out_reader.join();
  err_reader.join();
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}
