/*
 * Checks the glyph escapes against the tokenizer cases they guard. Each case writes `before` and
 * then `glyphs` into one buffer, passes could_join(before, false) as first_joins, and compares the
 * result, so a case with an empty `before` is taken to follow unknown bytes.
 */
#include "render/glyph_escape.h"

#include <string>

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

// In text '<', '&' and CR become references while quotes and '>' stay; a first ASCII byte becomes
// a numeric reference only when a '<', "</" or '&' with letters, digits or '#' ends `before`, so
// "p" after "<P>a <" gives "&#112;" but after "<P>x&y;" it stays.
TEST(GlyphEscapeTest, EscapesWhatTheTokenizerWouldReadAsMarkup) {
  struct Case {
    std::string before, glyphs;
    GlyphPlace place;
    std::string out;
  } cases[] = {
      {"<P>", "<b", GlyphPlace::kText, "<P>&lt;b"},
      {"<P>", "a&b\r", GlyphPlace::kText, "<P>a&amp;b&#13;"},
      {"<P>", "\"'>", GlyphPlace::kText, "<P>\"'>"},
      // A '<' or "&am" in front would take a letter or ';' of the glyphs.
      {"<P>a <", "p x", GlyphPlace::kText, "<P>a <&#112; x"},
      {"<P>&am", "p;", GlyphPlace::kText, "<P>&am&#112;;"},
      {"<P>&", "#65", GlyphPlace::kText, "<P>&&#35;65"},
      {"<P>a <", "\xb3", GlyphPlace::kText, "<P>a <\xb3"},
      {"<P>x&y;", "p", GlyphPlace::kText, "<P>x&y;p"},
      {"<TITLE></titl", "e>", GlyphPlace::kText, "<TITLE></titl&#101;>"},
      {"", "p", GlyphPlace::kText, "&#112;"},  // (what came before is unknown)
      {"title=\"", "a\"b'&", GlyphPlace::kDoubleQuoted, "title=\"a&quot;b'&amp;"},
      {"title='", "a\"b'", GlyphPlace::kSingleQuoted, "title='a\"b&#39;"},
      {"title='<", "p", GlyphPlace::kSingleQuoted, "title='<&#112;"},
  };
  for (const Case& c : cases) {
    ByteBuffer out;
    out += c.before;
    out += c.glyphs;
    std::string scratch;
    // mark is before.size(), so only the glyph bytes are rewritten and the bytes in front stay as
    // written.
    escape_glyphs(out, c.before.size(), c.place, could_join(c.before, false), scratch);
    EXPECT_EQ(out.view(), c.out) << c.before << " + " << c.glyphs;
  }
  ByteBuffer value;
  value += "p";
  std::string scratch;
  // could_join("", true) says nothing lies before the buffer, so the first 'p' stays, unlike the
  // table's empty-before case, which gives "&#112;".
  escape_glyphs(value, 0, GlyphPlace::kDoubleQuoted, could_join("", true), scratch);
  EXPECT_EQ(value.view(), "p") << "nothing came before the start of a value";
}

// Without references, a case changes when the glyphs hold a byte that closes the place
// ("a</style>", "]>", "->") or start with an ASCII byte that carries on bytes in front ("le>"
// after "</sty"); a non-ASCII first byte, or a kCData or kComment place, does not carry on.
TEST(GlyphEscapeTest, SaysWhereGlyphsWouldEndWhatTheyStandIn) {
  struct Case {
    std::string before, glyphs;
    GlyphPlace place;
    bool changes;
  } cases[] = {
      {"<STYLE>", "a</style>", GlyphPlace::kRawText, true},
      {"<STYLE>", "a-->b", GlyphPlace::kRawText, false},
      {"<STYLE></sty", "le>", GlyphPlace::kRawText, true},
      {"<STYLE></sty", "\xb3le>", GlyphPlace::kRawText, false},
      {"<STYLE>a ", "b c", GlyphPlace::kRawText, false},
      {"<SCRIPT>s=\"", "--", GlyphPlace::kScript, true},
      {"<SCRIPT><!--<scr", "ipt", GlyphPlace::kScript, true},
      {"<SCRIPT>s=\"", "ka", GlyphPlace::kScript, false},
      {"<svg><![CDATA[a]", "]>", GlyphPlace::kCData, true},
      {"<svg><![CDATA[<", "p", GlyphPlace::kCData, false},
      {"<!-- ", "k", GlyphPlace::kComment, false},
      {"<!-- -", "->", GlyphPlace::kComment, true},
      {"<?x ", "a", GlyphPlace::kBogus, false},
      {"</", "p", GlyphPlace::kBogus, true},
      {"<!", "--", GlyphPlace::kBogus, true},
      {"<?x ", "a>", GlyphPlace::kBogus, true},
      {"<!DOCTYPE ", "k", GlyphPlace::kMarkup, true},
      {"<!-- ", "\xe0\xa4\x95", GlyphPlace::kMarkup, false},
      {"<PLAINTEXT>", "</plaintext>", GlyphPlace::kPlainText, false},
  };
  // kMarkup turns on ASCII alone: "k" changes a doctype, while glyphs with only non-ASCII bytes do
  // not.
  for (const Case& c : cases)
    EXPECT_EQ(glyphs_change(c.glyphs, c.place, could_join(c.before, false)), c.changes)
        << c.before << " + " << c.glyphs;
}

}  // namespace
}  // namespace sulvaro
