#include "sulvaro/sulvaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string kTables = SULVARO_SOURCE_DIR "/tables/";

TEST(LibraryTest, ConvertsWithTheBuiltInTablesAndWithAFile) {
  sulvaro::Options html;
  html.html = true;
  sulvaro::Converter unicode = sulvaro::Converter::unicode(html);
  ASSERT_TRUE(unicode.ok());
  EXPECT_EQ(
      unicode.convert("<P>\xb3\xda\xcf</P>\n"),
      "<META CHARSET=\"utf-8\"><P><FONT FACE=\"Noto Sans Devanagari\">कार</FONT></P>\n");
  sulvaro::Converter file(kTables + "bengali.fontspec");
  ASSERT_TRUE(file.ok()) << file.error();
  EXPECT_EQ(file.convert("\xb3\xda\n"), "<FONT FACE=\"Noto Sans Bengali\">কা\n</FONT>");
}

TEST(LibraryTest, ErrorsAreTheCommandLines) {
  sulvaro::Converter missing(kTables + "missing.fontspec");
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), kTables + "missing.fontspec: No such file or directory");
  EXPECT_EQ(missing.convert("\xb3"), "");
  sulvaro::Options klingon;
  klingon.script = "klingon";
  EXPECT_EQ(sulvaro::Converter::unicode(klingon).error().rfind(
                "sulvaro: unknown script 'klingon'", 0),
            0u);
  EXPECT_FALSE(sulvaro::Decoder("klingon").ok());
}

TEST(LibraryTest, AFedPageIsTheWholePage) {
  sulvaro::Converter converter = sulvaro::Converter::unicode();
  const std::string page = "<P>\xb3\xda\xcf\r\n\xb3\xe8\xb3</P>\n";
  const std::string whole = converter.convert(page);
  for (int round = 0; round < 2; ++round) {
    std::string out;
    for (char c : page) converter.feed(std::string(1, c), out);
    converter.finish(out);
    EXPECT_EQ(out, whole);
  }
}

TEST(LibraryTest, DecodesIsciiText) {
  sulvaro::Decoder decoder("x-iscii-be");
  ASSERT_TRUE(decoder.ok());
  std::string text;
  sulvaro::DecodeError error;
  EXPECT_TRUE(decoder.decode("\xb3\xda \xef\x42\xb3", true, text, error));
  EXPECT_EQ(text, "কা क");
  EXPECT_FALSE(decoder.decode("\xb3\xff", true, text, error));
  EXPECT_EQ(error.start, 1u);
  EXPECT_EQ(error.reason, "a byte that ISCII does not assign");
  const std::vector<std::string> names = sulvaro::charset_names();
  EXPECT_NE(std::find(names.begin(), names.end(), "windows-57002"), names.end());
}

}  // namespace
