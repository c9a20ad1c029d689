/*
 * Tests load_config with temporary files and parse_config with bytes in memory: faces,
 * punctuation, table records, byte-exact comparison of faces, and the error each unusable file
 * gives.
 */
#include "config/config.h"

#include <string>

#include "gtest/gtest.h"
#include "temp_file.h"

namespace sulvaro {
namespace {

using testing::TempFile;

TEST(LoadConfigTest, LoadsTheFontsAndTheTable) {
  TempFile table("\xb3:ka\r\n\xb4:kha\r\n");
  // Line one keeps its trailing blank, and "= , . " on the fifth line yields only the comma and
  // the period, since blanks are skipped.
  TempFile spec("Indian Face \r\nRoman\r\n" + table.path() + "\r\n\r\n= , . \r\n");
  Config config;
  EXPECT_EQ(load_config(spec.path(), config), std::nullopt);
  EXPECT_EQ(config.indian_face, "Indian Face ");
  EXPECT_EQ(config.roman_face, "Roman");
  EXPECT_FALSE(config.same_font());
  EXPECT_TRUE(config.punctuation.test(',') && config.punctuation.test('.'));
  EXPECT_EQ(config.punctuation.count(), 2u);
  ASSERT_EQ(config.table.size(), 2u);
  EXPECT_EQ(config.table.glyphs(config.table.find("\xb4")), "kha");
}

TEST(LoadConfigTest, FacesAreComparedByteForByte) {
  TempFile table("");
  // Faces that differ only in letter case count as two fonts.
  TempFile differing_case("Font\nfont\n" + table.path() + "\n");
  TempFile equal("Font\nFont\n" + table.path() + "\n");
  Config two, same;
  EXPECT_EQ(load_config(differing_case.path(), two), std::nullopt);
  EXPECT_EQ(load_config(equal.path(), same), std::nullopt);
  EXPECT_FALSE(two.same_font());
  EXPECT_TRUE(same.same_font());
}

TEST(LoadConfigTest, ReturnsTheFileThatCannotBeUsed) {
  TempFile two_lines("A\nB\n");
  TempFile no_table("A\nB\nno/such.table\n");
  using Kind = LoadError::Kind;
  // The cases are a missing spec, a directory, a spec of two lines whose table path reads as
  // empty, and a missing relative table.
  struct Case {
    std::string path, message;
    Kind kind;
  } cases[] = {
      {"no/such/file", "no/such/file: No such file or directory", Kind::kSystem},
      {"/", "/: Is a directory", Kind::kSystem},
      {two_lines.path(), two_lines.path() + ":3: the table file's path is empty",
       Kind::kEmptyTablePath},
      {no_table.path(), "no/such.table: No such file or directory", Kind::kSystem},
  };
  for (const Case& c : cases) {
    Config config;
    std::optional<LoadError> error = load_config(c.path, config);
    ASSERT_TRUE(error.has_value()) << c.path;
    EXPECT_EQ(error->message(), c.message);
    EXPECT_EQ(error->kind, c.kind) << c.path;
  }
}

TEST(ParseConfigTest, ReadsBothFilesFromMemory) {
  // The third line's table path is ignored, the quoted TAB on line four is the delimiter, and
  // repeated TABs around a key still give "ka".
  Config config = parse_config("F\r\nF\r\nignored.table\r\n\"\t\"\r\n=,",
                               "\t\xb3\t\tka\r\n\xb4\tkha\x1a\xb5\tga\n");
  EXPECT_TRUE(config.same_font());
  EXPECT_TRUE(config.punctuation.test(','));
  ASSERT_EQ(config.table.size(), 2u);  // 0x1A ends the table
  EXPECT_EQ(config.table.glyphs(config.table.find("\xb3")), "ka");
}

}  // namespace
}  // namespace sulvaro
