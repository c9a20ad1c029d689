#include "config/font_spec.h"

#include <string>

#include "gtest/gtest.h"
#include "temp_file.h"

namespace sulvaro {
namespace {

using testing::TempFile;

TEST(GetDlmtTest, TakesTheFirstQuotedPart) {
  struct Case {
    const char* line;
    const char* dlmt;
  } cases[] = {
      {"", ":"},
      {"no quotes at all", ":"},
      {"\";\"", ";"},
      {"delimiter = \" \t\"", " \t"},
      {"\"\"", ""},                  // two adjacent quotes: empty set
      {"x\"abc", "abc"},             // a single quote: the rest of the line
      {"\"a\" and \"b\"", "a"},      // only the first quoted part counts
      {"\"0123456789abcdef\"", "0123456789abcdef"},  // no length limit
  };
  for (const Case& c : cases) EXPECT_EQ(get_dlmt(c.line), c.dlmt) << c.line;
}

// The members of a punctuation list, in byte order.
std::string members(const PuncList& punc_lst) {
  std::string out;
  for (int c = 0; c < 256; ++c)
    if (punc_lst.test(c)) out.push_back(static_cast<char>(c));
  return out;
}

TEST(GetPuncLstTest, TakesTheBytesAfterTheFirstEqualsSign) {
  struct Case {
    const char* line;
    const char* members;
  } cases[] = {
      {"", ""},
      {"punctuation , . ;", ""},        // no equals sign
      {"punc = , .", ",."},             // blanks are skipped
      {"=   ", ""},
      {"a=b=c", "=bc"},                 // a second equals sign is a member
      {"=\t,", "\t,"},                  // tabs are members
      {"=,\xff.", ","},                 // 0xFF ends the list
      {"=<>!", "!<>"},
  };
  for (const Case& c : cases) {
    PuncList punc_lst;
    punc_lst.set('x');  // replaced, not added to
    get_punc_lst(punc_lst, c.line);
    EXPECT_EQ(members(punc_lst), c.members) << c.line;
  }
}

TEST(GetFntSpecTest, ReadsTheFiveLines) {
  TempFile table("\xb3:ka\n\xb4:kha\n");
  TempFile spec("Indian Face \r\nRoman\r\n" + table.path() +
                "\r\n\"\"\r\n= , . \r\nignored\r\n");
  Config config;
  ::testing::internal::CaptureStderr();
  int count = get_fnt_spec(spec.path(), config);
  std::string err = ::testing::internal::GetCapturedStderr();
  // The empty delimiter set splits no line.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(config.indian_fnt_nm, "Indian Face ");
  EXPECT_EQ(config.roman_fnt_nm, "Roman");
  EXPECT_EQ(members(config.punc_lst), ",.");
  EXPECT_FALSE(config.same_font());
}

TEST(GetFntSpecTest, DefaultsAndCrLfLines) {
  TempFile table("\xb3:ka\r\n\xb4:kha\r\n");
  TempFile spec("F\r\nF\r\n" + table.path() + "\r\n");
  Config config;
  EXPECT_EQ(get_fnt_spec(spec.path(), config), 2);
  EXPECT_TRUE(config.same_font());
  EXPECT_EQ(config.table.entries()[1].key, "\xb4");
  EXPECT_EQ(config.table.entries()[1].glyphs, "kha");
  EXPECT_EQ(members(config.punc_lst), "");
}

TEST(GetFntSpecTest, NamesDifferingInCaseMeanTwoFonts) {
  TempFile table("");
  TempFile spec("Font\nfont\n" + table.path() + "\n");
  Config config;
  EXPECT_EQ(get_fnt_spec(spec.path(), config), 0);
  EXPECT_FALSE(config.same_font());
}

TEST(GetFntSpecTest, TwoLineFileReportsTheEmptyTablePath) {
  TempFile spec("A\nB\n");
  Config config;
  ::testing::internal::CaptureStderr();
  int count = get_fnt_spec(spec.path(), config);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(count, -1);
  EXPECT_EQ(err, ": No such file or directory\n");
  EXPECT_EQ(config.indian_fnt_nm, "A");
}

TEST(GetFntSpecTest, ReportsASpecificationFileThatCannotBeOpened) {
  Config config;
  ::testing::internal::CaptureStderr();
  int count = get_fnt_spec("no/such/file", config);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(count, -1);
  EXPECT_EQ(err, "no/such/file: No such file or directory\n");
}

}  // namespace
}  // namespace sulvaro
