// Compiler-specific attributes and builtins, behind names every compiler takes.
#ifndef NAMEDICE_BASE_COMPILER_H_
#define NAMEDICE_BASE_COMPILER_H_

#if defined(_MSC_VER) && !defined(__clang__) && \
    (defined(_M_IX86) || defined(_M_X64))
#include <xmmintrin.h>
#endif

// A member or function whose argument `format_index` (counted from 1, `this`
// included) is a printf format for the arguments from `first_argument` on.
#if defined(__GNUC__) || defined(__clang__)
#define NAMEDICE_PRINTF_FORMAT(format_index, first_argument) \
  [[gnu::format(printf, format_index, first_argument)]]
#else
#define NAMEDICE_PRINTF_FORMAT(format_index, first_argument)
#endif

// A function never inlined: for a rare road kept out of a hot caller, whose
// frame it would otherwise grow.
#if defined(__GNUC__) || defined(__clang__)
#define NAMEDICE_NOINLINE [[gnu::noinline]]
#elif defined(_MSC_VER)
#define NAMEDICE_NOINLINE __declspec(noinline)
#else
#define NAMEDICE_NOINLINE
#endif

namespace namedice {

// Asks for the cache line at `address` to be brought in for writing; a hint
// only, which changes nothing a program computes.
inline void prefetch_for_write(const void* address) noexcept {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address, 1);
#elif defined(_MSC_VER) && (defined(_M_IX86) || defined(_M_X64))
  _mm_prefetch(static_cast<const char*>(address), _MM_HINT_T0);
#else
  static_cast<void>(address);
#endif
}

}  // namespace namedice

#endif  // NAMEDICE_BASE_COMPILER_H_
