// Forced into every source file of the library by the namedice_minmax_check
// build: Visual Studio's <windows.h> defines min and max as function-like
// macros (unless NOMINMAX is set), and a program may include it before
// namedice.h. The standard headers the library uses come first, parsed
// before the macros exist, as they are in such a program.
#ifndef NAMEDICE_CMAKE_WINDOWS_MINMAX_H_
#define NAMEDICE_CMAKE_WINDOWS_MINMAX_H_

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iosfwd>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <utility>

#if defined(_MSC_VER) && !defined(__clang__) && \
    (defined(_M_IX86) || defined(_M_X64))
#include <xmmintrin.h>
#endif

// As <windows.h> defines them.
#undef min
#undef max
#define min(a, b) (((a) < (b)) ? (a) : (b))
#define max(a, b) (((a) > (b)) ? (a) : (b))

#endif  // NAMEDICE_CMAKE_WINDOWS_MINMAX_H_
