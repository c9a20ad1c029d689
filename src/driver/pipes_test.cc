/*
 * Checks that widen_pipe() on a new pipe's write end leaves that pipe with at least a megabyte,
 * read through the read end. Skips where F_GETPIPE_SZ is undefined.
 */
#include "driver/pipes.h"

#include <fcntl.h>
#include <unistd.h>

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

TEST(WidenPipeTest, GivesAPipeAMegabyte) {
#ifdef F_GETPIPE_SZ
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  widen_pipe(ends[1]);
  EXPECT_GE(fcntl(ends[0], F_GETPIPE_SZ), 1024 * 1024);
  close(ends[0]);
  close(ends[1]);
#else
  GTEST_SKIP() << "pipes cannot be widened here";
#endif
}

}  // namespace
}  // namespace sulvaro
