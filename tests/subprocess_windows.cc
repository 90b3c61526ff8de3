/*
 * Runs a child program on Windows with a given argument vector and collects its output, error text
 * and exit code. run_process joins the quoted arguments into one command line, gives the child the
 * write ends of two pipes and reads from the other ends. For a hang-up it closes the output pipe
 * after one line and then waits; otherwise it reads both pipes to their end before waiting.
 */
#include <windows.h>

#include <string>

#include "subprocess.h"

namespace {

// How long a child may take before the test gives up on it.
constexpr DWORD DEADLINE_MS = 30000;

// Quotes one argument so that the C runtime's split of the command line
// gives it back unchanged.
std::string quote(const std::string& argument) {
  // An empty argument must be quoted too, or it would vanish from the command line.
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

std::string read_all(HANDLE pipe) {
  std::string text;
  char chunk[65536];
  DWORD got = 0;
  // ReadFile fails once every write handle is closed and the pipe is drained, which ends the loop.
  while (ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0) {
    text.append(chunk, got);
  }
  return text;
}

// Reads up to and including the first newline, or to the end.
std::string read_line(HANDLE pipe) {
  std::string text;
  char c = 0;
  DWORD got = 0;
  while (ReadFile(pipe, &c, 1, &got, nullptr) && got == 1) {
    text += c;
    if (c == '\n') {
      break;
    }
  }
  return text;
}

void wait_for(HANDLE process, ProcessResult& result) {
  if (WaitForSingleObject(process, DEADLINE_MS) != WAIT_OBJECT_0) {
    TerminateProcess(process, 1);
    // TerminateProcess only requests the end, so this waits until the process is really gone.
    WaitForSingleObject(process, INFINITE);
    result.timed_out = true;
    return;
  }
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  result.exit_code = static_cast<int>(code);
}

}  // namespace

ProcessResult run_process(const std::string& path,
                          const std::vector<std::string>& argv,
                          StdoutTarget target) {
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
  // If the child inherited the read end of its own output, closing ours would not break the pipe.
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
  // The parent's copies must go, or the reads below would never see the end of the pipes.
  CloseHandle(out_write);
  CloseHandle(err_write);
  if (started) {
    if (target == StdoutTarget::hang_up) {
      result.out = read_line(out_read);
      CloseHandle(out_read);
      // Null keeps the cleanup below from closing the handle twice.
      out_read = nullptr;
      wait_for(process.hProcess, result);
      result.err = read_all(err_read);
    } else {
      result.out = read_all(out_read);
      result.err = read_all(err_read);
      wait_for(process.hProcess, result);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  if (out_read != nullptr) {
    CloseHandle(out_read);
  }
  CloseHandle(err_read);
  return result;
}
