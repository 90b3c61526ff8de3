// The public calls that take or give objects of the C++ library: a sink
// over a std::ostream, and a name as a std::string. Apart from the others
// (namedice.cc), so that a program that does not call these does not load
// the C++ runtime library.

#include <memory>
#include <ostream>

#include "namedice/namedice.h"
#include "names/names.h"

namespace namedice {
namespace {

// A stream set to throw (exceptions()) fails as a bad one does.
std::errc write_stream(void* target, std::string_view block) {
  auto& stream = *static_cast<std::ostream*>(target);
  try {
    stream.write(block.data(), static_cast<std::streamsize>(block.size()));
  } catch (...) {
    return std::errc::io_error;
  }
  return stream.good() ? std::errc{} : std::errc::io_error;
}

std::errc flush_stream(void* target) {
  auto& stream = *static_cast<std::ostream*>(target);
  try {
    stream.flush();
  } catch (...) {
    return std::errc::io_error;
  }
  return stream.good() ? std::errc{} : std::errc::io_error;
}

}  // namespace

Sink::Sink(std::ostream& stream) noexcept
    : target_(&stream), write_(&write_stream), flush_(&flush_stream) {}

std::string name_text(Dice& dice, const Shape& shape, const Style& style) {
  // Default-initialised, as make_unique_for_overwrite() would (which the
  // libc++ of Debian's Emscripten lacks): the bytes are written before read.
  const std::unique_ptr<LineBlock> block(new LineBlock);
  block->used = 0;
  std::uint64_t lines = 1;
  compose_lines(*block, lines, dice, LinePlan(shape, style));
  std::string_view line = block->text();
  line.remove_suffix(1);  // its newline
  return std::string(line);
}

}  // namespace namedice
