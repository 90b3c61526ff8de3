// The library's calls for the program and the Python package, beside the
// public ones: what they need of a call that the public header does not
// give.

#ifndef NAMEDICE_LIBRARY_INTERNAL_H_
#define NAMEDICE_LIBRARY_INTERNAL_H_

#include <cstddef>
#include <cstdint>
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

// A name as the places of its parts in the lists (given names first), for
// a caller that keeps names in fewer bytes than a Name (the Python
// package): its counts and form, and the places written to `places`, which
// has room for MAX_NAME_PARTS.
struct NamePlaces {
  std::uint8_t given;
  std::uint8_t surnames;
  Form form;
};
NamePlaces name_places(const Name& name, std::uint16_t* places) noexcept;

// The Name that name_places() took apart: `places` holds counts.given +
// counts.surnames places of the lists, given names first, at most
// MAX_NAME_PARTS in all.
Name name_of_places(NamePlaces counts, const std::uint16_t* places) noexcept;

}  // namespace namedice

#endif  // NAMEDICE_LIBRARY_INTERNAL_H_
