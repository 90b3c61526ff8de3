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

// The lines a run has taken, in an open-addressed hash table (linear
// probing) of 8-byte slots: each line as the dice state it was rolled from
// and a 32-bit fingerprint of its parts. Two lines are the same only when
// their parts read the same, compared part by part after rolling the kept
// one again from its state: a fingerprint alone never decides.
struct SeenLines {
  std::uint64_t* slots = nullptr;  // from calloc(); 0 is an empty slot
  std::uint64_t mask = 0;          // the number of slots less 1
};

// Makes `seen` empty, with room for `lines` lines at a load of at most 0.8:
// a power of two of slots, 10 to 20 bytes a line. Returns false, with no
// slots, when memory runs out. Free with drop_seen().
bool make_seen(SeenLines& seen, std::uint64_t lines) noexcept;
void drop_seen(SeenLines& seen) noexcept;

// Rolls one line of `plan` with `dice` and adds it to `seen`, which must
// have room for it. Returns whether no line in `seen` read the same.
bool add_line(SeenLines& seen, Dice& dice, const LinePlan& plan) noexcept;

}  // namespace namedice

#endif  // NAMEDICE_NAMES_DISTINCT_H_
