// Distinct names: the count of a shape's distinct names, line codes, and
// the run that takes only new lines, with its hash table.

#include "distinct/distinct.h"

#include <cstdlib>
#include <cstring>

#include "base/compiler.h"
#include "names/line_writer.h"
#include "names/readings.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace namedice {
namespace {

// Counts of names, which can pass 2^64: each result is exact, or SATURATED
// where it would pass 2^64 - 1.
constexpr std::uint64_t SATURATED = UINT64_MAX;

constexpr std::uint64_t saturating_times(std::uint64_t a, std::uint64_t b) {
  return a != 0 && b > SATURATED / a ? SATURATED : a * b;
}

constexpr std::uint64_t saturating_power(std::uint64_t base,
                                         std::int32_t exponent) {
  std::uint64_t result = 1;
  for (std::int32_t i = 0; i < exponent && result != SATURATED; ++i) {
    result = saturating_times(result, base);
  }
  return result;
}

const Readings& readings_in(Form form) {
  return form == Form::plain    ? plain_readings
         : form == Form::german ? german_readings
                                : listed_readings;
}

// The digits of line codes in one form: each entry's rank among the
// readings of the given names (of both lists together: they share none) or
// of the surnames, in the order they first appear; and how many readings
// each list has.
struct CodeDigits {
  Readings digit{};
  std::uint64_t male = 0, female = 0, surnames = 0;
};

constexpr CodeDigits code_digits(const Readings& reading) {
  CodeDigits digits;
  constexpr std::uint16_t NONE = 0xFFFF;
  Readings rank{};  // by reading: its rank, or NONE
  std::uint16_t next = 0;
  for (std::size_t i = 0; i < reading.size(); ++i) {
    if (i == 0 || i == SURNAMES_START) {  // the given names, the surnames
      for (std::uint16_t& r : rank) {
        r = NONE;
      }
      next = 0;
    }
    std::uint16_t& r = rank[reading[i]];
    if (r == NONE) {
      r = next++;
      std::uint64_t& list = i < FEMALE_START     ? digits.male
                            : i < SURNAMES_START ? digits.female
                                                 : digits.surnames;
      ++list;
    }
    digits.digit[i] = r;
  }
  return digits;
}

constexpr CodeDigits LISTED_DIGITS = code_digits(listed_readings);
constexpr CodeDigits PLAIN_DIGITS = code_digits(plain_readings);
constexpr CodeDigits GERMAN_DIGITS = code_digits(german_readings);

const CodeDigits& digits_in(Form form) {
  return form == Form::plain    ? PLAIN_DIGITS
         : form == Form::german ? GERMAN_DIGITS
                                : LISTED_DIGITS;
}

// How many codes the lines of `plan` can have, or SATURATED.
std::uint64_t code_space(const LinePlan& plan) {
  const CodeDigits& digits = digits_in(plan.form);
  return saturating_times(
      saturating_power(digits.male + digits.female, plan.given_count),
      saturating_power(digits.surnames, plan.surname_count));
}

// Tables of a huge page or more come straight from mmap, in 2 MiB pages
// where the kernel gives them on request, not a fault for each 4 KiB page
// first touched: a third less time for a million -gx -s8 names
// (bench/budgets.txt).
constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20U;

#if defined(__linux__)
// Maps a table of `size` bytes where that is a `page` or more: returns
// what mmap gave, and sets `mapped` to its size and `slots` to the first
// page boundary in it; else returns null.
void* map_table(std::size_t size, std::size_t page, std::size_t& mapped,
                void*& slots) {
  if (size < page) {
    return nullptr;
  }
  // One page more, so that the slots can start on a page boundary.
  mapped = size + page;
  void* const memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    return nullptr;
  }
  const std::size_t past = reinterpret_cast<std::uintptr_t>(memory) % page;
  slots = static_cast<char*>(memory) + (page - past) % page;
  (void)madvise(slots, size, MADV_HUGEPAGE);  // a wish, not a need
  return memory;
}

// Unmaps `size` bytes from `memory`; adds them to `count`, where not null,
// if that succeeds.
void unmap_table(void* memory, std::size_t size, std::uint64_t* count) {
  if (munmap(memory, size) == 0 && count != nullptr) {
    *count += size;
  }
}
#else
void* map_table(std::size_t /*size*/, std::size_t /*page*/,
                std::size_t& /*mapped*/, void*& /*slots*/) {
  return nullptr;
}
void unmap_table(void* /*memory*/, std::size_t /*size*/,
                 std::uint64_t* /*count*/) {}
#endif

// Where the codes of `plan` fit 32 bits (less one, for the empty slot's 0):
// 4-byte slots of codes, half the memory of 8-byte slots, and a sixth less
// time for a million -f2 -s2 names (bench/budgets.txt).
bool narrow_codes(const LinePlan& plan, std::uint64_t code_bits) {
  return plan.limit_free && code_bits == UINT64_MAX &&
         code_space(plan) < UINT32_MAX;
}

// The bits of a table's slot count for `lines` lines, at a load of at most
// 0.8, and at least 2^6 slots.
unsigned table_bits(std::uint64_t lines) {
  unsigned bits = 6;
  while (bits < 63 && (std::uint64_t{1} << bits) < lines + lines / 4) {
    ++bits;
  }
  return bits;
}

// A run's first table holds this many lines before it grows: 8 or 16 MiB,
// of which a run touches only the pages its lines land on, so that a run
// of a million names does not rehash at all, and one of a billion that
// ends early has not taken memory for them all.
constexpr std::uint64_t FIRST_LINES = std::uint64_t{1} << 20U;

}  // namespace

std::optional<std::uint64_t> count_distinct(const LinePlan& plan) noexcept {
  if (plan.refused) {
    return 1;  // the empty line
  }
  if (!plan.limit_free) {
    return std::nullopt;
  }
  const CodeDigits& digits = digits_in(plan.form);
  std::uint64_t given_runs = 1;
  if (plan.given_count > 0) {
    // The lists share no reading, so a mixed shape's runs of given names
    // are its male runs and its female runs.
    const std::uint64_t male = saturating_power(digits.male, plan.given_count);
    const std::uint64_t female =
        saturating_power(digits.female, plan.given_count);
    if (plan.mixed) {
      given_runs = male > SATURATED - female ? SATURATED : male + female;
    } else {
      given_runs = plan.given_start == FEMALE_START ? female : male;
    }
  }
  return saturating_times(
      given_runs, saturating_power(digits.surnames, plan.surname_count));
}

std::uint64_t line_code(const LineEntries& line,
                        const LinePlan& plan) noexcept {
  const CodeDigits& digits = digits_in(plan.form);
  LineCode code(digits.digit.data(), digits.male + digits.female,
                digits.surnames);
  for (std::size_t i = 0; i < line.size; ++i) {
    if (i < line.given) {
      code.given(line.places[i]);
    } else {
      code.surname(line.places[i]);
    }
  }
  return code.value();
}

bool read_alike(const LineEntries& a, const LineEntries& b,
                Form form) noexcept {
  if (a.size != b.size || a.given != b.given) {
    return false;
  }
  const Readings& reading = readings_in(form);
  for (std::size_t i = 0; i < a.size; ++i) {
    if (reading[a.places[i]] != reading[b.places[i]]) {
      return false;
    }
  }
  return true;
}

std::uint64_t stream_capacity(const LinePlan& plan) noexcept {
  const std::optional<std::uint64_t> distinct = count_distinct(plan);
  const std::uint64_t period = stream_period(plan).value_or(MOST_STREAM_LINES);
  return distinct && *distinct < period ? *distinct : period;
}

std::uint64_t table_bytes(const LinePlan& plan, std::uint64_t lines) noexcept {
  const unsigned bits = table_bits(lines);
  return saturating_times(std::uint64_t{1} << bits,
                          narrow_codes(plan, UINT64_MAX) ? 4 : 8);
}

MemoryNeed table_need(const LinePlan& plan, std::uint64_t lines) noexcept {
  const auto plus = [](std::uint64_t a, std::uint64_t b) {
    return a > SATURATED - b ? SATURATED : a + b;
  };
  const std::uint64_t bytes = table_bytes(plan, lines);
  const bool grows =
      table_bits(lines) > table_bits(lines < FIRST_LINES ? lines : FIRST_LINES);
  const std::uint64_t smaller = grows ? bytes / 2 : 0;
#if defined(__linux__)
  // A mapped table gives its pages back as they move, and maps a huge page
  // more, to start on one.
  const std::uint64_t slack = bytes >= HUGE_PAGE ? HUGE_PAGE : 0;
  return {bytes, plus(plus(bytes, smaller), grows ? 2 * slack : slack)};
#else
  return {plus(bytes, smaller), plus(bytes, smaller)};
#endif
}

DistinctRun::DistinctRun(const LinePlan& plan, std::uint64_t skip,
                         std::uint64_t count, std::uint64_t stream_lines,
                         std::uint64_t code_bits,
                         const TableLayout& layout) noexcept
    : plan_(plan),
      code_bits_(code_bits),
      skip_(skip),
      count_(count),
      stream_lines_(stream_lines != 0
                        ? stream_lines
                        : stream_period(plan).value_or(MOST_STREAM_LINES)),
      first_lines_(layout.first_lines != 0 ? layout.first_lines : FIRST_LINES),
      page_bits_(0),
      mapped_(layout.mapped) {
  const std::size_t page = layout.page != 0 ? layout.page : HUGE_PAGE;
  while ((std::size_t{1} << page_bits_) < page) {
    ++page_bits_;
  }
}

DistinctRun::~DistinctRun() { release(table_); }

bool DistinctRun::allocate(Table& table, unsigned bits) const noexcept {
  const std::size_t slot_size = narrow_ ? 4 : 8;
  if (bits > 32 || (std::uint64_t{1} << bits) > SIZE_MAX / slot_size) {
    return false;
  }
  const auto slots = static_cast<std::size_t>(std::uint64_t{1} << bits);
  table.bits = bits;
  table.memory = map_table(slots * slot_size, std::size_t{1} << page_bits_,
                           table.memory_size, table.slots);
  if (table.memory == nullptr) {
    table.slots = std::calloc(slots, slot_size);
  } else if (mapped_ != nullptr) {
    mapped_->mapped += table.memory_size;
  }
  return table.slots != nullptr;
}

void DistinctRun::release(Table& table) noexcept {
  if (table.memory != nullptr) {
    unmap_table(table.memory, table.memory_size,
                mapped_ != nullptr ? &mapped_->unmapped : nullptr);
  } else {
    std::free(table.slots);
  }
  table = {};
}

std::errc DistinctRun::start() noexcept {
  if (skip_ > UINT64_MAX - count_ || skip_ + count_ > stream_capacity(plan_)) {
    return std::errc::result_out_of_range;
  }
  const std::uint64_t lines = skip_ + count_;
  narrow_ = narrow_codes(plan_, code_bits_);
  // The table must fit the address space (a 32-bit process has 4 GiB of it
  // at most), and at its peak the memory the process may take.
  const std::uint64_t bytes = table_bytes(plan_, lines);
  if (static_cast<std::size_t>(bytes) != bytes ||
      memory_bound(table_need(plan_, lines)) != MemoryBound::none) {
    return std::errc::not_enough_memory;
  }
  if (!allocate(table_,
                table_bits(lines < first_lines_ ? lines : first_lines_))) {
    return std::errc::not_enough_memory;
  }
  mask_ = (std::uint64_t{1} << table_.bits) - 1;
  shift_ = 32 - table_.bits;
  return {};
}

namespace {

// Moves `slots` slots of `from` (0 an empty one) to their homes in `to`, a
// table of `mask` + 1 slots. Where `from` was mapped, its pages (of
// 2^`page_bits` bytes) go back to the system one at a time as soon as their
// slots have moved, counted in `moved` where not null, so that a table
// that doubles takes the larger table and not both: 6.9 bytes a name at
// the peak for ten million -f2 -s2 names, against 10.3 with the smaller
// table kept to the end (bench/unique).
template <class Slot, class Home>
void move_slots(Slot* from, std::uint64_t slots, bool mapped,
                unsigned page_bits, std::uint64_t* moved, Slot* to,
                std::uint64_t mask, Home home) {
  static_assert(sizeof(Slot) == 4 || sizeof(Slot) == 8);
  constexpr unsigned SLOT_BITS = sizeof(Slot) == 4 ? 2 : 3;
  // The slots of a page, a power of two, so that a page's end is found by
  // a mask (kept out of the loop), not a division.
  const std::size_t page_bytes = std::size_t{1} << page_bits;
  const std::uint64_t chunk = std::uint64_t{1} << (page_bits - SLOT_BITS);
  const std::uint64_t in_chunk = chunk - 1;
  for (std::uint64_t i = 0; i < slots; ++i) {
    if (from[i] != 0) {
      std::uint64_t at = home(from[i]);
      while (to[at] != 0) {
        at = (at + 1) & mask;
      }
      to[at] = from[i];
    }
    if (mapped && ((i + 1) & in_chunk) == 0) {
      unmap_table(from + (i + 1 - chunk), page_bytes, moved);
    }
  }
}

}  // namespace

bool DistinctRun::grow() noexcept {
  Table larger;
  if (!allocate(larger, table_.bits + 1)) {
    return false;
  }
  const std::uint64_t slots = mask_ + 1;
  const bool mapped = table_.memory != nullptr;
  std::uint64_t* const moved = mapped_ != nullptr ? &mapped_->moved : nullptr;
  mask_ = mask_ * 2 + 1;
  shift_ -= 1;
  // Each code moves to its home in the larger table, found from the code
  // itself or from the hash an 8-byte slot keeps.
  if (narrow_) {
    move_slots(static_cast<std::uint32_t*>(table_.slots), slots, mapped,
               page_bits_, moved, static_cast<std::uint32_t*>(larger.slots),
               mask_, [this](std::uint32_t slot) { return home(slot - 1U); });
  } else {
    move_slots(static_cast<std::uint64_t*>(table_.slots), slots, mapped,
               page_bits_, moved, static_cast<std::uint64_t*>(larger.slots),
               mask_,
               [this](std::uint64_t slot) { return (slot >> 32U) >> shift_; });
  }
  // What is left of a mapped table, and a table from malloc.
  release(table_);
  table_ = larger;
  return true;
}

LineCode DistinctRun::new_code() const noexcept {
  const CodeDigits& digits = digits_in(plan_.form);
  return {digits.digit.data(), digits.male + digits.female, digits.surnames};
}

inline void DistinctRun::prefetch(std::uint64_t code) const noexcept {
  const std::size_t slot_size = narrow_ ? 4 : 8;
  prefetch_for_write(static_cast<const char*>(table_.slots) +
                     home(code) * slot_size);
}

// A 4-byte slot holds a code plus 1; 0 is an empty slot.
inline bool DistinctRun::add_code(std::uint64_t code) noexcept {
  auto* const slots = static_cast<std::uint32_t*>(table_.slots);
  const auto stored = static_cast<std::uint32_t>(code + 1);
  for (std::uint64_t at = home(code);; at = (at + 1) & mask_) {
    if (slots[at] == stored) {
      return false;
    }
    if (slots[at] == 0) {
      slots[at] = stored;
      return true;
    }
  }
}

bool DistinctRun::same_line(std::uint32_t a, std::uint32_t b) const noexcept {
  Dice dice_a(a);
  Dice dice_b(b);
  LineEntries line_a;
  LineEntries line_b;
  roll_entries(dice_a, plan_, line_a);
  roll_entries(dice_b, plan_, line_b);
  return read_alike(line_a, line_b, plan_.form);
}

// An 8-byte slot holds the code's hash, never 0 (0 is an empty slot), above
// the dice state the line was rolled from.
inline bool DistinctRun::add_line(std::uint64_t code,
                                  std::uint32_t state) noexcept {
  auto* const slots = static_cast<std::uint64_t*>(table_.slots);
  const std::uint64_t print = hash(code);
  for (std::uint64_t at = print >> shift_;; at = (at + 1) & mask_) {
    const std::uint64_t slot = slots[at];
    if (slot == 0) {
      slots[at] = (print << 32U) | state;
      return true;
    }
    if ((slot >> 32U) == print &&
        same_line(static_cast<std::uint32_t>(slot), state)) {
      return false;
    }
  }
}

inline bool DistinctRun::take(std::uint64_t code,
                              std::uint32_t state) noexcept {
  if (!(narrow_ ? add_code(code) : add_line(code & code_bits_, state))) {
    return false;
  }
  ++found_;
  if (skip_ > 0) {
    --skip_;
    return false;
  }
  --count_;
  return true;
}

bool DistinctRun::take_refused() noexcept {
  ++rolled_;
  ++found_;
  const bool taken = skip_ == 0;
  (skip_ > 0 ? skip_ : count_) -= 1;
  return taken;
}

std::errc DistinctRun::ready() noexcept {
  if (spent_ || rolled_ == stream_lines_) {
    return std::errc::result_out_of_range;
  }
  // Room for a whole batch more at a load of at most 0.8.
  const std::uint64_t wanted = skip_ + count_;
  const std::uint64_t room =
      found_ + (wanted < BATCH_LINES ? wanted : BATCH_LINES);
  while (room > (mask_ + 1) - (mask_ + 1) / 5) {
    if (!grow()) {
      return std::errc::not_enough_memory;
    }
  }
  return {};
}

template <class States>
inline void DistinctRun::watch(const States& states,
                               std::size_t count) noexcept {
  if (plan_.limit_free) {
    return;  // the period bounds the stream
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (cycle_.see(states[i], rolled_ - count + i).lines != 0) {
      // Every line from here on repeats one found before.
      spent_ = true;
    }
  }
}

inline std::size_t DistinctRun::batch_size(std::uint64_t most) const noexcept {
  std::uint64_t size = most < BATCH_LINES ? most : BATCH_LINES;
  size = size < skip_ + count_ ? size : skip_ + count_;
  size = size < stream_lines_ - rolled_ ? size : stream_lines_ - rolled_;
  return static_cast<std::size_t>(size);
}

// What the run loop tells of each line of a batch it writes (see NoLog in
// line_writer.h): where it starts, the state it is rolled from and its
// code, whose slot is fetched as soon as it is known. Every line of a batch
// is so written and fetched before any is looked up, so that the lookups,
// which mostly miss the cache, wait on memory together: a third less time
// for a million -f2 -s2 or -gx -s8 names (bench/budgets.txt).
template <Format format>
class BatchLog {
 public:
  explicit BatchLog(const DistinctRun& run)
      : run_(run), code_(run.new_code()) {}

  void start(const char* out, const Dice& dice) {
    starts_[size_] = out;
    states_[size_] = dice.state();
    code_.clear();
  }
  void given(std::size_t place) { code_.given(place); }
  void surname(std::size_t place) { code_.surname(place); }
  void end(const char* out) {
    codes_[size_] = code_.value();
    run_.prefetch(codes_[size_]);
    starts_[++size_] = out;
  }

  const char* start(std::size_t line) const { return starts_[line]; }
  std::uint32_t state(std::size_t line) const { return states_[line]; }
  const std::array<std::uint32_t, BATCH_LINES>& states() const {
    return states_;
  }
  std::uint64_t code(std::size_t line) const { return codes_[line]; }

 private:
  const DistinctRun& run_;
  LineCode code_;
  std::size_t size_ = 0;
  // Filled line by line before they are read.
  std::array<const char*, BATCH_LINES + 1> starts_;
  std::array<std::uint32_t, BATCH_LINES> states_;
  std::array<std::uint64_t, BATCH_LINES> codes_;
};

// Writes a batch of `count` lines from `dice` at the end of `block`, then
// keeps only the lines the run takes, moved together.
template <Format format, Path path>
void DistinctRun::compose_batch(LineBlock& block, std::size_t count,
                                Dice& dice) noexcept {
  BatchLog<format> log(*this);
  char* const start = block.bytes.data();
  char* const from = start + block.used;
  (void)write_run<format, path>(from, count, dice, plan_, log);
  rolled_ += count;
  watch(log.states(), count);
  char* kept = from;
  for (std::size_t i = 0; i < count; ++i) {
    if (!take(log.code(i), log.state(i))) {
      continue;
    }
    const char* const line = log.start(i);
    const auto size = static_cast<std::size_t>(log.start(i + 1) - line);
    if (kept != line) {
      std::memmove(kept, line, size);
    }
    kept += size;
  }
  block.used = static_cast<std::size_t>(kept - start);
}

// The run loop's path for the plan: the general one, or where no line
// reaches the limit and the lines have one gender, the one without the
// limit test (a sixth fewer instructions for -f2 -s2: bench/budgets.txt).
template <Format format>
void DistinctRun::compose_format(LineBlock& block, std::size_t count,
                                 Dice& dice) noexcept {
  if (plan_.limit_free && !plan_.mixed) {
    compose_batch<format, Path::no_limit>(block, count, dice);
  } else {
    compose_batch<format, Path::general>(block, count, dice);
  }
}

std::errc DistinctRun::compose(LineBlock& block, Dice& dice,
                               Format format) noexcept {
  if (const std::errc error = ready(); error != std::errc{}) {
    return error;
  }
  if (longest_ == 0) {
    longest_ = longest_line(plan_, format);
  }
  if (plan_.refused) {
    // One line, the empty one, which rolls nothing: start() let the run
    // want one at most.
    if (LineBlock::CAPACITY - block.used >= longest_ && take_refused()) {
      block.used = static_cast<std::size_t>(
          write_refused(block.bytes.data() + block.used, 1, format) -
          block.bytes.data());
    }
    return {};
  }
  const std::size_t count =
      batch_size((LineBlock::CAPACITY - block.used) / longest_);
  if (count == 0) {
    return {};
  }
  switch (format) {
    case Format::tsv:
      compose_format<Format::tsv>(block, count, dice);
      break;
    case Format::csv:
      compose_format<Format::csv>(block, count, dice);
      break;
    case Format::jsonl:
      compose_format<Format::jsonl>(block, count, dice);
      break;
    case Format::text:
    default:
      compose_format<Format::text>(block, count, dice);
      break;
  }
  return {};
}

std::errc DistinctRun::next(Dice& dice, Batch& batch) noexcept {
  if (const std::errc error = ready(); error != std::errc{}) {
    return error;
  }
  batch.first = dice;
  if (plan_.refused) {
    batch.size = 1;
    batch.taken[0] = take_refused();
    return {};
  }
  batch.size = batch_size(BATCH_LINES);
  std::array<std::uint32_t, BATCH_LINES> states;
  std::array<std::uint64_t, BATCH_LINES> codes;
  LineEntries line;
  for (std::size_t i = 0; i < batch.size; ++i) {
    states[i] = dice.state();
    roll_entries(dice, plan_, line);
    codes[i] = line_code(line, plan_);
    prefetch(codes[i]);
  }
  rolled_ += batch.size;
  watch(states, batch.size);
  for (std::size_t i = 0; i < batch.size; ++i) {
    batch.taken[i] = take(codes[i], states[i]);
  }
  return {};
}

}  // namespace namedice
