// The public calls that take or give objects of the C++ library: a sink
// over a std::ostream, and names as std::string. Apart from the others
// (namedice.cc), so that a program that does not call these does not load
// the C++ runtime library.

#include <array>
#include <ostream>

#include "namedice/namedice.h"
#include "names/names.h"

namespace namedice {
namespace {

// A stream set to throw (exceptions()) fails as a bad one does.
std::errc write_stream(detail::SinkTarget target,
                       std::string_view block) noexcept {
  auto& stream = *static_cast<std::ostream*>(target.object);
  try {
    stream.write(block.data(), static_cast<std::streamsize>(block.size()));
  } catch (...) {
    return std::errc::io_error;
  }
  return stream.good() ? std::errc{} : std::errc::io_error;
}

std::errc flush_stream(detail::SinkTarget target) noexcept {
  auto& stream = *static_cast<std::ostream*>(target.object);
  try {
    stream.flush();
  } catch (...) {
    return std::errc::io_error;
  }
  return stream.good() ? std::errc{} : std::errc::io_error;
}

}  // namespace

Sink::Sink(std::ostream& stream) noexcept
    : target_(for_object(&stream)),
      write_(&write_stream),
      flush_(&flush_stream) {}

std::string name_text(Dice& dice, const Shape& shape, const Style& style) {
  std::array<char, LINE_ROOM> line;
  const std::size_t length = compose_line(
      line.data(), dice, LinePlan(shape, style.form), style.format);
  return std::string(line.data(), length - 1);  // without its newline
}

std::string name_text(const Name& name, Format format) {
  std::array<char, MAX_NAME_TEXT> text;
  const std::to_chars_result written =
      to_chars(text.data(), text.data() + text.size(), name, format);
  return std::string(text.data(), written.ptr);
}

std::string full_name(const Name& name) {
  std::string text = name_text(name, Format::text);
  if (!text.empty()) {
    text.pop_back();  // the space after the last part
  }
  return text;
}

}  // namespace namedice
