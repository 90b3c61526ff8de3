// Distinct names: how many names a shape has that read differently, and a
// run that takes only the names unlike every name before it, told apart
// exactly. The one place that knows how names are told apart.

#ifndef NAMEDICE_DISTINCT_DISTINCT_H_
#define NAMEDICE_DISTINCT_DISTINCT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <system_error>

#include "base/memory_limit.h"
#include "namedice/namedice.h"
#include "names/line_stream.h"
#include "names/names.h"

namespace namedice {

enum class Path;  // the run loop's paths (line_writer.h)

// How many lines of `plan` read differently, as distinct_names() counts
// them: exact where the plan is limit-free, nullopt otherwise. A count past
// 2^64 - 1 is 2^64 - 1.
std::optional<std::uint64_t> count_distinct(const LinePlan& plan) noexcept;

// A line's code: its parts as the digits of a number, each the rank of
// what the entry reads among what its list reads (the given names of both
// lists together, or the surnames). Two lines of a limit-free plan read the
// same exactly when their codes are equal; past 2^64 the code wraps, and
// is then only a hash.
class LineCode {
 public:
  LineCode(const std::uint16_t* digits, std::uint64_t given_radix,
           std::uint64_t surname_radix)
      : digits_(digits),
        given_radix_(given_radix),
        surname_radix_(surname_radix) {}

  void given(std::size_t place) {
    code_ = code_ * given_radix_ + digits_[place];
  }
  void surname(std::size_t place) {
    code_ = code_ * surname_radix_ + digits_[place];
  }
  std::uint64_t value() const { return code_; }
  void clear() { code_ = 0; }

 private:
  const std::uint16_t* digits_;  // by place in name_table
  std::uint64_t given_radix_, surname_radix_;
  std::uint64_t code_ = 0;
};

// The code of `line` under `plan`.
std::uint64_t line_code(const LineEntries& line, const LinePlan& plan) noexcept;

// Whether two lines read the same in `form`.
bool read_alike(const LineEntries& a, const LineEntries& b, Form form) noexcept;

// The most lines a run rolls before it looks them up.
inline constexpr std::size_t BATCH_LINES = 64;

// The most distinct lines of `plan` one seed's stream can hold: the plan's
// distinct lines, or the lines of its period if fewer; where lines reach
// the limit, at most MOST_STREAM_LINES.
std::uint64_t stream_capacity(const LinePlan& plan) noexcept;

// The bytes of the table a run over `lines` distinct lines of `plan` ends
// with (see DistinctRun).
std::uint64_t table_bytes(const LinePlan& plan, std::uint64_t lines) noexcept;

// The memory the table of a run over `lines` distinct lines of `plan` takes
// at its peak: where it doubles to its last size, the smaller table is
// mapped beside the larger one, and in memory too while its slots move but
// where its pages go back as they do (Linux).
MemoryNeed table_need(const LinePlan& plan, std::uint64_t lines) noexcept;

// The bytes a run's tables took from mmap and gave back by munmap, by the
// calls that succeeded: whole tables mapped, and unmapped (where pages of
// a table were given back before, they count again); and pages given back
// as their slots moved to a doubled table.
struct MappedBytes {
  std::uint64_t mapped = 0, unmapped = 0;
  std::uint64_t moved = 0;
};

// For tests, a run's table laid out otherwise than the program lays it
// out. Where not 0: the lines the first table holds before it grows (else
// 2^20); and the page (else 2 MiB), a power of two and a multiple of the
// system's page: on Linux, a table of a page or more is mapped, its slots
// starting on a page boundary (a page more is mapped for that), and as it
// doubles, its slots are given back a page at a time as they move. Where
// not null, `mapped` counts the bytes the run maps and unmaps.
struct TableLayout {
  std::uint64_t first_lines = 0;
  std::size_t page = 0;
  MappedBytes* mapped = nullptr;
};

// Where a run of distinct lines stands: the set of the lines it has found,
// and how many are still to pass over and to take. The set is an
// open-addressed hash table (linear probing) of the lines' codes, at most
// 0.8 full, which doubles as lines are found: where every code of the plan
// fits 32 bits, a 4-byte slot holds the code itself; otherwise an 8-byte
// slot holds a 32-bit fingerprint of the code and the dice state the line
// was rolled from, and where fingerprints agree both lines are rolled
// again and compared part by part. A hash never decides alone.
class DistinctRun {
 public:
  // A run over the lines of `plan` that passes over the first `skip`
  // distinct ones and takes the next `count`, giving up once its stream
  // comes round: after `stream_lines` lines where that is not 0, else after
  // the plan's period, or for a plan whose lines reach the limit once a
  // StreamCycle finds the cycle. Only the bits of each code in `code_bits`
  // are used: all of them, but in tests of lines whose codes collide, which
  // also take the 8-byte slots. Its table is laid out as `layout` says.
  DistinctRun(const LinePlan& plan, std::uint64_t skip, std::uint64_t count,
              std::uint64_t stream_lines = 0,
              std::uint64_t code_bits = UINT64_MAX,
              const TableLayout& layout = {}) noexcept;
  ~DistinctRun();
  DistinctRun(const DistinctRun&) = delete;
  DistinctRun& operator=(const DistinctRun&) = delete;

  // Checks that a stream of the plan can hold the lines asked for
  // (stream_capacity()), and that the table for them would fit the memory
  // the process may take (memory_bound()), and takes the table's first
  // slots from the system:
  // std::errc::result_out_of_range when it cannot,
  // std::errc::not_enough_memory, or std::errc{}.
  std::errc start() noexcept;

  // The plan of the run's lines.
  const LinePlan& plan() const noexcept { return plan_; }

  // The distinct lines found so far: passed over and taken.
  std::uint64_t found() const noexcept { return found_; }

  // The slots of its table: after start(), a power of two.
  std::uint64_t slots() const noexcept { return mask_ + 1; }

  // Whether lines are still to pass over or take.
  bool wanted() const noexcept { return skip_ + count_ > 0; }

  // Writes the next lines of the run at the end of `block` in `format`
  // (the same on every call),
  // each rolled from `dice`, and keeps those the run takes: as many as
  // surely fit, at most BATCH_LINES, and no more than the run still wants,
  // so that the dice never passes the last line wanted. Writes nothing
  // where not one line fits. Returns, rolling nothing,
  // std::errc::result_out_of_range once the stream has come round, or
  // std::errc::not_enough_memory when the table must grow and cannot.
  std::errc compose(LineBlock& block, Dice& dice, Format format) noexcept;

  // Lines rolled and looked up together, and which of them the run takes.
  struct Batch {
    Dice first{0};     // the dice before the batch's first line
    std::size_t size;  // lines rolled
    std::array<bool, BATCH_LINES> taken;  // new, and not passed over
  };

  // The same for lines as values: rolls the next lines from `dice` (at
  // most BATCH_LINES, no more than the run still wants) and marks those the
  // run takes.
  std::errc next(Dice& dice, Batch& batch) noexcept;

 private:
  template <Format format>
  friend class BatchLog;

  template <Format format, Path path>
  void compose_batch(LineBlock& block, std::size_t count, Dice& dice) noexcept;
  template <Format format>
  void compose_format(LineBlock& block, std::size_t count, Dice& dice) noexcept;
  // How many lines the next batch rolls, of at most `most`.
  std::size_t batch_size(std::uint64_t most) const noexcept;
  // Readies the run for a batch: whether the stream has come round, and
  // room in the table for a batch more.
  std::errc ready() noexcept;
  // Tells the stream watch where the lines of a batch, the run's last
  // `count`, started.
  template <class States>
  void watch(const States& states, std::size_t count) noexcept;
  // A code for the plan's lines, empty.
  LineCode new_code() const noexcept;
  // The slot where the probe for `code` starts (its home): the top bits of
  // the code times 2^64 over the golden ratio.
  std::uint64_t home(std::uint64_t code) const noexcept {
    return (code * 0x9E3779B97F4A7C15U) >> (32U + shift_);
  }
  // The 32-bit hash an 8-byte slot keeps, never 0: the top half of that
  // product, its last bit set. Its top bits are the home (but where the
  // table has 2^32 slots), so that a larger table finds a home from the
  // hash alone.
  static std::uint32_t hash(std::uint64_t code) noexcept {
    return static_cast<std::uint32_t>((code * 0x9E3779B97F4A7C15U) >> 32U) | 1U;
  }
  // Fetches the slot of `code` ahead, for writing.
  void prefetch(std::uint64_t code) const noexcept;
  // Adds the line of `code` rolled from `state`; returns whether the run
  // takes it: it is new, and not passed over.
  bool take(std::uint64_t code, std::uint32_t state) noexcept;
  // Takes the one line of a refused plan: returns whether it is written,
  // not passed over.
  bool take_refused() noexcept;
  bool add_code(std::uint64_t code) noexcept;
  bool add_line(std::uint64_t code, std::uint32_t state) noexcept;
  // Whether the lines rolled from two states read the same.
  bool same_line(std::uint32_t a, std::uint32_t b) const noexcept;
  // Doubles the table; false when the memory cannot be had.
  bool grow() noexcept;

  // A table of 2^bits slots, from malloc or mmap.
  struct Table {
    void* slots = nullptr;
    void* memory = nullptr;  // what mmap gave, or null where malloc did
    std::size_t memory_size = 0;
    unsigned bits = 0;
  };
  bool allocate(Table& table, unsigned bits) const noexcept;
  void release(Table& table) noexcept;

  LinePlan plan_;
  std::uint64_t code_bits_;
  std::uint64_t skip_, count_;  // distinct lines still to pass over, to take
  std::uint64_t rolled_ = 0, stream_lines_;
  std::uint64_t found_ = 0;  // lines in the table
  std::size_t longest_ = 0;  // the longest line in the format composed
  bool narrow_ = false;      // the codes fit 32 bits: 4-byte slots of codes
  bool spent_ = false;       // the stream has come round
  StreamCycle cycle_;        // where lines reach the limit: finds the cycle
  Table table_;
  std::uint64_t mask_ = 0;     // the number of slots less 1
  unsigned shift_ = 32;        // 32 less the bits of the mask
  std::uint64_t first_lines_;  // the lines the first table holds
  unsigned page_bits_;         // of the page tables are mapped from
  MappedBytes* mapped_;        // where not null, counts mmap and munmap
};

}  // namespace namedice

#endif  // NAMEDICE_DISTINCT_DISTINCT_H_
