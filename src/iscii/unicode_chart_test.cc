/*
 * Tests UnicodeChart's conversions between Unicode text and ISCII bytes in several scripts, then
 * the UTF-8 decoder, encoder and piecewise reader. Literals are written as UTF-8 and decoded by
 * text() before they are converted.
 */
#include "iscii/unicode_chart.h"

#include <string>

#include "gtest/gtest.h"
#include "iscii/utf8.h"

namespace sulvaro {
namespace {

std::u32string text(const char* utf8) {
  std::u32string chars;
  size_t bad;
  // This is EXPECT rather than ASSERT because gtest's ASSERT macros work only in functions
  // returning void; a bad literal fails the test, but the function still returns.
  EXPECT_TRUE(decode_utf8(utf8, chars, bad)) << utf8;
  return chars;
}

// YYA comes out as CE, not YA plus nukta, because bytes_of tries single bytes before nukta pairs.
// Gurmukhi bindi is the anusvara byte A2, like tippi. Tamil OM is A1 E9 because Tamil's nukta
// signs hold only the candrabindu.
TEST(UnicodeChartTest, ToIscii) {
  struct Case {
    const char* script;
    const char* unicode;
    std::string iscii;
  } cases[] = {
      {"devanagari", "क्ष", "\xb3\xe8\xd6"},
      {"devanagari", "\u0958", "\xb3\xe9"},            // QA, precomposed
      {"devanagari", "\u0915\u093c", "\xb3\xe9"},      // and decomposed
      {"devanagari", "\u095f", "\xce"},                // YYA has its own byte
      {"devanagari", "र्\u200dह", "\xcf\xe8\xe9\xd8"},  // soft halant
      {"devanagari", "क्\u200c", "\xb3\xe8\xe8"},       // explicit halant
      {"devanagari", "ॐ॥", "\xa1\xe9\xea\xea"},
      {"gurmukhi", "ਇੱਕ", "\xa6\xb3\xe8\xb3"},       // ADDAK doubles
      {"gurmukhi", "ਪੰਜ", "\xc8\xa2\xba"},           // bindi
      {"gurmukhi", "ਮੁੰਡਾ", "\xcc\xdd\xa2\xbf\xda"},  // tippi
      {"tamil", "ௐ", "\xa1\xe9"},
  };
  for (const Case& c : cases) {
    std::string iscii;
    size_t bad;
    ASSERT_TRUE(
        UnicodeChart(*find_script(c.script)).to_iscii(text(c.unicode), iscii, bad))
        << c.unicode;
    EXPECT_EQ(iscii, c.iscii) << c.unicode;
  }
}

TEST(UnicodeChartTest, ToIsciiFindsWhatHasNone) {
  std::string iscii;
  // Starts at 99 so that only a value written by to_iscii can match.
  size_t bad = 99;
  // Bengali NGA in a Devanagari key; KHA in Tamil.
  EXPECT_FALSE(UnicodeChart(*find_script("devanagari")).to_iscii(text("कঙ"), iscii, bad));
  // KA converts, then Bengali NGA fails at index 1; Tamil KHA fails at 0 because B4 is among
  // Tamil's absent bytes.
  EXPECT_EQ(bad, 1u);
  EXPECT_FALSE(UnicodeChart(*find_script("tamil")).to_iscii(text("\u0b96"), iscii, bad));
  EXPECT_EQ(bad, 0u);
}

TEST(UnicodeChartTest, ToUnicodeReadsBack) {
  const UnicodeChart devanagari(*find_script("devanagari"));
  for (std::string iscii : {"\xb3\xe8\xd6", "\xb3\xe9\xe8\xcd\xda", "\xcf\xe8\xe9\xd8",
                            "\xa6\xe9", "\xea\xe9", "\xf1\xfa"}) {
    std::u32string chars;
    std::string back;
    size_t bad;
    ASSERT_TRUE(devanagari.to_unicode(iscii, chars));
    ASSERT_TRUE(devanagari.to_iscii(chars, back, bad));
    EXPECT_EQ(back, iscii);
  }
  std::u32string chars;
  EXPECT_FALSE(devanagari.to_unicode("\xeb", chars));  // unassigned
  // Malayalam lists the nukta byte E9 as absent, so that byte has no letter.
  EXPECT_FALSE(UnicodeChart(*find_script("malayalam")).to_unicode("\xe9", chars));
}

TEST(Utf8Test, DecodesAndFindsWhatIsNot) {
  struct Case {
    std::string bytes;
    bool valid;
    size_t bad;
  } cases[] = {
      {"a\xc3\xa9\xe0\xa4\x95\xf0\x9f\x98\x80", true, 0},
      {"ab\x80", false, 2},        // a continuation byte alone
      {"\xc0\xaf", false, 0},      // overlong
      {"\xed\xa0\x80", false, 0},  // a surrogate
      {"\xe0\xa4", false, 0},      // cut short
      {"\xf5\x80\x80\x80", false, 0},
  };
  // The valid case holds one-, two-, three- and four-byte characters, so re-encoding it with
  // append_utf8 checks each branch; invalid cases report the offset where the bad sequence starts.
  for (const Case& c : cases) {
    std::u32string chars;
    size_t bad = 99;
    EXPECT_EQ(decode_utf8(c.bytes, chars, bad), c.valid) << c.bytes;
    if (!c.valid) {
      EXPECT_EQ(bad, c.bad) << c.bytes;
    } else {
      std::string back;
      for (char32_t ch : chars) append_utf8(back, ch);
      EXPECT_EQ(back, c.bytes);
    }
  }
}

// A reader of text in pieces: whole characters, sequences that the end
// of the text cuts, and bytes that are no UTF-8 as their maximal subparts.
TEST(Utf8Test, ReadsOneCharacterAtATime) {
  const struct Case {
    std::string_view bytes;
    Utf8Char expected;
  } cases[] = {
      {"a", {U'a', 1, Utf8Char::kWhole}},
      {"\xe0\xa4\x95x", {U'\u0915', 3, Utf8Char::kWhole}},
      {"\xf0\x9f\x98\x80", {U'\U0001F600', 4, Utf8Char::kWhole}},
      {"\xe0\xa4", {0, 2, Utf8Char::kCutShort}},
      {"\xf0", {0, 1, Utf8Char::kCutShort}},
      {"\xe0\xa4x", {0, 2, Utf8Char::kNotUtf8}},
      {"\xe0\x80\x80", {0, 1, Utf8Char::kNotUtf8}},      // overlong: E0 takes A0 up
      {"\xed\xa0\x80", {0, 1, Utf8Char::kNotUtf8}},      // a surrogate
      {"\xf4\x90\x80\x80", {0, 1, Utf8Char::kNotUtf8}},  // past U+10FFFF
      {"\x80", {0, 1, Utf8Char::kNotUtf8}},
      {"\xc0\xaf", {0, 1, Utf8Char::kNotUtf8}},
  };
  for (const Case& c : cases) {
    const Utf8Char read = read_utf8(c.bytes, 0);
    EXPECT_EQ(read.kind, c.expected.kind) << c.bytes;
    EXPECT_EQ(read.length, c.expected.length) << c.bytes;
    if (read.kind == Utf8Char::kWhole) { EXPECT_EQ(read.c, c.expected.c) << c.bytes; }
  }
}

}  // namespace
}  // namespace sulvaro
