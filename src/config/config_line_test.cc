#include "config/config_line.h"

#include <string>

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

using namespace std::string_literals;

TEST(ReadConfigLineTest, ReadsLinesWithoutTheirLf) {
  TextReader reader("one\r\ntwo\n\nlast");
  std::string line;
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
  EXPECT_FALSE(reader.eof());
  read_config_line(reader, line);
  EXPECT_EQ(line, "");
  EXPECT_TRUE(reader.eof());
}

TEST(ReadConfigLineTest, TextEndsAtNulAndKeepsByteFF) {
  std::string data = "ab\0cd\nx\xffy\n"s;
  TextReader reader(data);
  std::string line;
  read_config_line(reader, line);
  EXPECT_EQ(line, "ab");
  read_config_line(reader, line);
  EXPECT_EQ(line, "x\xffy");
}

}  // namespace
}  // namespace sulvaro
