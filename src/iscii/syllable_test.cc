/*
 * Checks how append_syllable_glyphs turns ISCII syllable bytes into glyph text from a GlyphTable
 * built by make_table: a syllable found whole is kept whole, and otherwise a known pair or single
 * bytes come before the longest known tail. Each case pairs a table and a syllable with the glyphs
 * expected, and convert() wraps the call.
 */
#include "iscii/syllable.h"

#include <string>

#include "fixture_table.h"
#include "gtest/gtest.h"

namespace sulvaro {
namespace {

using testing::make_table;

std::string convert(std::string_view syllable, const GlyphTable& table) {
  ByteBuffer out;
  // A marker already sits in the buffer, so if the call cleared it instead of appending, substr(1)
  // would cut the first glyph and every case would fail.
  out += "<";  // the glyph text is appended
  append_syllable_glyphs(syllable, table, out);
  return out.str().substr(1);
}

TEST(SyllableGlyphsTest, FallbackCases) {
  // Consonants KA (B3), SA (D7), vowel signs AA (DA) and I (DB), anusvara
  // (A2), halant (E8).
  struct Case {
    const char* what;
    GlyphTable table;
    std::string syllable, glyphs;
  } cases[] = {
      {"a syllable in the table is not split",
       make_table({{"\xb3\xda", "(kA)"}, {"\xb3", "(k)"}, {"\xda", "(A)"}}), "\xb3\xda",
       "(kA)"},
      {"known pair, then the tail",
       make_table(
           {{"\xd7", "(s)"}, {"\xb3\xe8", "(k-)"}, {"\xb3", "(k)"}, {"\xe8", "(H)"}}),
       "\xb3\xe8\xd7", "(k-)(s)"},
      {"no pair: each byte alone, then the tail",
       make_table({{"\xd7", "(s)"}, {"\xb3", "(k)"}, {"\xe8", "(H)"}}), "\xb3\xe8\xd7",
       "(k)(H)(s)"},
      {"an unknown vowel sign in front of the tail is dropped",
       make_table({{"\xa2", "(M)"}, {"\xb3", "(k)"}}), "\xb3\xdb\xa2", "(k)(M)"},
      {"no known tail: nothing, even with its first byte known",
       make_table({{"\xb3", "(k)"}}), "\xb3\xda", ""},
      {"the longest known tail wins",
       make_table({{"\xda\xa2", "(AM)"}, {"\xa2", "(M)"}, {"\xb3", "(k)"}}),
       "\xb3\xda\xa2", "(k)(AM)"},
      {"a halant starting the tail also ends a pair",
       make_table({{"\xe8\xd7", "(-s)"}, {"\xb3\xe8", "(k-)"}}), "\xb3\xe8\xd7",
       "(k-)(-s)"},
      {"an empty table gives nothing", make_table({}), "\xb3", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(convert(c.syllable, c.table), c.glyphs) << c.what;
}

TEST(SyllableGlyphsTest, LongTailsAreLookedUpWhole) {
  // Eleven consonants joined by halants: a 21-byte syllable whose 13-byte
  // tail is in the table.
  std::string syllable = "\xb3";
  // One KA, then ten halant-KA pairs, makes 1 + 20 = 21 bytes. From offset 8 the 13-byte tail
  // starts again at a KA, which leaves four KA-halant pairs in front, hence four (k-).
  for (int i = 0; i < 10; ++i) syllable += "\xe8\xb3";
  std::string tail = syllable.substr(8);
  GlyphTable table =
      make_table({{tail, "(tail)"}, {"\xb3\xe8", "(k-)"}, {"\xb3", "(k)"}});
  EXPECT_EQ(convert(syllable, table), "(k-)(k-)(k-)(k-)(tail)");
}

}  // namespace
}  // namespace sulvaro
