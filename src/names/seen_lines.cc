#include "names/seen_lines.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace namedice {
namespace {

#if defined(__linux__)
// Large tables come straight from mmap, in 2 MiB pages where the kernel
// gives them on request (transparent huge pages in "madvise" mode): each
// 4 KiB page of a table is otherwise a fault of its own when first
// touched. A million distinct -f2 -s2 names took 90 ms with calloc's
// pages, 46 ms so (fastest of 30, hyperfine).
constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20U;

bool map_slots(SeenLines& seen, std::size_t size) {
  if (size < HUGE_PAGE) {
    return false;
  }
  // One page more, so that the slots can start on a page boundary.
  const std::size_t mapped = size + HUGE_PAGE;
  void* const memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    return false;
  }
  const std::size_t past = reinterpret_cast<std::uintptr_t>(memory) % HUGE_PAGE;
  seen.slots = static_cast<char*>(memory) + (HUGE_PAGE - past) % HUGE_PAGE;
  (void)madvise(seen.slots, size, MADV_HUGEPAGE);  // a wish, not a need
  seen.memory = memory;
  seen.memory_size = mapped;
  return true;
}

void unmap_slots(SeenLines& seen) {
  (void)munmap(seen.memory, seen.memory_size);
}
#else
bool map_slots(SeenLines& /*seen*/, std::size_t /*size*/) { return false; }
void unmap_slots(SeenLines& /*seen*/) {}
#endif

}  // namespace

bool make_seen(SeenLines& seen, std::uint64_t lines,
               std::size_t slot_size) noexcept {
  seen = {};
  unsigned bits = 6;
  while ((std::uint64_t{1} << bits) < lines + lines / 4) {
    if (bits == 58) {
      return false;
    }
    ++bits;
  }
  const std::uint64_t slots = std::uint64_t{1} << bits;
  if (slots > SIZE_MAX / slot_size) {
    return false;
  }
  const auto size = static_cast<std::size_t>(slots * slot_size);
  if (!map_slots(seen, size)) {
    seen.slots = std::calloc(static_cast<std::size_t>(slots), slot_size);
    if (seen.slots == nullptr) {
      return false;
    }
  }
  seen.mask = slots - 1;
  seen.shift = 64 - bits;
  return true;
}

void drop_seen(SeenLines& seen) noexcept {
  if (seen.memory != nullptr) {
    unmap_slots(seen);
  } else {
    std::free(seen.slots);
  }
  seen = {};
}

}  // namespace namedice
