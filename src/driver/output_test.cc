#include "driver/output.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/test_streams.h"

namespace {

TEST(OutputBuffer, KeepsTextInOrderAcrossBlocks) {
  CaptureStream stream;
  OutputBuffer out(stream.get());
  std::string expected;
  // Lines that straddle block ends, and texts larger than a block.
  for (int i = 0; i < 20000; ++i) {
    const std::string line(static_cast<std::size_t>(i % 37),
                           static_cast<char>('a' + i % 26));
    out.write_line(line);
    expected += line + '\n';
  }
  const std::string large(OutputBuffer::BLOCK_SIZE * 2 + 3, 'L');
  out.write(large);
  out.write_line(large);
  out.write("tail");
  expected += large + large + "\ntail";
  ASSERT_TRUE(out.flush());
  EXPECT_FALSE(out.failed());
  EXPECT_EQ(stream.contents(), expected);
}

TEST(OutputBuffer, WritesNothingBeforeAFlushOfAPartBlock) {
  CaptureStream stream;
  OutputBuffer out(stream.get());
  out.write_line("Adam Kruger ");
  EXPECT_EQ(stream.contents(), "");
  ASSERT_TRUE(out.flush());
  EXPECT_EQ(stream.contents(), "Adam Kruger \n");
}

TEST(OutputBuffer, ReportsAFailedWrite) {
  FailingStream stream;
  ASSERT_NE(stream.get(), nullptr);
  OutputBuffer out(stream.get());
  out.write_line("Adam Kruger ");
  EXPECT_FALSE(out.failed()) << "nothing has reached the stream yet";
  EXPECT_FALSE(out.flush());
  EXPECT_TRUE(out.failed());
  EXPECT_NE(out.error(), 0);
  out.write_line("more");
  EXPECT_FALSE(out.flush()) << "a failure sticks";
}

TEST(OutputBuffer, AnEmptyFlushSucceeds) {
  FailingStream stream;
  OutputBuffer out(stream.get());
  EXPECT_TRUE(out.flush());
}

}  // namespace
