/*
 * Tests LineRenderer with a small fixture table and the Indian face F, choosing the Roman face and
 * the punctuation per case; a Roman face of "F" gives same-font mode. The cases cover FONT
 * elements spanning blanks, punctuation and line ends, closing in front of text runs, NUL bytes,
 * and the refusal of runs of 1000 bytes. A last test follows the page's scripts over two pages
 * through a ScriptSwitch.
 */
#include "render/line_renderer.h"

#include <string>
#include <vector>

#include "fixture_table.h"
#include "gtest/gtest.h"
#include "render/script_switch.h"

namespace sulvaro {
namespace {

using namespace std::string_literals;

// KA (B3) is k, TA (C2) is t, BA (CA) is b; the punctuation list holds
// the comma, and in some tests the angle bracket.
Config make_config(const char* roman, const char* punctuation = ",") {
  Config config;
  config.indian_face = "F";
  config.roman_face = roman;
  config.table = testing::make_table({{"\xb3", "k"}, {"\xc2", "t"}, {"\xca", "b"}});
  // Each byte of the string is set in the punctuation set, so "<" makes the angle bracket a single
  // byte copied alone.
  for (const char* p = punctuation; *p != '\0'; ++p) config.punctuation.set(*p);
  return config;
}

// The rendering of `lines`, then of the page's end.
std::string render(const Config& config, const std::vector<std::string>& lines) {
  ByteBuffer all;
  LineRenderer renderer(config);
  for (const std::string& line : lines) EXPECT_TRUE(renderer.feed(line, all));
  // The "|" marks where the page end's output begins, so what finish() writes can be told apart.
  all += "|";
  renderer.finish(all);
  return all.str();
}

// Traced: KA opens F and gives "k"; the blank, TA's "t", the comma and the blank are copied. Then
// "xy " is a text run, so "</FONT>" goes in front of it. BA opens F again, and the LF is a single
// byte. finish() then closes the element left open.
TEST(LineRendererTest, TwoFontLineLeavesItsFontOpenToThePageEnd) {
  EXPECT_EQ(render(make_config("R"), {"\xb3 \xc2, xy \xca\n"}),
            "<FONT FACE=\"F\">k t, </FONT>xy <FONT FACE=\"F\">b\n|</FONT>");
}

// A case that shares no state with the others, since each gets a fresh renderer; finish() is not
// called, so only the lines' output is compared.
TEST(LineRendererTest, Cases) {
  struct Case {
    const char* what;
    const char* roman;  // "F" for same-font mode
    const char* punctuation;
    std::vector<std::string> lines;
    std::string output;
  } cases[] = {
      {"an empty line", "R", ",", {"\n"}, "\n"},
      {"leading blanks and punctuation, then one text run",
       "R",
       ",",
       {" \t,x, <b> y\n"},
       " \t,x, <b> y\n"},
      {"an element spans blanks and line ends",
       "R",
       ",",
       {"\xb3\t\xc2\n", "\xca\n", "x\n"},
       "<FONT FACE=\"F\">k\tt\nb\n</FONT>x\n"},
      {"listed punctuation does not close the element",
       "R",
       ",",
       {"\xb3,\xc2.x\n"},
       "<FONT FACE=\"F\">k,t</FONT>.x\n"},
      {"same-font mode opens one element before any head or body",
       "F",
       ",",
       {"a \xb3 b \xc2\n", "\xca\n"},
       "a <FONT FACE=\"F\">k b t\nb\n"},
      {"same-font mode: after the body start, no element here",
       "F",
       ",",
       {"<BODY>\n", "\xb3\n"},
       "<BODY>\n\n<FONT FACE = \"F\">\nk\n"},
      {"an opened element hides a later body start tag",
       "R",
       ",",
       {"\xb3\n", "<BODY>\n"},
       "<FONT FACE=\"F\">k\n</FONT><BODY>\n"},
      {"empty glyph text still opens the element",
       "R",
       ",",
       {"\xd9\n"},
       "<FONT FACE=\"F\">\n"},
      {"ISCII inside a tag splits it",
       "R",
       ",",
       {"<IMG ALT=\"\xb3\">\n"},
       "<IMG ALT=\"<FONT FACE=\"F\">k</FONT>\">\n"},
      {"a listed angle bracket hides a tag at the start of a stretch",
       "F",
       "<",
       {"<BODY>\n", "x<BODY>\n"},
       "<BODY>\nx<BODY>\n\n<FONT FACE = \"F\">\n"},
      {"a NUL ends runs and is copied alone",
       "R",
       ",",
       {"x\0y\0\xb3\0\xc2\0<BODY>\0\n"s},
       "x\0y\0<FONT FACE=\"F\">k\0t\0</FONT><BODY>\0\n"s},
  };
  // The Roman face and punctuation vary per case, which decides the mode and which bytes are
  // copied alone.
  for (const Case& c : cases) {
    const Config config = make_config(c.roman, c.punctuation);
    LineRenderer renderer(config);
    ByteBuffer all;
    for (const std::string& line : c.lines) EXPECT_TRUE(renderer.feed(line, all));
    EXPECT_EQ(all, c.output) << c.what;
  }
}

// feed() appends, so bytes already in the buffer are kept in front.
TEST(LineRendererTest, AppendsToTheOutput) {
  Config config = make_config("R");
  LineRenderer renderer(config);
  ByteBuffer output;
  output += "old";
  EXPECT_TRUE(renderer.feed("x\n", output));
  EXPECT_EQ(output, "oldx\n");
}

// 999 ISCII bytes, or 998 text bytes plus an LF, stay under kRunLimit. 1000 ISCII bytes after "ab
// ", or a 1000-byte text run, are refused, and the text already rendered from that line is removed
// too.
TEST(LineRendererTest, RunsOfAThousandBytesAreRefused) {
  Config config = make_config("R");
  struct Case {
    std::string line;
    bool rendered;
  } cases[] = {
      {std::string(999, '\xb3'), true},
      {std::string(998, 'x') + "\n", true},
      {"ab " + std::string(1000, '\xb3'), false},
      {"\xb3 " + std::string(999, 'x') + "\n", false},
  };
  for (const Case& c : cases) {
    LineRenderer renderer(config);
    ByteBuffer output;
    output += "before";
    EXPECT_EQ(renderer.feed(c.line, output), c.rendered);
    if (!c.rendered) {
      EXPECT_EQ(output, "before");  // nothing of the line
    }
  }
}

}  // namespace
}  // namespace sulvaro

namespace sulvaro {
namespace {

// Following the page's scripts: ATR and its code produce nothing, the
// table switches to the line's end, the FONT elements are the page's.
TEST(LineRendererTest, FollowsThePagesScripts) {
  // Two configs that differ only in their table: the second maps KA to "K". by_script[1] points at
  // it.
  Config devanagari = make_config("R"), bengali = make_config("R");
  bengali.table = testing::make_table({{"\xb3", "K"}});
  ScriptConfigs configs;
  configs.page_table = &devanagari;
  configs.by_script[1] = &bengali;
  ScriptSwitch scripts(configs);
  LineRenderer renderer(scripts);
  // Two pages with one renderer and switch; the same expected output on the second shows
  // begin_page() and start_page() leave nothing of the first page's scripts behind.
  for (int page = 0; page < 2; ++page) {
    scripts.start_page(iscii_scripts()[0]);
    renderer.begin_page();
    ByteBuffer out;
    // The ATR code of the second piece comes with the piece after it.
    for (std::string_view piece : {"\xb3 \xef\x43\xb3 x\n", "\xb3\xef", "C\xb3\n"})
      EXPECT_TRUE(renderer.feed(piece, out));
    renderer.finish(out);
    // Traced: "k", a blank, then the ATR byte and its code produce nothing, KA gives "K", and "
    // x\n" closes the element. The next line starts on the page's table ("k"). Its ATR code
    // arrives with the third piece, after which KA gives "K"; finish() closes the element.
    EXPECT_EQ(out, "<FONT FACE=\"F\">k K </FONT>x\n<FONT FACE=\"F\">kK\n</FONT>");
  }
}

}  // namespace
}  // namespace sulvaro
