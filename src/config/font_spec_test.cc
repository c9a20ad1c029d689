#include "config/font_spec.h"

#include <string>

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

using namespace std::string_literals;

TEST(ParseDelimitersTest, TakesTheFirstQuotedPart) {
  struct Case {
    const char* line;
    const char* delimiters;
  } cases[] = {
      {"", ":"},
      {"no quotes at all", ":"},
      {"\";\"", ";"},
      {"delimiter = \" \t\"", " \t"},
      {"delimiter = \" \\t\"", " \\t"},  // no escapes: backslash and t
      {"\"\"", ""},                      // two adjacent quotes: empty set
      {"x\"abc", "abc"},                 // a single quote: the rest of the line
      {"\"a\" and \"b\"", "a"},          // only the first quoted part counts
      {"\"0123456789abcdef\"", "0123456789abcdef"},  // no length limit
  };
  for (const Case& c : cases) EXPECT_EQ(parse_delimiters(c.line), c.delimiters) << c.line;
}

// The members of a punctuation set, in byte order.
std::string members(const Punctuation& punctuation) {
  std::string out;
  for (int c = 0; c < 256; ++c)
    if (punctuation.test(c)) out.push_back(static_cast<char>(c));
  return out;
}

TEST(ParsePunctuationTest, TakesTheBytesAfterTheFirstEqualsSign) {
  struct Case {
    const char* line;
    const char* members;
  } cases[] = {
      {"", ""},
      {"punctuation , . ;", ""},  // no equals sign
      {"punc = , .", ",."},       // blanks are skipped
      {"=   ", ""},
      {"a=b=c", "=bc"},  // a second equals sign is a member
      {"=\t,", "\t,"},   // tabs are members
      {"=,\xff.", ","},  // 0xFF ends the list
      {"=<>!", "!<>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(members(parse_punctuation(c.line)), c.members) << c.line;
}

TEST(ReadFontSpecTest, ReadsFiveLinesAsTheyStand) {
  TextReader reader("Indian Face \r\nRoman\r\nt.table\r\n\"\"\r\n= , . \r\nignored\r\n");
  FontSpec spec = read_font_spec(reader);
  EXPECT_EQ(spec.indian_face, "Indian Face ");
  EXPECT_EQ(spec.roman_face, "Roman");
  EXPECT_EQ(spec.table_path, "t.table");
  EXPECT_EQ(spec.delimiter_line, "\"\"");
  EXPECT_EQ(spec.punctuation_line, "= , . ");
}

TEST(ReadFontSpecTest, MissingLinesAreEmptyAndNulEndsALine) {
  const std::string data = "A\0x\nB"s;
  TextReader reader(data);
  FontSpec spec = read_font_spec(reader);
  EXPECT_EQ(spec.indian_face, "A");
  EXPECT_EQ(spec.roman_face, "B");
  EXPECT_EQ(spec.table_path, "");
  EXPECT_EQ(spec.punctuation_line, "");
}

}  // namespace
}  // namespace sulvaro
