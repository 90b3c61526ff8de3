// The error of a failed write to a C stream, as the library and the program
// report it.

#ifndef NAMEDICE_LIBRARY_STREAM_ERRORS_H_
#define NAMEDICE_LIBRARY_STREAM_ERRORS_H_

#include <system_error>

namespace namedice {

// errno's error after a failed fwrite or fflush, or EIO where the call left
// errno unset. On Windows, a pipe whose reader has gone can fail a write
// with EINVAL (the system's "pipe is being closed") instead of EPIPE,
// depending on when the reader went; both are std::errc::broken_pipe.
std::errc stream_write_error() noexcept;

}  // namespace namedice

#endif  // NAMEDICE_LIBRARY_STREAM_ERRORS_H_
