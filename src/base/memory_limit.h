// The memory a process may take: the machine's, and the limits set on the
// process (its rlimits, its cgroup, its Windows job), read when asked for.
// Needs only the C library and the system's calls.

#ifndef NAMEDICE_BASE_MEMORY_LIMIT_H_
#define NAMEDICE_BASE_MEMORY_LIMIT_H_

#include <cstdint>

namespace namedice {

// What a task takes at its peak, in bytes, on top of what the process
// holds before it.
struct MemoryNeed {
  std::uint64_t resident = 0;  // pages in memory
  std::uint64_t mapped = 0;    // address space (committed memory on Windows)
};

// The bounds on a process's memory.
enum class MemoryBound {
  none,
  machine,        // the machine's memory
  address_space,  // the process's limit on address space (RLIMIT_AS)
  data,           // the process's limit on data (RLIMIT_DATA)
  cgroup,         // the memory limit of the process's cgroup (Linux)
  job,            // the memory limit of the process's job (Windows)
};

// Each bound in bytes, UINT64_MAX where there is none or it cannot be told,
// and what the process holds against them.
struct ProcessMemory {
  std::uint64_t machine = UINT64_MAX;
  std::uint64_t address_space = UINT64_MAX;
  std::uint64_t data = UINT64_MAX;
  std::uint64_t cgroup = UINT64_MAX;
  std::uint64_t job = UINT64_MAX;
  std::uint64_t resident = 0;   // pages in memory: against machine, cgroup
  std::uint64_t mapped = 0;     // address space: against address_space
  std::uint64_t data_held = 0;  // data and stack: against data
  std::uint64_t committed = 0;  // committed memory: against job
};

// Reads the bounds and what the process holds now.
ProcessMemory process_memory() noexcept;

// Of the bounds of `memory` that `need`, on top of what the process holds,
// would pass, the smallest; MemoryBound::none where it passes none. Pages
// in memory count against the machine and the cgroup, address space against
// the rlimits and committed memory against the job. A bound passed is sure
// to refuse; one that is not is no promise, as other processes share the
// machine, the cgroup and the job.
MemoryBound bound_passed(const ProcessMemory& memory, MemoryNeed need) noexcept;

// bound_passed() for this process now.
MemoryBound memory_bound(MemoryNeed need) noexcept;

// The memory limit of the cgroup that `cgroup_file` (as /proc/self/cgroup)
// names, in the hierarchies under `mount` (as /sys/fs/cgroup): cgroup v2's
// memory.max, in `mount` or `mount`/unified, and v1's memory.limit_in_bytes
// in `mount`/memory. The kernel holds a cgroup to the limits of all above
// it too, so this is the smallest from the cgroup up to the mount's root,
// of those files that exist and hold a number (digits, then at most a
// newline; "max" is none). UINT64_MAX for none.
std::uint64_t cgroup_memory_limit(const char* cgroup_file,
                                  const char* mount) noexcept;

// The bits of a Windows job's LimitFlags that set a memory limit.
inline constexpr std::uint32_t JOB_PROCESS_MEMORY = 0x100;
inline constexpr std::uint32_t JOB_JOB_MEMORY = 0x200;

// The memory limit of a job with `flags` (its LimitFlags) and the limits of
// its extended limit information: the smaller of those its flags set, or
// UINT64_MAX.
std::uint64_t job_memory_limit(std::uint32_t flags, std::uint64_t process_limit,
                               std::uint64_t job_limit) noexcept;

}  // namespace namedice

#endif  // NAMEDICE_BASE_MEMORY_LIMIT_H_
