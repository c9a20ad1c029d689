/*
 * Tests read_config_line on LF removal, empty reads at the end of the data, cutting at NUL, and
 * the length limit.
 */
#include "config/config_line.h"

#include <string>

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

using namespace std::string_literals;

TEST(ReadConfigLineTest, ReadsLinesWithoutTheirLf) {
  TextReader reader("one\r\ntwo\n\nlast");
  std::string line;
  // The CR before each LF does not reach the line, and reads past "last" keep giving empty lines.
  const char* expected[] = {"one", "two", "", "last", "", ""};
  for (const char* e : expected) {
    read_config_line(reader, line);
    EXPECT_EQ(line, e);
  }
  EXPECT_TRUE(reader.eof());
}

TEST(ReadConfigLineTest, LastLineEndingInLfLeavesOneEmptyReadBeforeEof) {
  TextReader reader("a\n");
  std::string line;
  read_config_line(reader, line);
  EXPECT_EQ(line, "a");
  // After "a\n" the reader is not yet at its end; only the following empty read reaches it.
  EXPECT_FALSE(reader.eof());
  read_config_line(reader, line);
  EXPECT_EQ(line, "");
  EXPECT_TRUE(reader.eof());
}

TEST(ReadConfigLineTest, TextEndsAtNulAndKeepsByteFF) {
  std::string data = "ab\0cd\nx\xffy\n"s;
  TextReader reader(data);
  std::string line;
  EXPECT_EQ(read_config_line(reader, line), ConfigLine::kCutAtNul);
  EXPECT_EQ(line, "ab");
  // Byte 0xFF passes through unchanged, because only NUL ends the text.
  EXPECT_EQ(read_config_line(reader, line), ConfigLine::kWhole);
  EXPECT_EQ(line, "x\xffy");
}

// A line longer than the limit is no configuration line: the reading
// stops there, holding no more than the limit, whatever follows.
TEST(ReadConfigLineTest, ALineLongerThanTheLimitIsSaid) {
  struct Case {
    std::string data;
    ConfigLine read;
  } cases[] = {
      {std::string(kConfigLineLimit, 'x') + "\n", ConfigLine::kWhole},
      {std::string(kConfigLineLimit, 'x'), ConfigLine::kWhole},
      {std::string(kConfigLineLimit + 1, 'x'), ConfigLine::kTooLong},
      {std::string(kConfigLineLimit + 1, '\0') + "\n", ConfigLine::kTooLong},
  };
  for (const Case& c : cases) {
    TextReader reader(c.data);
    std::string line;
    // A NUL-filled overlong line is still kTooLong, because the length test comes before the NUL
    // cut.
    EXPECT_EQ(read_config_line(reader, line), c.read) << c.data.size();
    // The reader hands over at most limit plus one bytes, so the rest of an endless line is never
    // held.
    EXPECT_LE(line.size(), kConfigLineLimit + 1);
  }
}

}  // namespace
}  // namespace sulvaro
