// Buffered output to a stream: text is gathered in one large block that goes to
// the stream whole, so a run makes one write per block rather than per line.

#ifndef NAMEDICE_DRIVER_OUTPUT_H_
#define NAMEDICE_DRIVER_OUTPUT_H_

#include <array>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string_view>

class OutputBuffer {
 public:
  // `stream` should be unbuffered: the blocks are large enough on their own.
  explicit OutputBuffer(std::FILE* stream) : stream_(stream) {}

  // Appends `text`. Once a write has failed, further text is dropped.
  void write(std::string_view text);

  // Returns the room after the gathered text, handing the block on first if
  // fewer than `size` bytes (at most BLOCK_SIZE) are left, so that a producer
  // can write its text in place. commit() then keeps what it wrote.
  std::span<char> reserve(std::size_t size) {
    if (BLOCK_SIZE - used_ < size) {
      flush();
    }
    return std::span<char>(block_).subspan(used_);
  }

  // Keeps the first `size` bytes of the room that reserve() returned.
  void commit(std::size_t size) { used_ += size; }

  // Hands the gathered text to the stream. Returns false if any write so far
  // has failed.
  bool flush();

  // Whether a write has failed; error() then holds its errno value.
  bool failed() const { return failed_; }
  int error() const { return error_; }

  static constexpr std::size_t BLOCK_SIZE = std::size_t{64} * 1024;

 private:
  void write_to_stream(std::string_view text);

  std::FILE* stream_;
  std::size_t used_ = 0;
  bool failed_ = false;
  int error_ = 0;
  std::array<char, BLOCK_SIZE> block_;
};

#endif  // NAMEDICE_DRIVER_OUTPUT_H_
