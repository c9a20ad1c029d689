/*
 * Checks split_table_line against strtok-style cases and read_glyph_table against text read from
 * memory: records in file order, other lines skipped, the index built, and an empty input giving
 * an empty table.
 */
#include "config/table_file.h"

#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

TEST(SplitTableLineTest, SplitsAsStrtokDoes) {
  struct Case {
    const char* line;
    const char* delimiters;
    bool split;
    const char* key;
    const char* glyphs;
  } cases[] = {
      {"\xb3:ka", ":", true, "\xb3", "ka"},
      {"::\xb3::ka::", ":", true, "\xb3", "ka"},
      {"\xb3:ka:third", ":", true, "\xb3", "ka"},
      {"  \xb3 \t\t ka \tthird", " \t", true, "\xb3", "ka"},
      {"\xb3\tka", " \t", true, "\xb3", "ka"},
      {"   ", ":", false, "", ""},  // blanks are a key, but no second field
      {":::", ":", false, "", ""},
      {"\xb3", ":", false, "", ""},
      {"\xb3:", ":", false, "", ""},
      {"\xb3:ka", "", false, "", ""},  // an empty set never splits
      {"a:b;c", ":;", true, "a", "b"},
      {"", ":", false, "", ""},
  };
  for (const Case& c : cases) {
    std::string_view key, glyphs;
    ASSERT_EQ(split_table_line(c.line, c.delimiters, key, glyphs), c.split) << c.line;
    if (c.split) {
      EXPECT_EQ(key, c.key) << c.line;
      EXPECT_EQ(glyphs, c.glyphs) << c.line;
    }
  }
}

// Flattens the table to key and glyph pairs in record order for one comparison.
std::vector<std::pair<std::string, std::string>> records(const GlyphTable& table) {
  std::vector<std::pair<std::string, std::string>> out;
  for (size_t i = 0; i < table.size(); ++i)
    out.emplace_back(table.key(i), table.glyphs(i));
  return out;
}

TEST(ReadGlyphTableTest, LoadsRecordsInFileOrderAndSkipsOtherLines) {
  // Only "b:2", "a:1:x" and "c:3" become records; the CR, the empty lines, ":::" and "lonely"
  // leave nothing.
  TextReader reader("b:2\r\n\r\na:1:x\n\n:::\nlonely\nc:3");
  GlyphTable table;
  read_glyph_table(reader, ":", table);
  std::vector<std::pair<std::string, std::string>> expected = {
      {"b", "2"}, {"a", "1"}, {"c", "3"}};
  EXPECT_EQ(records(table), expected);
  // The index is built: an unsorted table finds what the search finds.
  EXPECT_EQ(table.find("c"), 2u);
  // With the index, find and search must agree on the same record.
  EXPECT_EQ(table.find("b"), table.search("b"));
}

TEST(ReadGlyphTableTest, EmptyDataLoadsNothing) {
  TextReader reader("");
  GlyphTable table;
  read_glyph_table(reader, ":", table);
  EXPECT_EQ(table.size(), 0u);
  // find on an empty table reports kNotFound rather than an index.
  EXPECT_EQ(table.find("a"), GlyphTable::kNotFound);
}

}  // namespace
}  // namespace sulvaro
