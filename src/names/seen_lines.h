// The set of lines a run of distinct lines has taken: an open-addressed
// hash table with linear probing, of 4- or 8-byte slots, 0 for an empty
// one. What a slot holds is up to the run's way of telling lines apart.

#ifndef NAMEDICE_NAMES_SEEN_LINES_H_
#define NAMEDICE_NAMES_SEEN_LINES_H_

#include <cstddef>
#include <cstdint>

namespace namedice {

struct SeenLines {
  void* slots = nullptr;
  std::uint64_t mask = 0;  // the number of slots less 1
  unsigned shift = 0;      // 64 less the bits of the mask
  // The memory to give back: what slots lie in.
  void* memory = nullptr;
  std::size_t memory_size = 0;
};

// Makes `seen` empty, with room for `lines` lines at a load of at most 0.8:
// a power of two of slots of `slot_size` bytes, zero, taken from the
// system at once. Returns false, with no slots, when memory runs out. Free
// with drop_seen().
bool make_seen(SeenLines& seen, std::uint64_t lines,
               std::size_t slot_size) noexcept;
void drop_seen(SeenLines& seen) noexcept;

// The slot where the probe for `key` starts: the top bits of the key times
// 2^64 / golden ratio.
inline std::uint64_t home_slot(const SeenLines& seen, std::uint64_t key) {
  return (key * 0x9E3779B97F4A7C15U) >> seen.shift;
}

// Adds `key`, which is below the largest value of Slot, to `seen`, whose
// slots are Slot; returns whether it was not there yet. A slot holds its
// key plus 1.
template <class Slot>
bool add_key(SeenLines& seen, std::uint64_t key) {
  auto* const slots = static_cast<Slot*>(seen.slots);
  const auto stored = static_cast<Slot>(key + 1);
  for (std::uint64_t at = home_slot(seen, key);; at = (at + 1) & seen.mask) {
    const Slot slot = slots[at];
    if (slot == stored) {
      return false;
    }
    if (slot == 0) {
      slots[at] = stored;
      return true;
    }
  }
}

}  // namespace namedice

#endif  // NAMEDICE_NAMES_SEEN_LINES_H_
