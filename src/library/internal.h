// The library's calls for the program, beside the public ones: what the
// program needs of a call that the public header does not give.

#ifndef NAMEDICE_LIBRARY_INTERNAL_H_
#define NAMEDICE_LIBRARY_INTERNAL_H_

#include <system_error>

#include "distinct/distinct.h"
#include "namedice/namedice.h"
#include "names/names.h"

namespace namedice {

// write_distinct_names() with a run of the caller's, whose found() then
// tells how many distinct lines it found: writes the lines `run` (started)
// takes from `dice` in `format` to `sink`, block by
// block, and flushes the sink. Returns std::errc{}, the sink's error, the
// run's (std::errc::result_out_of_range once its stream has come round, or
// std::errc::not_enough_memory when its table cannot grow, either after
// writing and flushing the lines it took), or std::errc::not_enough_memory
// for the block.
std::errc write_distinct_lines(const Sink& sink, DistinctRun& run, Dice& dice,
                               Format format) noexcept;

}  // namespace namedice

#endif  // NAMEDICE_LIBRARY_INTERNAL_H_
