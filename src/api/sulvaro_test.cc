/*
 * Tests the library's public interface end to end: conversion with the built-in Unicode tables and
 * with a font specification file from the source tree's tables directory, the command line's error
 * messages, objects that were moved from, a page fed piece by piece, and ISCII decoding. The
 * expected strings pin exact bytes and words, so any change to output or message wording shows up
 * here.
 */
#include "sulvaro/sulvaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// SULVARO_SOURCE_DIR comes from the build; the tests read the repository's table files, so the
// source tree must be present when they run.
const std::string kTables = SULVARO_SOURCE_DIR "/tables/";

TEST(LibraryTest, ConvertsWithTheBuiltInTablesAndWithAFile) {
  sulvaro::Options html;
  html.html = true;
  // With html set, the output gains a META charset element and a FONT element naming the script's
  // face.
  sulvaro::Converter unicode = sulvaro::Converter::unicode(html);
  ASSERT_TRUE(unicode.ok());
  EXPECT_EQ(
      unicode.convert("<P>\xb3\xda\xcf</P>\n"),
      "<META CHARSET=\"utf-8\"><P><FONT FACE=\"Noto Sans Devanagari\">कार</FONT></P>\n");
  // A file converter with default options; here the FONT element closes after the newline rather
  // than inside the P element.
  sulvaro::Converter file(kTables + "bengali.fontspec");
  ASSERT_TRUE(file.ok()) << file.error();
  EXPECT_EQ(file.convert("\xb3\xda\n"), "<FONT FACE=\"Noto Sans Bengali\">কা\n</FONT>");
}

TEST(LibraryTest, ErrorsAreTheCommandLines) {
  sulvaro::Converter missing(kTables + "missing.fontspec");
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), kTables + "missing.fontspec: No such file or directory");
  // A failed converter returns an empty string rather than partial output.
  EXPECT_EQ(missing.convert("\xb3"), "");
  sulvaro::Options klingon;
  klingon.script = "klingon";
  // rfind from position 0 checks only that the error begins with this prefix.
  EXPECT_EQ(sulvaro::Converter::unicode(klingon).error().rfind(
                "sulvaro: unknown script 'klingon'", 0),
            0u);
  EXPECT_FALSE(sulvaro::Decoder("klingon").ok());
}

// The library takes and refuses options as the command line does, with
// its words: a charset that could end an attribute or open a tag is no
// charset, and plain text goes with neither --html nor --charset.
TEST(LibraryTest, RefusesWhatTheCommandLineRefuses) {
  // Each case is tried on both constructors, which share convert_options, so both must refuse with
  // the same words.
  struct Case {
    bool html, text;
    std::string charset, error;
  } cases[] = {
      {true, false, "x\"><script>alert(1)</script>",
       "sulvaro: option '--charset' needs a character set name, not "
       "'x\"><script>alert(1)</script>'"},
      {true, false, "utf 8",
       "sulvaro: option '--charset' needs a character set name, not 'utf 8'"},
      {false, false, "a'b",
       "sulvaro: option '--charset' needs a character set name, not 'a'b'"},
      {true, true, "", "sulvaro: options '--text' and '--html' cannot go together"},
      {false, true, "utf-8",
       "sulvaro: option '--charset' means nothing with '--text': plain text declares "
       "nothing"},
  };
  for (const Case& c : cases) {
    sulvaro::Options options;
    options.html = c.html;
    options.text = c.text;
    options.charset = c.charset;
    sulvaro::Converter unicode = sulvaro::Converter::unicode(options);
    sulvaro::Converter file(kTables + "devanagari.fontspec", options);
    for (sulvaro::Converter* converter : {&unicode, &file}) {
      EXPECT_FALSE(converter->ok()) << c.charset;
      EXPECT_EQ(converter->error(), c.error);
      EXPECT_EQ(converter->convert("<p>\xb3</p>"), "");
    }
  }
  sulvaro::Options fine;
  fine.html = true;
  fine.charset = "iso-8859-1";
  EXPECT_TRUE(sulvaro::Converter::unicode(fine).ok());
  // The lengths 3 and 43 keep the NUL inside both strings; without them each literal would end at
  // the NUL.
  EXPECT_EQ(sulvaro::Converter(std::string("a\0b", 3)).error(),
            std::string("sulvaro: a\0b: a path cannot hold a NUL byte", 43));
}

// A converter or decoder that was moved from is empty, and says so: no
// call on it crashes or converts.
TEST(LibraryTest, MovedFromObjectsSayTheyAreEmpty) {
  sulvaro::Converter converter = sulvaro::Converter::unicode();
  sulvaro::Converter moved = std::move(converter);
  EXPECT_TRUE(moved.ok());
  EXPECT_FALSE(converter.ok());  // NOLINT(bugprone-use-after-move): the point
  EXPECT_NE(converter.error().find("moved from"), std::string::npos);
  std::string out;
  converter.feed("\xb3", out);
  converter.finish(out);
  // Concatenated so one check covers convert, feed and finish on the empty object.
  EXPECT_EQ(converter.convert("\xb3") + out, "");
  // Move-assigning back gives the emptied object a working converter again.
  converter = std::move(moved);
  EXPECT_NE(converter.convert("\xb3").find("क"), std::string::npos);
  EXPECT_EQ(moved.convert("\xb3"), "");  // NOLINT(bugprone-use-after-move)

  sulvaro::Decoder decoder("bengali");
  sulvaro::Decoder other = std::move(decoder);
  EXPECT_FALSE(decoder.ok());  // NOLINT(bugprone-use-after-move)
  sulvaro::DecodeError error;
  EXPECT_FALSE(decoder.decode("\xb3", true, out, error));
  EXPECT_EQ(error.reason, decoder.error());
  EXPECT_EQ(error.end, 1u);
  // An empty decoder refuses every state.
  EXPECT_FALSE(decoder.set_state(0));
  EXPECT_TRUE(other.decode("\xb3", true, out, error));
  EXPECT_EQ(out, "ক");
}

TEST(LibraryTest, AFedPageIsTheWholePage) {
  sulvaro::Converter converter = sulvaro::Converter::unicode();
  const std::string page = "<P>\xb3\xda\xcf\r\n\xb3\xe8\xb3</P>\n";
  const std::string whole = converter.convert(page);
  // A second round checks that finish leaves the converter ready for another page, and that the
  // earlier convert left nothing behind.
  for (int round = 0; round < 2; ++round) {
    std::string out;
    // Feeding byte by byte splits the CR LF pair and each syllable's bytes across calls.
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
  // One decoder call yields both Bengali and Devanagari letters.
  EXPECT_TRUE(decoder.decode("\xb3\xda \xef\x42\xb3", true, text, error));
  EXPECT_EQ(text, "কা क");
  EXPECT_FALSE(decoder.decode("\xb3\xff", true, text, error));
  // start 1 points at the second byte, 0xFF; the B3 before it decoded.
  EXPECT_EQ(error.start, 1u);
  EXPECT_EQ(error.reason, "a byte that ISCII does not assign");
  const std::vector<std::string> names = sulvaro::charset_names();
  EXPECT_NE(std::find(names.begin(), names.end(), "windows-57002"), names.end());
}

}  // namespace
