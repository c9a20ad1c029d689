#include "iscii/syllable_cutter.h"

#include <string>

#include "fixture_table.h"
#include "gtest/gtest.h"

namespace sulvaro {
namespace {

// Every syllable the cuts below should produce has its own bracketed
// glyph string, so a wrong cut shows as different brackets (or as the
// fallback's pieces).  C = KA B3, S = AA DA / I DB, M = anusvara A2,
// N = nukta E9, H = halant E8, V = A A4.
const GlyphTable& cut_table() {
  static const GlyphTable table = testing::make_table({
      {"\xb3", "[k]"},
      {"\xb3\xda", "[kA]"},
      {"\xb3\xda\xa2", "[kAM]"},
      {"\xb3\xe8\xb3\xe8\xb3\xda", "[kkkA]"},
      {"\xb3\xe9\xda", "[qA]"},
      {"\xb3\xe8", "[k-]"},
      {"\xb3\xdb\xe9", "[kL]"},
      {"\xe9", "[N]"},
      {"\xe8", "[H]"},
      {"\xa4", "[a]"},
      {"\xa1\xe9", "[OM]"},
      {"\xa1\xa2", "[~M]"},
      {"\xa2", "[M]"},
      {"\xd9", "[INV]"},
      {"\xda\xa2", "[AM]"},
      {"\xea", "[.]"},
  });
  return table;
}

TEST(RunGlyphsTest, CutsRunsIntoSyllables) {
  struct Case {
    const char* what;
    std::string run, glyphs;
  } cases[] = {
      {"empty run", "", ""},
      {"C S M C", "\xb3\xda\xa2\xb3", "[kAM][k]"},
      {"C H C H C S", "\xb3\xe8\xb3\xe8\xb3\xda", "[kkkA]"},
      {"C N S", "\xb3\xe9\xda", "[qA]"},
      {"C S N, S without a nukta form", "\xb3\xda\xe9", "[kA][N]"},
      {"C S N, S with a nukta form", "\xb3\xdb\xe9", "[kL]"},
      {"V N, V without a nukta form", "\xa4\xe9", "[a][N]"},
      {"C H V C C", "\xb3\xe8\xa4\xb3\xb3", "[k-][a][k][k]"},
      {"candrabindu, nukta", "\xa1\xe9", "[OM]"},
      {"candrabindu, modifier", "\xa1\xa2", "[~M]"},
      {"candrabindu, nukta, modifier", "\xa1\xe9\xa2", "[OM][M]"},
      {"trailing C H", "\xb3\xda\xb3\xe8", "[kA][k-]"},
      {"C H M leaves no halant behind", "\xb3\xe8\xa2\xb3",
       "[k-][M][k]"},  // [C H M] is not in the table: tail M, pair C H
      {"INV between consonants", "\xb3\xd9\xb3", "[k][INV][k]"},
      {"leading vowel sign with modifier, halant, nukta", "\xda\xa2\xe8\xe9",
       "[AM][H][N]"},
      {"danda stands alone", "\xea\xea", "[.][.]"},
  };
  for (const Case& c : cases) {
    ByteBuffer out;
    out += "x";  // the glyph text is appended
    append_run_glyphs(c.run, cut_table(), out);
    EXPECT_EQ(out, "x" + c.glyphs) << c.what;
  }
}

// Halants may join consonants without end; a syllable is cut after
// kSyllableLimit bytes, whole or in pieces, and the rest goes on as new
// syllables, so that no input makes one that memory must hold whole.
TEST(SyllableCutterTest, ASyllableEndsAtTheLimit) {
  std::string conjunct = "\xb3";
  while (conjunct.size() < 3 * kSyllableLimit) conjunct += "\xe8\xb3";
  EXPECT_EQ(syllable_length(conjunct), kSyllableLimit);
  EXPECT_EQ(syllable_length(conjunct.substr(0, kSyllableLimit)), kSyllableLimit);
  EXPECT_EQ(syllable_length(conjunct.substr(0, kSyllableLimit - 1)), kSyllableLimit - 1);
  SyllableCutter cutter;
  size_t length = 0;
  for (size_t size = 1; length == 0 && size <= conjunct.size(); ++size)
    length = cutter.cut(std::string_view(conjunct).substr(0, size), false);
  EXPECT_EQ(length, kSyllableLimit);
}

TEST(RunGlyphsTest, GlyphTextHasNoLengthLimit) {
  GlyphTable table = testing::make_table({{"\xb3", std::string(500, 'g')}});
  ByteBuffer out;
  append_run_glyphs(std::string(100, '\xb3'), table, out);
  EXPECT_EQ(out, std::string(50000, 'g'));
}

}  // namespace
}  // namespace sulvaro

namespace sulvaro {
namespace {

TEST(SyllableCutterTest, WaitsForTheByteThatDecides) {
  struct Case {
    std::string bytes;
    size_t length;  // with more to come: 0 when undecided
  } cases[] = {
      {"\xb3\xda", 0},  // a modifier could follow the sign
      {"\xb3\xda\xb3", 2},
      {"\xa4", 0},  // a vowel could take a modifier
      {"\xa4\xb3", 1},
      {"\xb3\xe8", 0},  // a consonant could join
      {"\xe8", 1},      // a halant alone is a syllable at once
      {"\xb3\xe8\xb3\xa4", 3},
  };
  for (const Case& c : cases) {
    SyllableCutter cutter;
    EXPECT_EQ(cutter.cut(c.bytes, false), c.length) << ::testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace sulvaro

namespace sulvaro {
namespace {

// The extended rules cut a few pairs more; the classic cut is unchanged.
TEST(SyllableCutterTest, ExtendedRules) {
  struct Case {
    std::string run;
    size_t classic, extended;  // syllable_length() of each
  } cases[] = {
      {"\xf0\xb8\xb3", 1, 2},      // EXT and its byte
      {"\xf0", 1, 1},              // EXT at the end of a run
      {"\xb3\xe1\xe9", 2, 3},      // a vowel sign keeps its nukta
      {"\xe1\xe9", 1, 2},          // ... with no consonant before it
      {"\xb3\xdb\xe9", 3, 3},      // a sign with a nukta form, as before
      {"\xe8\xe8\xb3", 1, 2},      // a halant starting a syllable
      {"\xe8\xe9", 1, 2},          // ... takes a halant or a nukta
      {"\xe8\xb3", 1, 1},          // ... but nothing else
      {"\xb3\xe8\xe8\xe8", 4, 4},  // inside a consonant's, as before
      {"\xa4\xe9", 1, 1},          // a vowel without a nukta form
  };
  for (const Case& c : cases) {
    EXPECT_EQ(syllable_length(c.run), c.classic) << ::testing::PrintToString(c.run);
    EXPECT_EQ(syllable_length(c.run, true), c.extended)
        << ::testing::PrintToString(c.run);
  }
  // In pieces: the byte after EXT, or after a halant, decides.
  SyllableCutter cutter(true);
  EXPECT_EQ(cutter.cut("\xf0", false), 0u);
  EXPECT_EQ(cutter.cut("\xf0\xbf", false), 2u);
  EXPECT_EQ(cutter.cut("\xe8", false), 0u);
  EXPECT_EQ(cutter.cut("\xe8\xe9", false), 2u);
}

}  // namespace
}  // namespace sulvaro
