/*
 * Tests the ASCII helpers: that bytes from 0x80 up fall in no class and keep their case,
 * case-insensitive comparison and search, blank trimming, and hex conversion both ways.
 */
#include "io/ascii.h"

#include "gtest/gtest.h"

namespace sulvaro::ascii {
namespace {

TEST(AsciiTest, ClassesLeaveHighBytesOut) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    const unsigned char c = static_cast<unsigned char>(b);
    EXPECT_FALSE(is_letter(c) || is_digit(c) || is_blank(c) || is_html_space(c)) << b;
    EXPECT_EQ(lower(static_cast<char>(c)), static_cast<char>(c)) << b;
  }
  EXPECT_TRUE(is_html_space('\f') && is_html_space('\r') && is_html_space('\n'));
  EXPECT_FALSE(is_blank('\f') || is_blank('\n') || is_html_space('\v'));
}

TEST(AsciiTest, LetterCase) {
  // The characters just outside A-Z and a-z ('@', '[', '`' and '{') check that only letters
  // change.
  EXPECT_EQ(lower("BoDy@[`{"), "body@[`{");
  EXPECT_TRUE(equal_ignoring_case("Content-Type", "content-TYPE"));
  EXPECT_FALSE(equal_ignoring_case("content-type ", "content-type"));
  // "text/html; " is 11 bytes, so the match starts at offset 11.
  EXPECT_EQ(find_ignoring_case("text/html; CharSet=x", "charset="), 11u);
  EXPECT_EQ(find_ignoring_case("chars", "charset="), std::string_view::npos);
}

TEST(AsciiTest, TrimBlanksOnly) {
  EXPECT_EQ(trim_blanks(" \tNoto Sans \t"), "Noto Sans");
  // LF is not a blank, so trim_blanks leaves it.
  EXPECT_EQ(trim_blanks("\nx\n"), "\nx\n");
  EXPECT_EQ(trim_blanks("  "), "");
}

TEST(AsciiTest, Hex) {
  EXPECT_EQ(hex_value('0'), 0);
  EXPECT_EQ(hex_value('f'), 15);
  EXPECT_EQ(hex_value('F'), 15);
  EXPECT_EQ(hex_value('g'), -1);
  EXPECT_EQ(hex_byte(0xB3), "B3");
  EXPECT_EQ(hex_byte(0x0A), "0A");
  EXPECT_EQ(hex(0x94D, 4), "094D");
  EXPECT_EQ(hex(0x1F600, 4), "1F600");  // more digits when needed
  // Zero still gives one digit, because the loop runs while fewer than min_digits have been
  // written.
  EXPECT_EQ(hex(0, 1), "0");
}

}  // namespace
}  // namespace sulvaro::ascii
