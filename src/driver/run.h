// What a run prints: the usage text, the help and version texts, and the
// requested names, each written to a stream.

#ifndef NAMEDICE_DRIVER_RUN_H_
#define NAMEDICE_DRIVER_RUN_H_

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <system_error>

#include "base/memory_limit.h"
#include "driver/options.h"
#include "namedice/namedice.h"

// The name the usage text shows when the program was started without one.
inline constexpr std::string_view FALLBACK_PROGRAM_NAME = "namedice";

// Writes `pieces` to `out` as one text, gathered into one write where they
// fit 4 KiB. Returns errno's error, as a std::errc, if a write fails.
std::errc write_text(std::FILE* out,
                     std::initializer_list<std::string_view> pieces);

// Writes the usage text, showing `program_name` as the way to invoke it, or
// the fallback name when it is null or empty (execve() allows both).
std::errc write_usage(std::FILE* out, const char* program_name);

// Writes the help text: what the program does, its options and their
// defaults, the formats and the exit statuses.
std::errc write_help(std::FILE* out, const char* program_name);

// Writes the program's name and version.
std::errc write_version(std::FILE* out);

// The shape of the names `options` ask for, of `gender` where it is set. A
// count of given names or surnames below 1 refuses the shape: its names are
// empty lines.
namedice::Shape shape_of(const NameOptions& options,
                         std::optional<namedice::Gender> gender = std::nullopt);

// The number of names a run takes from the stream: those it skips and
// those it prints, or nullopt past 2^64 - 1.
std::optional<std::uint64_t> names_taken(const NameOptions& options,
                                         const LongOptions& long_options);

// What a --unique run asked for and found, for the message when it could
// not give what was asked.
struct UniqueReport {
  // skip + count; nullopt past 2^64 - 1.
  std::optional<std::uint64_t> asked = std::nullopt;
  // The shape's distinct names, where counted.
  std::optional<std::uint64_t> distinct = std::nullopt;
  // After how many names a stream repeats, where every seed's does.
  std::optional<std::uint64_t> period = std::nullopt;
  std::uint64_t skip = 0;         // of those asked for, the ones passed over
  std::uint64_t capacity = 0;     // the most distinct names a stream holds
  std::uint64_t table_bytes = 0;  // the memory the run's table ends with
  // The limit a table refused before the run started was over, if known.
  namedice::MemoryBound bound = namedice::MemoryBound::none;
  std::uint64_t found = 0;  // distinct names the run found
  bool started = false;     // whether it started rolling
};

// Writes what a run prints to `out`: with --header the header line, then
// `options.name_count` names from `dice` in the shape of `options` and
// `long_options`, in their style, after skipping `long_options.skip` names.
// A count below 1 writes no name and rolls none, those skipped neither. With
// --unique, names that differ from every name before them (see
// namedice::write_distinct_names()), and what the run asked for and found
// in `report`: a --unique run that its stream or the memory the process
// may take cannot give writes nothing at all (std::errc::result_out_of_range or
// std::errc::not_enough_memory), and one whose stream comes round before it
// has found the names, or whose memory runs out, returns the same after the
// names it took; it rolls through those it skips with a count below 1 too,
// so that the outcome says whether the stream holds them. Stops at the
// first write that fails, and returns its error.
std::errc print_names(std::FILE* out, namedice::Dice& dice,
                      const NameOptions& options,
                      const LongOptions& long_options = {},
                      UniqueReport* report = nullptr);

// Says on `err` why a --unique run from `seed` ended with `error`
// (std::errc::result_out_of_range or std::errc::not_enough_memory), from
// its `report`.
void report_unique_error(std::FILE* err, std::errc error,
                         const UniqueReport& report, std::uint32_t seed);

// Where --skip rolls through names one by one (they can reach the length
// limit), names follow it, and that may take more than a few seconds, says
// so on `err` with an estimate of the processor time, timed on this machine
// from `dice`, which it leaves as it was.
void warn_about_slow_skip(std::FILE* err, const namedice::Dice& dice,
                          const NameOptions& options,
                          const LongOptions& long_options);

// The notice of warn_about_slow_skip() for --skip=`skip` and an estimate of
// `seconds` of processor time: nothing under 3 seconds, whole seconds up to
// 119, whole minutes from there.
void write_slow_skip_notice(std::FILE* err, std::uint64_t skip, double seconds);

#endif  // NAMEDICE_DRIVER_RUN_H_
