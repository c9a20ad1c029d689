/*
 * Tests OutputSink on both kinds of target. A string target gets each append at once. A file
 * target gets every byte in order, across automatic flushes and the final flush in the destructor.
 * A full device records its errno and drops later output. error_text's wording is checked as well.
 */
#include "io/output_sink.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "gtest/gtest.h"
#include "io/error_text.h"
#include "temp_file.h"

namespace sulvaro {
namespace {

TEST(OutputSinkTest, AppendsToAString) {
  std::string target = "old ";
  OutputSink sink(target);
  sink.append("new");
  sink.buffer() += '!';
  sink.appended();
  EXPECT_EQ(target, "old new!");
  EXPECT_TRUE(sink.flush());
  EXPECT_EQ(sink.error(), 0);
}

TEST(OutputSinkTest, WritesAFileInLargeBlocks) {
  testing::TempFile file("");
  std::FILE* stream = std::fopen(file.path().c_str(), "wb");
  ASSERT_NE(stream, nullptr);
  std::string expected;
  {
    OutputSink sink(stream);
    // The pieces total 588890 bytes, more than twice the 256 KiB flush size, so appended() writes
    // out during the loop.
    for (int i = 0; i < 100000; ++i) {
      std::string piece = std::to_string(i) + "\n";
      sink.append(piece);
      expected += piece;
    }
    EXPECT_TRUE(sink.flush());
    sink.append("after the flush");  // written by the destructor
    expected += "after the flush";
  }
  std::fclose(stream);
  EXPECT_EQ(testing::read_file(file.path()), expected);
}

TEST(OutputSinkTest, RecordsTheFirstWriteErrorAndDropsTheRest) {
  // Every write to /dev/full fails with ENOSPC.
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  OutputSink sink(full);
  sink.append("x");
  // One byte stays buffered, so no write has been tried yet.
  EXPECT_EQ(sink.error(), 0);  // nothing written yet
  EXPECT_FALSE(sink.flush());
  EXPECT_EQ(sink.error(), ENOSPC);
  // The megabyte passes the flush size, so appended() flushes, and because an error is already
  // recorded that flush writes nothing and clears the buffer.
  sink.append(std::string(1 << 20, 'y'));
  EXPECT_TRUE(sink.buffer().empty());
  EXPECT_FALSE(sink.flush());
  std::fclose(full);
}

TEST(ErrorTextTest, GivesTheSystemsText) {
  EXPECT_EQ(error_text(ENOENT), "No such file or directory");
  EXPECT_EQ(error_text(ENOSPC), "No space left on device");
}

}  // namespace
}  // namespace sulvaro
