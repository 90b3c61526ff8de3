/*
 * Checks OutputBuffer against streams that keep what they are given or refuse it. Each test sends
 * text through a buffer, and where the contents matter it compares them with the expected bytes
 * after a flush. The failing stream shows that an error appears only once the block is handed on,
 * and that it then stays.
 */
#include "driver/output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "driver/test_streams.h"

namespace {

TEST(OutputBuffer, KeepsTextInOrderAcrossBlocks) {
  CaptureStream stream;
  OutputBuffer out(stream.get());
  std::string expected;
  // Texts that straddle block ends, and texts larger than a block.
  for (int i = 0; i < 20000; ++i) {
    // Lengths run from 0 to 36, so the 20000 texts add up to 359830 bytes, more than five blocks
    // of 65536.
    const std::string text(static_cast<std::size_t>(i % 37),
                           static_cast<char>('a' + i % 26));
    out.write(text);
    expected += text;
  }
  const std::string large(OutputBuffer::BLOCK_SIZE * 2 + 3, 'L');
  out.write(large);
  out.write("tail");
  expected += large + "tail";
  ASSERT_TRUE(out.flush());
  EXPECT_FALSE(out.failed());
  EXPECT_EQ(stream.contents(), expected);
}

TEST(OutputBuffer, WritesNothingBeforeAFlushOfAPartBlock) {
  CaptureStream stream;
  OutputBuffer out(stream.get());
  out.write("Adam Kruger \n");
  EXPECT_EQ(stream.contents(), "");
  ASSERT_TRUE(out.flush());
  EXPECT_EQ(stream.contents(), "Adam Kruger \n");
}

// Text written in place: only what is committed counts, and a reservation
// that does not fit hands the block on first.
TEST(OutputBuffer, KeepsWhatIsCommittedOfAReservation) {
  CaptureStream stream;
  OutputBuffer out(stream.get());
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    char* room = out.reserve(300).data();
    const std::string text = std::to_string(i) + "\n";
    // Overwrites the whole reservation, so that a byte kept past the committed text would show up
    // as an x in the contents.
    std::fill(room, room + 300, 'x');
    text.copy(room, text.size());
    out.commit(text.size());
    expected += text;
    if (i % 1000 == 0) {
      out.write("between\n");
      expected += "between\n";
    }
  }
  ASSERT_TRUE(out.flush());
  EXPECT_EQ(stream.contents(), expected);
}

TEST(OutputBuffer, ReportsAFailedWrite) {
  FailingStream stream;
  ASSERT_NE(stream.get(), nullptr);
  OutputBuffer out(stream.get());
  out.write("Adam Kruger \n");
  EXPECT_FALSE(out.failed()) << "nothing has reached the stream yet";
  EXPECT_FALSE(out.flush());
  EXPECT_TRUE(out.failed());
  EXPECT_NE(out.error(), 0);
  out.write("more\n");
  EXPECT_FALSE(out.flush()) << "a failure sticks";
}

TEST(OutputBuffer, AnEmptyFlushSucceeds) {
  FailingStream stream;
  OutputBuffer out(stream.get());
  // Nothing reaches the stream, as write_to_stream() returns on empty text before it calls
  // fwrite().
  EXPECT_TRUE(out.flush());
}

}  // namespace
