#include "render/line_plain_run_memo.h"

#include <iterator>
#include <memory>
#include <string>

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

// Runs of both halves of a key, and runs that differ only in length or
// in their last byte: those kept are held, the others are not.
TEST(PlainRunMemoTest, HoldsWhatWasKeptAndNothingElse) {
  const std::string runs[] = {"<",
                              "<P>",
                              "<P>\n",
                              "</P>\n",
                              "<TR><TD>",
                              "<TR><TD>\n",
                              "<TABLE BORDER=1>",
                              "<TABLE BORDER=2>",
                              "<TABLE BORDER=1",
                              "abcdefgh",
                              "abcdefghi"};
  const auto memo = std::make_unique<PlainRunMemo>();
  for (const std::string& run : runs) EXPECT_FALSE(memo->holds(run)) << run;
  for (size_t i = 0; i < std::size(runs); i += 2) memo->keep(runs[i]);
  for (size_t i = 0; i < std::size(runs); ++i)
    EXPECT_EQ(memo->holds(runs[i]), i % 2 == 0) << runs[i];
  memo->keep("");
  EXPECT_FALSE(memo->holds(""));
}

TEST(PlainRunMemoTest, LongerRunsAreNotKept) {
  const auto memo = std::make_unique<PlainRunMemo>();
  const std::string run(PlainRunMemo::kLongestRun + 1, 'x');
  memo->keep(run);
  EXPECT_FALSE(memo->holds(run));
  EXPECT_FALSE(memo->holds(run.substr(0, PlainRunMemo::kLongestRun)));
}

}  // namespace
}  // namespace sulvaro
