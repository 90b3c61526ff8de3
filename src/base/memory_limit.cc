// The memory a process may take, read from the system: the machine's
// memory, the process's rlimits and cgroup on Linux, its job on Windows.

#include "base/memory_limit.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/windows.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#elif defined(_WIN32)
#include <psapi.h>
static_assert(namedice::JOB_PROCESS_MEMORY == JOB_OBJECT_LIMIT_PROCESS_MEMORY);
static_assert(namedice::JOB_JOB_MEMORY == JOB_OBJECT_LIMIT_JOB_MEMORY);
#endif

namespace namedice {
namespace {

constexpr std::uint64_t NONE = UINT64_MAX;

std::uint64_t smaller(std::uint64_t a, std::uint64_t b) {
  return a < b ? a : b;
}

// Reads at most `size` - 1 bytes of the file at `path` into `text` and ends
// them with a NUL: how many, or -1 where the file cannot be opened.
long read_file(const char* path, char* text, std::size_t size) {
  std::FILE* const file = std::fopen(path, "rb");
  if (file == nullptr) {
    return -1;
  }
  const std::size_t got = std::fread(text, 1, size - 1, file);
  text[got] = '\0';
  (void)std::fclose(file);
  return static_cast<long>(got);
}

// Reads the digits at `text` as a number, past 2^64 - 1 taken as 2^64 - 1,
// and moves `text` past them: false where there are none.
bool read_number(const char*& text, std::uint64_t& value) {
  const char* const start = text;
  value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    const auto digit = static_cast<std::uint64_t>(*text - '0');
    value = value > (NONE - digit) / 10 ? NONE : value * 10 + digit;
  }
  return text != start;
}

// The limit in the file at `path`: its number, or NONE.
std::uint64_t limit_in(const char* path) {
  char text[32];
  if (read_file(path, text, sizeof text) < 0) {
    return NONE;
  }
  const char* at = text;
  std::uint64_t value = 0;
  const bool number = read_number(at, value);
  at += *at == '\n' ? 1 : 0;
  return number && *at == '\0' ? value : NONE;
}

// The smallest limit in the files `file` of the cgroup at `path` (its
// first `length` bytes) under `root`, and of every cgroup above it.
std::uint64_t smallest_on_path(const char* root, const char* path,
                               std::size_t length, const char* file) {
  std::uint64_t smallest = NONE;
  for (;;) {
    while (length > 0 && path[length - 1] == '/') {
      --length;
    }
    char at[4096];
    const int size = std::snprintf(at, sizeof at, "%s%.*s/%s", root,
                                   static_cast<int>(length), path, file);
    if (size > 0 && static_cast<std::size_t>(size) < sizeof at) {
      smallest = smaller(smallest, limit_in(at));
    }
    if (length == 0) {
      return smallest;
    }
    while (length > 0 && path[length - 1] != '/') {
      --length;
    }
  }
}

// The first `count` characters of `text`, and what follows them, for a
// `count` of at most its size. (Not substr(), whose check brings in the C++
// runtime for the exception it may throw.)
std::string_view first_of(std::string_view text, std::size_t count) {
  return {text.data(), count};
}
std::string_view after(std::string_view text, std::size_t count) {
  return {text.data() + count, text.size() - count};
}

// Whether the comma-separated `list` of `length` bytes holds `item`.
bool lists(const char* list, std::size_t length, const char* item) {
  const std::size_t item_length = std::strlen(item);
  const char* const end = list + length;
  for (const char* at = list; at < end;) {
    const char* comma = static_cast<const char*>(
        std::memchr(at, ',', static_cast<std::size_t>(end - at)));
    comma = comma != nullptr ? comma : end;
    if (static_cast<std::size_t>(comma - at) == item_length &&
        std::memcmp(at, item, item_length) == 0) {
      return true;
    }
    at = comma + 1;
  }
  return false;
}

}  // namespace

std::uint64_t cgroup_memory_limit(const char* cgroup_file,
                                  const char* mount) noexcept {
  char text[8192];
  const long size = read_file(cgroup_file, text, sizeof text);
  if (size < 0) {
    return NONE;
  }
  // (With views and memchr, not strchr and its kin: each C library call
  // the program takes is bound at its every start.)
  std::string_view lines(text, static_cast<std::size_t>(size));
  if (lines.size() == sizeof text - 1) {
    // Only whole lines of a file longer than the buffer.
    const std::size_t last = lines.rfind('\n');
    lines = first_of(lines, last != std::string_view::npos ? last + 1 : 0);
  }
  char unified[4096];  // cgroup v2 beside v1 (hybrid)
  char v1[4096];
  if (std::snprintf(unified, sizeof unified, "%s/unified", mount) >=
          static_cast<int>(sizeof unified) ||
      std::snprintf(v1, sizeof v1, "%s/memory", mount) >=
          static_cast<int>(sizeof v1)) {
    return NONE;
  }
  std::uint64_t smallest = NONE;
  // Each line is ID:CONTROLLERS:PATH; cgroup v2's has no controllers.
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    const std::string_view line =
        first_of(lines, end != std::string_view::npos ? end : lines.size());
    lines =
        after(lines, end != std::string_view::npos ? end + 1 : lines.size());
    const std::size_t first = line.find(':');
    const std::size_t second = first != std::string_view::npos
                                   ? line.find(':', first + 1)
                                   : std::string_view::npos;
    if (second == std::string_view::npos || second + 1 >= line.size() ||
        line[second + 1] != '/') {
      continue;
    }
    const std::string_view path_text = after(line, second + 1);
    // A path outside the mount's root shows as /.. and is left alone.
    if (path_text.find("/../") != std::string_view::npos ||
        (path_text.size() >= 3 &&
         after(path_text, path_text.size() - 3) == "/..")) {
      continue;
    }
    const char* const path = path_text.data();
    const std::size_t length = path_text.size();
    const std::size_t controllers = second - first - 1;
    if (controllers == 0) {
      smallest = smaller(smallest,
                         smallest_on_path(mount, path, length, "memory.max"));
      smallest = smaller(smallest,
                         smallest_on_path(unified, path, length, "memory.max"));
    } else if (lists(line.data() + first + 1, controllers, "memory")) {
      smallest = smaller(smallest, smallest_on_path(v1, path, length,
                                                    "memory.limit_in_bytes"));
    }
  }
  return smallest;
}

std::uint64_t job_memory_limit(std::uint32_t flags, std::uint64_t process_limit,
                               std::uint64_t job_limit) noexcept {
  std::uint64_t limit = NONE;
  if ((flags & JOB_PROCESS_MEMORY) != 0) {
    limit = smaller(limit, process_limit);
  }
  if ((flags & JOB_JOB_MEMORY) != 0) {
    limit = smaller(limit, job_limit);
  }
  return limit;
}

ProcessMemory process_memory() noexcept {
  ProcessMemory memory;
#if defined(__linux__)
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages > 0 && page_size > 0 &&
      static_cast<std::uint64_t>(pages) <=
          NONE / static_cast<std::uint64_t>(page_size)) {
    memory.machine = static_cast<std::uint64_t>(pages) *
                     static_cast<std::uint64_t>(page_size);
  }
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    memory.address_space = limit.rlim_cur;
  }
  if (getrlimit(RLIMIT_DATA, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    memory.data = limit.rlim_cur;
  }
  memory.cgroup = cgroup_memory_limit("/proc/self/cgroup", "/sys/fs/cgroup");
  // In pages: size resident shared text lib data(+stack) dt.
  char text[256];
  std::uint64_t field[6] = {};
  const char* at = text;
  if (read_file("/proc/self/statm", text, sizeof text) > 0 && page_size > 0) {
    for (std::uint64_t& value : field) {
      if (!read_number(at, value)) {
        break;
      }
      at += *at == ' ' ? 1 : 0;
    }
    const auto page = static_cast<std::uint64_t>(page_size);
    memory.mapped = field[0] * page;
    memory.resident = field[1] * page;
    memory.data_held = field[5] * page;
  }
#elif defined(_WIN32)
  MEMORYSTATUSEX status;
  status.dwLength = sizeof status;
  if (GlobalMemoryStatusEx(&status) != 0) {
    memory.machine = status.ullTotalPhys;
  }
  // The job the process is in, if any (the innermost, where jobs nest).
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION job{};
  if (QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation,
                                &job, sizeof job, nullptr) != 0) {
    memory.job = job_memory_limit(job.BasicLimitInformation.LimitFlags,
                                  job.ProcessMemoryLimit, job.JobMemoryLimit);
  }
  // Kernel32's call (psapi.h's with PSAPI_VERSION 2), not psapi.dll's.
  // PagefileUsage is the process's commit charge.
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (K32GetProcessMemoryInfo(GetCurrentProcess(), &counters,
                              sizeof counters) != 0) {
    memory.resident = counters.WorkingSetSize;
    memory.committed = counters.PagefileUsage;
  }
#endif
  return memory;
}

MemoryBound bound_passed(const ProcessMemory& memory,
                         MemoryNeed need) noexcept {
  struct Bound {
    MemoryBound bound;
    std::uint64_t limit, held, need;
  };
  const Bound bounds[] = {
      {MemoryBound::machine, memory.machine, memory.resident, need.resident},
      {MemoryBound::address_space, memory.address_space, memory.mapped,
       need.mapped},
      {MemoryBound::data, memory.data, memory.data_held, need.mapped},
      {MemoryBound::cgroup, memory.cgroup, memory.resident, need.resident},
      {MemoryBound::job, memory.job, memory.committed, need.mapped},
  };
  MemoryBound passed = MemoryBound::none;
  std::uint64_t smallest = NONE;
  for (const Bound& b : bounds) {
    const bool over = b.need > b.limit || b.held > b.limit - b.need;
    if (b.limit != NONE && over &&
        (passed == MemoryBound::none || b.limit < smallest)) {
      passed = b.bound;
      smallest = b.limit;
    }
  }
  return passed;
}

MemoryBound memory_bound(MemoryNeed need) noexcept {
  return bound_passed(process_memory(), need);
}

}  // namespace namedice
