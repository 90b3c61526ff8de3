// <windows.h> as the library takes it: without its min and max macros,
// which break std::min and std::max, and without the rarely used parts.

#ifndef NAMEDICE_BASE_WINDOWS_H_
#define NAMEDICE_BASE_WINDOWS_H_

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#endif  // NAMEDICE_BASE_WINDOWS_H_
