// Tests of the memory a process may take: the cgroup's limit read from
// fixture files, which bound a need passes, and the process's own limits.

#include "base/memory_limit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/windows.h"

#if defined(__linux__)
#include <sys/resource.h>
#endif

namespace {

using namedice::MemoryBound;
using namedice::MemoryNeed;
using namedice::ProcessMemory;

// Checks the limit readers in three ways: cgroup_memory_limit() on small files written for each
// case, bound_passed() and job_memory_limit() on plain numbers, and process_memory() on the
// running process. The first two groups do not depend on the host's own limits. The last compares
// with /proc on Linux and, for the job's limit, with a job the test sets up on Windows. NONE is
// the UINT64_MAX by which the readers say "no limit", so an expected NONE covers a file that is
// absent, unreadable as a number or deliberately ignored.
constexpr std::uint64_t NONE = UINT64_MAX;

// A temporary folder of files, removed with it.
class Folder {
 public:
  // The two random numbers in the name keep test processes that run at the same time out of each
  // other's files.
  Folder()
      : path_(std::filesystem::temp_directory_path() /
              ("namedice_memory_" + std::to_string(std::random_device{}()) +
               std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(path_);
  }
  // Takes the overload with an error code, because the other one throws on failure, and an
  // exception leaving a destructor ends the program.
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would share the path, and whichever object died first would remove the files under the
  // other. Declaring these also leaves the class without a move.
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // Writes `text` to the file at `name`, a path under the folder.
  void write(const std::string& name, const std::string& text) const {
    // `name` must be relative: operator/ drops the left side where the right is an absolute path.
    const std::filesystem::path file = path_ / name;
    // An ofstream creates no folders, and names such as fs/user.slice/x/memory.max need several.
    std::filesystem::create_directories(file.parent_path());
    // Binary, so that Windows does not turn "\n" into "\r\n": limit_in() allows one newline after
    // the digits and would take the "\r" for garbage. The stream is a temporary, closed at the end
    // of this statement, so the text is in the file before anything reads it.
    std::ofstream(file, std::ios::binary) << text;
  }
  std::string path(const std::string& name) const {
    return (path_ / name).string();
  }

 private:
  std::filesystem::path path_;
};

// The limit of the cgroup that the file "cgroup" names, in the
// hierarchies under "fs", with `files` (names under the folder, and their
// texts) written first.
std::uint64_t cgroup_limit(
    const std::vector<std::pair<std::string, std::string>>& files) {
  // A new folder for each call, so no file of one case is found by the next.
  const Folder folder;
  for (const auto& [name, text] : files) {
    folder.write(name, text);
  }
  // The strings path() returns live until the end of this full expression, so both pointers hold
  // for the whole call, and the folder is removed only after the result is known.
  return namedice::cgroup_memory_limit(folder.path("cgroup").c_str(),
                                       folder.path("fs").c_str());
}

// For v2's "/user.slice/x" the files tried are fs/user.slice/x/memory.max,
// fs/user.slice/memory.max and fs/memory.max, then the same three under fs/unified. Each absent
// one counts as NONE, which never wins against a number.
TEST(CgroupMemoryLimit, ReadsTheLimitsAlongTheProcesssCgroup) {
  const std::string v2 = "0::/user.slice/x\n";
  const std::string max = "fs/user.slice/x/memory.max";
  const std::string parent = "fs/user.slice/memory.max";
  // The name between the colons sends the path to fs/memory and to the file memory.limit_in_bytes;
  // v2's line has nothing there.
  const std::string v1 = "4:memory:/docker/abc\n";
  const std::string v1_limit = "fs/memory/docker/abc/memory.limit_in_bytes";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::uint64_t limit;
  };
  // For 2^64, the digits so far are 1844674407370955161 when the 6 comes, more than (NONE - 6) /
  // 10 = 1844674407370955160, so the value sticks at NONE. In the row outside the mount's root,
  // fs/cgroup.procs is there only to make fs exist: fs/../x/memory.max can then be opened, and its
  // 5 would be the answer if such paths were not skipped.
  for (const Case& c : std::vector<Case>{
           {"v2, a number", {{"cgroup", v2}, {max, "1073741824\n"}}, 1U << 30U},
           {"v2, max", {{"cgroup", v2}, {max, "max\n"}}, NONE},
           {"v2, a limit on the parent only",
            {{"cgroup", v2}, {max, "max\n"}, {parent, "536870912\n"}},
            1U << 29U},
           {"v2, the child's limit smaller",
            {{"cgroup", v2}, {max, "1000\n"}, {parent, "2000\n"}},
            1000},
           {"v2, the mount's root: a container's own cgroup",
            {{"cgroup", "0::/\n"}, {"fs/memory.max", "300\n"}},
            300},
           {"v1",
            {{"cgroup", "9:name=systemd:/\n" + v1 + "0::/\n"},
             {v1_limit, "209715200\n"}},
            209715200},
           {"v1, no limit: near 2^63, a number as any other",
            {{"cgroup", v1}, {v1_limit, "9223372036854771712\n"}},
            9223372036854771712U},
           {"v1, the memory controller among others",
            {{"cgroup", "3:cpuset,memory:/docker/abc\n"}, {v1_limit, "7\n"}},
            7},
           {"v1, another controller's line",
            {{"cgroup", "3:cpuset,memoryx:/docker/abc\n"}, {v1_limit, "7\n"}},
            NONE},
           {"v1, the mount's root is the container's cgroup",
            {{"cgroup", v1}, {"fs/memory/memory.limit_in_bytes", "4096\n"}},
            4096},
           {"v1 and v2 beside it (hybrid), v1's smaller",
            {{"cgroup", "4:memory:/s\n0::/s\n"},
             {"fs/memory/s/memory.limit_in_bytes", "700\n"},
             {"fs/unified/s/memory.max", "900\n"}},
            700},
           {"hybrid, v2's smaller",
            {{"cgroup", "4:memory:/s\n0::/s\n"},
             {"fs/memory/s/memory.limit_in_bytes", "700\n"},
             {"fs/unified/s/memory.max", "600\n"}},
            600},
           {"a v2 file where the line is v1's",
            {{"cgroup", "4:memory:/s\n"}, {"fs/memory/s/memory.max", "5\n"}},
            NONE},
           {"no /proc/self/cgroup", {{max, "5\n"}}, NONE},
           {"no limit files", {{"cgroup", v2}}, NONE},
           {"an empty file", {{"cgroup", v2}, {max, ""}}, NONE},
           {"no newline", {{"cgroup", v2}, {max, "4096"}}, 4096},
           {"garbage", {{"cgroup", v2}, {max, "12ab\n"}}, NONE},
           {"garbage after the newline",
            {{"cgroup", v2}, {max, "12\n3"}},
            NONE},
           {"a sign", {{"cgroup", v2}, {max, "-1\n"}}, NONE},
           {"a space first", {{"cgroup", v2}, {max, " 12\n"}}, NONE},
           {"past 2^64",
            {{"cgroup", v2}, {max, "18446744073709551616\n"}},
            NONE},
           {"far past 2^64",
            {{"cgroup", v2}, {max, "99999999999999999999999999\n"}},
            NONE},
           {"garbage beside a parent's limit",
            {{"cgroup", v2}, {max, "lots\n"}, {parent, "2000\n"}},
            2000},
           {"an empty /proc/self/cgroup", {{"cgroup", ""}, {max, "5\n"}}, NONE},
           {"a line without a path",
            {{"cgroup", "0:\n"}, {"fs/memory.max", "5\n"}},
            NONE},
           {"a path outside the mount's root",
            {{"cgroup", "0::/../x\n"},
             {"fs/cgroup.procs", ""},
             {"x/memory.max", "5\n"}},
            NONE},
       }) {
    EXPECT_EQ(cgroup_limit(c.files), c.limit) << c.what;
  }
}

// A need passes a bound where it and what the process holds against that
// bound add up to more than it; what counts against each is its own.
TEST(BoundPassed, CountsWhatEachBoundCounts) {
  // Members a row does not name keep their defaults, NONE for limits and 0 for what is held, so a
  // row with one limit can pass no other bound. A need is written {resident, mapped}.
  struct Case {
    const char* what;
    ProcessMemory memory;
    MemoryNeed need;
    MemoryBound passed;
  };
  // With 1000 allowed and 100 held, a need of 900 leaves 100, which is enough; 901 leaves 99,
  // which is not. NONE - 5 with 10 held would wrap to 4 if added, and seem to fit, so
  // bound_passed() compares the need with the limit first and subtracts only after that.
  for (const Case& c : {
           Case{"no bounds", {}, {NONE, NONE}, MemoryBound::none},
           Case{"the machine, just fits",
                {.machine = 1000, .resident = 100},
                {900, 5000},
                MemoryBound::none},
           Case{"the machine, one byte over",
                {.machine = 1000, .resident = 100},
                {901, 0},
                MemoryBound::machine},
           Case{"address space: mapped",
                {.address_space = 1000, .resident = 900, .mapped = 500},
                {5000, 600},
                MemoryBound::address_space},
           Case{"address space fits",
                {.address_space = 1000, .resident = 900, .mapped = 500},
                {5000, 500},
                MemoryBound::none},
           Case{"data: the data held",
                {.data = 1000, .mapped = 5000, .data_held = 100},
                {0, 950},
                MemoryBound::data},
           Case{"data fits",
                {.data = 1000, .mapped = 5000, .data_held = 100},
                {0, 900},
                MemoryBound::none},
           Case{"the cgroup: in memory",
                {.cgroup = 1000, .resident = 300, .mapped = 5000},
                {800, 100},
                MemoryBound::cgroup},
           Case{"the job: committed",
                {.job = 1000, .resident = 5000, .committed = 300},
                {100, 800},
                MemoryBound::job},
           Case{"the job fits",
                {.job = 1000, .resident = 5000, .committed = 300},
                {10000, 700},
                MemoryBound::none},
           Case{"a need past 2^64 - 1 with what is held",
                {.machine = 1000, .resident = 10},
                {NONE - 5, 0},
                MemoryBound::machine},
           Case{"held past the bound already",
                {.address_space = 1000, .mapped = 2000},
                {0, 0},
                MemoryBound::address_space},
       }) {
    // The rows share this one line, so `what` is what tells which of them failed.
    EXPECT_EQ(namedice::bound_passed(c.memory, c.need), c.passed) << c.what;
  }
}

// Of the bounds a need passes, the smallest is named.
TEST(BoundPassed, TheSmallestBoundPassedWins) {
  // Nothing is held, so a bound is passed just where the need is larger than the limit. The limits
  // all differ, so there are no ties, and the cgroup and the job come late in bound_passed()'s
  // table, so they have to displace bounds found earlier.
  const ProcessMemory memory{.machine = 8000,
                             .address_space = 6000,
                             .data = 7000,
                             .cgroup = 4000,
                             .job = 5000};
  struct Case {
    MemoryNeed need;
    MemoryBound passed;
  };
  // {3000, 6500} passes the address space's 6000 and then the job's 5000, and the job replaces it;
  // {3000, 4000} stays under all five.
  for (const Case& c : {
           Case{{9000, 9000}, MemoryBound::cgroup},
           Case{{4500, 9000}, MemoryBound::cgroup},
           Case{{3000, 9000}, MemoryBound::job},
           Case{{3000, 5500}, MemoryBound::job},
           Case{{3000, 6500}, MemoryBound::job},
           Case{{3000, 4000}, MemoryBound::none},
           Case{{8500, 0}, MemoryBound::cgroup},
       }) {
    EXPECT_EQ(namedice::bound_passed(memory, c.need), c.passed)
        << c.need.resident << " " << c.need.mapped;
  }
  // Without the cgroup and the job.
  const ProcessMemory rlimits{
      .machine = 8000, .address_space = 6000, .data = 7000};
  // 7500 passes both 6000 and 7000.
  EXPECT_EQ(namedice::bound_passed(rlimits, {0, 7500}),
            MemoryBound::address_space);
  // 8500 passes the machine's 8000, found first, but 6500 passes the smaller 6000. The data limit
  // of 7000 holds.
  EXPECT_EQ(namedice::bound_passed(rlimits, {8500, 6500}),
            MemoryBound::address_space);
  // A mapped need of 5000 passes neither rlimit, which leaves the machine.
  EXPECT_EQ(namedice::bound_passed(rlimits, {8500, 5000}),
            MemoryBound::machine);
}

// The two limits differ, so the result shows which one was taken.
TEST(JobMemoryLimit, TheSmallerOfTheLimitsItsFlagsSet) {
  using namedice::JOB_JOB_MEMORY;
  using namedice::JOB_PROCESS_MEMORY;
  struct Case {
    std::uint32_t flags;
    std::uint64_t limit;
  };
  // JOB_OBJECT_LIMIT_ACTIVE_PROCESS and JOB_OBJECT_LIMIT_WORKINGSET set
  // no limit on committed memory.
  for (const Case& c : {
           Case{0, NONE},
           Case{0x8 | 0x1, NONE},
           Case{JOB_PROCESS_MEMORY, 3000},
           Case{JOB_JOB_MEMORY, 2000},
           Case{JOB_PROCESS_MEMORY | JOB_JOB_MEMORY | 0x8, 2000},
       }) {
    EXPECT_EQ(namedice::job_memory_limit(c.flags, 3000, 2000), c.limit)
        << c.flags;
  }
  // Here the process's limit is the smaller, where the loop had the job's: a function that
  // preferred the job's limit whenever both flags are set would get through the loop and fail
  // here.
  EXPECT_EQ(namedice::job_memory_limit(JOB_PROCESS_MEMORY | JOB_JOB_MEMORY,
                                       1000, 2000),
            1000U);
}

#if defined(__linux__)
// The number after `key` in a /proc file of lines "KEY: N ...", or 0.
std::uint64_t proc_number(const char* path, const std::string& key) {
  // A file that cannot be opened yields no words, and so 0. `key` must be the whole word, colon
  // included.
  std::ifstream file(path);
  std::string word;
  while (file >> word) {
    if (word == key) {
      std::uint64_t value = 0;
      file >> value;
      return value;
    }
  }
  return 0;
}

TEST(ProcessMemory, ReadsTheMachineAndWhatTheProcessHolds) {
  const ProcessMemory memory = namedice::process_memory();
  // /proc/meminfo and /proc/self/status count in units of 1024 bytes.
  const std::uint64_t total = proc_number("/proc/meminfo", "MemTotal:") * 1024;
  // Stops here on 0, as the bounds below are worked out from the total.
  ASSERT_GT(total, 0U);
  // A 32-bit process may be told less than the machine has (the count of
  // pages is a long, and the kernel scales what it reports to fit), never
  // more.
  const std::uint64_t least =
      sizeof(long) < 8 ? std::uint64_t{1} << 28 : total - total / 100;
  EXPECT_GT(memory.machine, least);
  EXPECT_LT(memory.machine, total + total / 100);
  // Read a moment apart: the same within a factor of 2, and in bytes.
  const std::uint64_t size = proc_number("/proc/self/status", "VmSize:") * 1024;
  const std::uint64_t rss = proc_number("/proc/self/status", "VmRSS:") * 1024;
  // Data, and the stack with it.
  const std::uint64_t data = (proc_number("/proc/self/status", "VmData:") +
                              proc_number("/proc/self/status", "VmStk:")) *
                             1024;
  // Wide enough for memory to change between the two reads, yet a count left in pages would be off
  // by thousands. A key that is not found gives 0, which the upper bounds then catch.
  EXPECT_GT(memory.mapped, size / 2);
  EXPECT_LT(memory.mapped, size * 2);
  EXPECT_GT(memory.resident, rss / 2);
  EXPECT_LT(memory.resident, rss * 2);
  EXPECT_GT(memory.data_held, data / 2);
  EXPECT_LT(memory.data_held, data * 2);
}

// The soft limits, set here to 2^50 bytes, more than any process maps, and
// then set back.
TEST(ProcessMemory, ReadsTheSoftRlimits) {
  // The old limits are read first and kept whole, to be put back as they were.
  rlimit address_space{};
  rlimit data{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &address_space), 0);
  ASSERT_EQ(getrlimit(RLIMIT_DATA, &data), 0);
  const rlim_t asked = rlim_t{1} << 50U;
  // 4096 less than the data limit, so that the two fields cannot be mixed up unseen and the
  // address space is the smaller bound.
  const rlim_t address_space_set = asked - 4096;
  // A soft limit may not be above its hard limit. RLIM_INFINITY compares as a very large number
  // and passes this check.
  if (address_space.rlim_max < asked || data.rlim_max < asked) {
    GTEST_SKIP() << "hard limits below 2^50";
  }
  // Starts from the current limits so that rlim_max stays the same: a process without privileges
  // can lower a hard limit but not raise it again.
  rlimit limit = address_space;
  limit.rlim_cur = address_space_set;
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
  limit = data;
  limit.rlim_cur = asked;
  ASSERT_EQ(setrlimit(RLIMIT_DATA, &limit), 0);
  rlimit now{};
  // Asks getrlimit() itself, since a setrlimit() that reports success may still have changed
  // nothing.
  const bool took =
      getrlimit(RLIMIT_AS, &now) == 0 && now.rlim_cur == address_space_set;
  const ProcessMemory memory = namedice::process_memory();
  // Put back before the skip and the checks below, as GTEST_SKIP and a failed ASSERT leave the
  // test at once.
  ASSERT_EQ(setrlimit(RLIMIT_AS, &address_space), 0);
  ASSERT_EQ(setrlimit(RLIMIT_DATA, &data), 0);
  if (!took) {
    // qemu-user keeps the memory limits to itself, as they would bound it.
    GTEST_SKIP() << "the limit did not take";
  }
  EXPECT_EQ(memory.address_space, address_space_set);
  EXPECT_EQ(memory.data, asked);
  // A need of 2^50 is more than the address space's 2^50 - 4096 by itself. It equals the data
  // limit, which is passed too once any data is held, but the smaller bound is named.
  EXPECT_EQ(namedice::bound_passed(memory, {0, asked}),
            MemoryBound::address_space);
}
#endif

#if defined(_WIN32)
TEST(ProcessMemory, ReadsTheMachineAndWhatTheProcessHolds) {
  const ProcessMemory memory = namedice::process_memory();
  // NONE would mean that the system's call failed, as the field keeps its default then; for the
  // two counters below that default is 0.
  EXPECT_NE(memory.machine, NONE);
  EXPECT_GT(memory.machine, 0U);
  EXPECT_GT(memory.resident, 0U);
  EXPECT_GT(memory.committed, 0U);
}

// This process put in a job of its own, whose limit of 2^40 bytes a
// process's memory never reaches; it stays there until it ends.
TEST(ProcessMemory, ReadsTheJobsLimit) {
  constexpr std::uint64_t LIMIT = std::uint64_t{1} << 40U;
  const HANDLE job = CreateJobObjectA(nullptr, nullptr);
  ASSERT_NE(job, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION info{};
  // Only this flag is set, so job_memory_limit() ignores JobMemoryLimit, which is 0 here and would
  // otherwise be the smaller.
  info.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY;
  info.ProcessMemoryLimit = LIMIT;
  ASSERT_NE(SetInformationJobObject(job, JobObjectExtendedLimitInformation,
                                    &info, sizeof info),
            0);
  // The limit is set before the process joins. A refusal skips the test, since it may come from a
  // job the process is already in.
  if (AssignProcessToJobObject(job, GetCurrentProcess()) == 0) {
    GTEST_SKIP() << "cannot join a job: " << GetLastError();
  }
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION read{};
  // The null handle asks for the job of the calling process, the same query process_memory()
  // makes.
  if (QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation,
                                &read, sizeof read, nullptr) == 0 ||
      read.BasicLimitInformation.LimitFlags == 0) {
    GTEST_SKIP() << "the system keeps no memory limit of a job (Wine)";
  }
  EXPECT_EQ(namedice::process_memory().job, LIMIT);
  // The need equals the limit and so does not pass it alone; the memory already committed, more
  // than 0, takes it over.
  EXPECT_EQ(namedice::bound_passed(namedice::process_memory(), {0, LIMIT}),
            MemoryBound::job);
}
#endif

}  // namespace
