// The public calls of namedice/namedice.h, over the lines of names/names.h.
//
// Nothing in this file needs the C++ runtime library (libstdc++), only the C
// library: a program that calls only these does not load it at start, which
// costs 1.5 ms of the namedice program's 2.1 ms start-up and 1.6 M of the
// 35 M instructions of a million names. The calls that take or give C++
// library objects (a std::ostream, a std::string) are in cpp_library.cc.

#include "namedice/namedice.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <tuple>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#include "library/stream_errors.h"
#include "names/distinct.h"
#include "names/names.h"

namespace namedice {

std::string_view version() noexcept { return NAMEDICE_VERSION; }

std::errc stream_write_error() noexcept {
#if defined(_WIN32)
  const DWORD last = GetLastError();
  if (errno == EINVAL && (last == ERROR_NO_DATA || last == ERROR_BROKEN_PIPE)) {
    return std::errc::broken_pipe;
  }
#endif
  return std::errc{errno != 0 ? errno : EIO};
}

namespace {

std::errc write_file(void* target, std::string_view block) {
  errno = 0;
  return std::fwrite(block.data(), 1, block.size(),
                     static_cast<std::FILE*>(target)) == block.size()
             ? std::errc{}
             : stream_write_error();
}

std::errc flush_file(void* target) {
  errno = 0;
  return std::fflush(static_cast<std::FILE*>(target)) == 0
             ? std::errc{}
             : stream_write_error();
}

}  // namespace

Sink::Sink(std::FILE* file) noexcept
    : target_(file),
      write_(file != nullptr ? &write_file : nullptr),
      flush_(file != nullptr ? &flush_file : nullptr) {}

std::errc write_names(Sink sink, Dice& dice, std::uint64_t count,
                      const Shape& shape, const Style& style) {
  if (sink.write_ == nullptr) {
    return std::errc::invalid_argument;
  }
  std::errc error{};
  if (count > 0) {
    // From malloc, not new, and freed by hand, not by a destructor: new and
    // the unwinding a destructor needs here belong to the C++ runtime.
    auto* const block = static_cast<LineBlock*>(std::malloc(sizeof(LineBlock)));
    if (block == nullptr) {
      return std::errc::not_enough_memory;
    }
    const LinePlan plan(shape, style);
    while (count > 0 && error == std::errc{}) {
      block->used = 0;
      compose_lines(*block, count, dice, plan);
      error = sink.write_(sink.target_, block->text());
    }
    std::free(block);
  }
  if (error == std::errc{} && sink.flush_ != nullptr) {
    error = sink.flush_(sink.target_);
  }
  return error;
}

Name roll_name(Dice& dice, const Shape& shape, Form form) noexcept {
  Name name;
  std::tie(name.given_count_, name.surname_count_) =
      roll_line(dice, LinePlan(shape, {Format::text, form}), name.parts_);
  return name;
}

std::optional<std::uint64_t> distinct_names(const Shape& shape,
                                            Form form) noexcept {
  return count_distinct(LinePlan(shape, {Format::text, form}));
}

namespace {

// Each name's rolls start where the last name's end, so after 2^32 names
// some name has started at a state where an earlier one did, and from there
// the stream only repeats itself.
constexpr std::uint64_t STREAM_NAMES = std::uint64_t{1} << 32U;

// The run of write_distinct_names() for plans with line keys: lines are
// composed in the block and looked up in batches.
template <class Write>
std::errc write_keyed(Write write, LineBlock& block, DistinctRun& run,
                      Dice& dice, const LinePlan& plan) {
  while (run.skip + run.lines > 0) {
    if (run.rolled == run.most_rolled) {
      return std::errc::result_out_of_range;
    }
    block.used = 0;
    compose_distinct_lines(block, run, dice, plan);
    if (block.used > 0) {
      if (const std::errc error = write(block.text()); error != std::errc{}) {
        return error;
      }
    }
  }
  return {};
}

// The same for other plans, a line at a time.
template <class Write>
std::errc write_rolled_again(Write write, LineBlock& block, DistinctRun& run,
                             Dice& dice, const LinePlan& plan) {
  block.used = 0;
  while (run.skip + run.lines > 0) {
    if (run.rolled++ == run.most_rolled) {
      return std::errc::result_out_of_range;
    }
    Dice start = dice;
    if (!add_line(run.seen, dice, plan)) {
      continue;
    }
    if (run.skip > 0) {
      --run.skip;
      continue;
    }
    if (LineBlock::CAPACITY - block.used < plan.longest_line) {
      if (const std::errc error = write(block.text()); error != std::errc{}) {
        return error;
      }
      block.used = 0;
    }
    std::uint64_t one = 1;
    compose_lines(block, one, start, plan);
    --run.lines;
  }
  return block.used > 0 ? write(block.text()) : std::errc{};
}

}  // namespace

std::errc write_distinct_names(Sink sink, Dice& dice, std::uint64_t skip,
                               std::uint64_t count, const Shape& shape,
                               const Style& style) {
  if (sink.write_ == nullptr) {
    return std::errc::invalid_argument;
  }
  const LinePlan plan(shape, style);
  const std::optional<std::uint64_t> available = count_distinct(plan);
  if (skip > UINT64_MAX - count || (available && *available < skip + count)) {
    return std::errc::result_out_of_range;
  }
  const std::uint64_t wanted = skip + count;
  DistinctRun run{{}, skip, count, 0, STREAM_NAMES};
  // Freed by hand, as in write_names().
  auto* const block = static_cast<LineBlock*>(std::malloc(sizeof(LineBlock)));
  // Plans without line keys keep a state and a fingerprint a line.
  const std::size_t slot_size =
      plan.key_size != 0 ? plan.key_size : sizeof(std::uint64_t);
  if (block == nullptr ||
      !make_seen(run.seen, available ? (std::min)(wanted, *available) : wanted,
                 slot_size)) {
    std::free(block);
    return std::errc::not_enough_memory;
  }
  const auto write = [&sink](std::string_view text) {
    return sink.write_(sink.target_, text);
  };
  std::errc error = plan.key_size != 0
                        ? write_keyed(write, *block, run, dice, plan)
                        : write_rolled_again(write, *block, run, dice, plan);
  std::free(block);
  drop_seen(run.seen);
  if (error == std::errc{} && sink.flush_ != nullptr) {
    error = sink.flush_(sink.target_);
  }
  return error;
}

void skip_names(Dice& dice, std::uint64_t count, const Shape& shape) noexcept {
  skip_lines(dice, count, LinePlan(shape, {}));
}

}  // namespace namedice
