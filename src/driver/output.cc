/*
 * Gathers texts in a block, passes the block on when the next text would not fit, and drops output
 * after the first failed write.
 */
#include "driver/output.h"

#include <cerrno>

void OutputBuffer::write(std::string_view text) {
  if (BLOCK_SIZE - used_ < text.size()) {
    flush();
    if (text.size() >= BLOCK_SIZE) {
      write_to_stream(text);
      return;
    }
  }
  text.copy(block_.data() + used_, text.size());
  used_ += text.size();
}

bool OutputBuffer::flush() {
  write_to_stream({block_.data(), used_});
  used_ = 0;
  return !failed_;
}

void OutputBuffer::write_to_stream(std::string_view text) {
  if (failed_ || text.empty()) {
    return;
  }
  // Cleared so that a stale value cannot be reported as this write's error.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size() ||
      std::fflush(stream_) != 0) {
    failed_ = true;
    error_ = errno;
  }
}
