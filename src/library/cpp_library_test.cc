// The calls that give or take objects of the C++ library: what name_text()
// allocates. The test program's operator new counts what it is asked for
// while a test watches.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "namedice/namedice.h"

namespace {

// Bytes asked of operator new while `watching`.
bool watching = false;
std::size_t asked = 0;

}  // namespace

void* operator new(std::size_t size) {
  if (watching) {
    asked += size;
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept {
  std::free(memory);
}

namespace {

using namedice::Dice;

// The bytes name_text() asks for, and the text it gives.
std::size_t bytes_asked(Dice& dice, const namedice::Shape& shape,
                        std::string& text) {
  asked = 0;
  watching = true;
  text = namedice::name_text(dice, shape, {namedice::Format::jsonl});
  watching = false;
  return asked;
}

// name_text() allocates the string it returns, and nothing else: no block
// for a line of a few dozen bytes.
TEST(NameText, AllocatesOnlyTheText) {
  std::string text;
  text.reserve(4096);  // so that the assignment allocates nothing more
  for (const namedice::Shape shape :
       {namedice::Shape{}, namedice::Shape{namedice::Gender::female, 30, 2}}) {
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
      Dice dice(seed);
      const std::size_t bytes = bytes_asked(dice, shape, text);
      // The string's own buffer: its text and its end, or nothing where a
      // short text fits the string itself.
      EXPECT_LE(bytes, text.size() + 32) << text;
    }
  }
}

}  // namespace
