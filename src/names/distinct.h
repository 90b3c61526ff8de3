// Distinct names: how many lines a plan has that read differently, and the
// set of lines a run has taken, which tells a new line from a repeat.

#ifndef NAMEDICE_NAMES_DISTINCT_H_
#define NAMEDICE_NAMES_DISTINCT_H_

#include <cstdint>
#include <optional>

#include "namedice/namedice.h"
#include "names/names.h"

namespace namedice {

// How many lines of `plan` read differently, counted as distinct_names()
// counts them: exact where the plan is limit-free, nullopt otherwise.
std::optional<std::uint64_t> count_distinct(const LinePlan& plan) noexcept;

// For plans without line keys: rolls one line of `plan` with `dice` and
// adds it to `seen`, which must have room for it, as the dice state it was
// rolled from and a 32-bit fingerprint of its parts. Returns whether no
// line in `seen` read the same: lines whose fingerprints agree are rolled
// again from their states and compared part by part, so a fingerprint
// alone never decides.
bool add_line(SeenLines& seen, Dice& dice, const LinePlan& plan) noexcept;

}  // namespace namedice

#endif  // NAMEDICE_NAMES_DISTINCT_H_
