// What differs between compilers, behind one name each: GCC and Clang
// builtins and attributes, and what Visual Studio has in their place.

#ifndef NAMEDICE_BASE_COMPILER_H_
#define NAMEDICE_BASE_COMPILER_H_

#if defined(_MSC_VER) && !defined(__clang__) && \
    (defined(_M_X64) || defined(_M_IX86))
#include <xmmintrin.h>
#endif

namespace namedice {

// Asks the processor to fetch the cache line at `address` for writing; a
// hint that changes no result.
inline void prefetch_for_write(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address, 1);
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
  _mm_prefetch(static_cast<const char*>(address), _MM_HINT_T0);
#else
  (void)address;
#endif
}

}  // namespace namedice

#endif  // NAMEDICE_BASE_COMPILER_H_
