#include "render/html_renderer.h"

#include <string>

#include "fixture_table.h"
#include "gtest/gtest.h"
#include "render/charset_filter.h"

namespace sulvaro {
namespace {

// KA (B3) is k, TA (C2) is t; the comma is punctuation.
Config make_config(const char* roman) {
  Config config;
  config.indian_face = "F";
  config.roman_face = roman;
  config.table = testing::make_table({{"\xb3", "k"}, {"\xc2", "t"}, {"\xb3\xda", "kA"}});
  config.punctuation.set(',');
  return config;
}

// The page converted in pieces of `piece` bytes.
std::string convert(const Config& config, const std::string& page, size_t piece) {
  HtmlRenderer renderer(config);
  ByteBuffer out;
  for (size_t pos = 0; pos < page.size(); pos += piece)
    EXPECT_TRUE(renderer.feed(std::string_view(page).substr(pos, piece), out));
  renderer.finish(out);
  return out.str();
}

// Both font modes place FONT elements alike: around each passage.
struct Case {
  const char* what;
  std::string page, out;
};

const Case kCases[] = {
    // (This table's glyphs are ASCII letters: runs in markup are held
    // whole, whatever the pieces, and one with no glyphs keeps its bytes.)
    {"runs of a comment, whole across pieces", "<!-- \xb3\xda \xc2\xda -->",
     "<!-- kA \xc2\xda -->"},
    {"tags with attributes, FONT around the passage, none in a tag",
     "<P CLASS=x TITLE=\"\xb3\">\xb3, \xc2 x</P>",
     "<P CLASS=x TITLE=\"k\"><FONT FACE=\"F\">k, t </FONT>x</P>"},
    {"no FONT in the head's TITLE, comments or script",
     "<html><head><title>\xb3</title><script>a<b \xb3</script></head>"
     "<body bgcolor=white><!-- \xb3 -->\xb3</body></html>",
     "<html><head><title>k</title><script>a<b k</script></head>"
     "<body bgcolor=white><!-- k --><FONT FACE=\"F\">k</FONT></body></html>"},
    {"a page without head or body", "<title>x</title>\n\xb3 <b>y</b>",
     "<title>x</title>\n<FONT FACE=\"F\">k </FONT><b>y</b>"},
    {"misnested formatting: each passage closed before the next tag",
     "<b>\xb3<i>\xc2<p>\xb3</b>\xc2</p>",
     "<b><FONT FACE=\"F\">k</FONT><i><FONT FACE=\"F\">t</FONT><p><FONT "
     "FACE=\"F\">k</FONT>"
     "</b><FONT FACE=\"F\">t</FONT></p>"},
    {"no FONT in SELECT or OPTION", "<select><option>\xb3</select>",
     "<select><option>k</select>"},
    {"text straight inside a table: the FONT element takes its leading blanks along",
     "<table>\n \xb3 x\n<tr> \n<td> \xb3</td></tr></table>",
     "<table><FONT FACE=\"F\">\n k </FONT>x\n<tr> \n<td> <FONT FACE=\"F\">k</FONT></td>"
     "</tr></table>"},
    {"blanks alone inside a table stay where they are", "<table> \n <tr>x",
     "<table> \n <tr>x"},
    {"a parser drops \"</>\": the text and passage around it are one",
     "<table> </> \xb3</>\n</>\t<tr>",
     "<table><FONT FACE=\"F\"> </> k</>\n</>\t</FONT><tr>"},
    {"SVG: no FONT outside its HTML integration points, CDATA is no markup",
     "<svg>\xb3<![CDATA[<b>\xb3</b>]]><foreignObject>\xb3</foreignObject>"
     "<desc>\xc2</desc></svg>\xb3",
     "<svg>k<![CDATA[<b>k</b>]]><foreignObject><FONT FACE=\"F\">k</FONT></foreignObject>"
     "<desc><FONT FACE=\"F\">t</FONT></desc></svg><FONT FACE=\"F\">k</FONT>"},
    {"MathML: FONT in its text integration points", "<math><mi>\xb3</mi>\xc2</math>",
     "<math><mi><FONT FACE=\"F\">k</FONT></mi>t</math>"},
    {"outside SVG and MathML, CDATA is bogus markup up to '>'", "<![CDATA[\xb3>\xb3]]>",
     "<![CDATA[k><FONT FACE=\"F\">k</FONT>]]>"},
    {"a STYLE in SVG is no raw text", "<svg><style>\xb3</style></svg><style>\xb3</style>",
     "<svg><style>k</style></svg><style>k</style>"},
    {"no FONT in a template", "<template>\xb3</template>", "<template>k</template>"},
    // (Its text is dropped, as the page's ISCII is: the runs go out as they
    // came, glyphs of this table being letters.)
    {"no FONT in a frameset page", "<frameset>\xb3<noframes>\xb3</noframes></frameset>",
     "<frameset>\xb3<noframes>k</noframes></frameset>"},
    {"a FRAMESET after text is ignored: FONT goes on", "\xb3<frameset>\xb3",
     "<FONT FACE=\"F\">k</FONT><frameset><FONT FACE=\"F\">k</FONT>"},
    {"one hidden field a form, after its start tag; SUBMIT gets nothing",
     "<form action=a><input type=submit value=\"\xb3\">Submit</form>",
     "<form action=a><INPUT TYPE=\"HIDDEN\" NAME=\"font\" VALUE=\"F\">"
     "<input type=submit value=\"k\">Submit</form>"},
    {"where an INPUT would re-open B, the field waits for the form's first text",
     "<p><b>x</p><form><div>y</div></form>",
     "<p><b>x</p><form><div><INPUT TYPE=\"HIDDEN\" NAME=\"font\" VALUE=\"F\">y</div>"
     "</form>"},
    {"no hidden field in a SELECT", "<select><form></select>", "<select><form></select>"},
    {"i-prefixed tags are rewritten", "<iHTML><iBASE href=x></iHTML>",
     " <HTML> <BASE href=x> </HTML>"},
    {"ATR and its script code, EXT and its byte, produce nothing",
     "\xef\x42\xb3\xda\xf0\xb8 \xef\x42\xb3", "<FONT FACE=\"F\">kA k</FONT>"},
    // (A run cut by the pieces came to nothing unescaped: found by the
    // fuzz target, under 257 nested tables, where no FONT stands either.)
    {"a run with no glyphs between '<' and a letter, cut anywhere: '<' escaped",
     "<select><\x8cr>", "<select>&lt;r>"},
    {"a syllable over a long line is whole", std::string(3000, 'x') + "\xb3\xda",
     std::string(3000, 'x') + "<FONT FACE=\"F\">kA</FONT>"},
};

TEST(HtmlRendererTest, Cases) {
  const Config two = make_config("R"), same = make_config("F");
  for (const Case& c : kCases) {
    for (size_t piece : {1u, 5u, 100000u}) {
      EXPECT_EQ(convert(two, c.page, piece), c.out) << c.what << ", " << piece;
      EXPECT_EQ(convert(same, c.page, piece), c.out) << c.what << ", " << piece;
    }
  }
}

// A page left open inside a script, a comment or a tag gets no end tag
// appended there.
TEST(HtmlRendererTest, NothingIsAppendedInsideWhatThePageLeftOpen) {
  const Config config = make_config("R");
  struct Case {
    std::string page, out;
  } cases[] = {
      {"<body>\xb3<script>var a", "<body><FONT FACE=\"F\">k</FONT><script>var a"},
      {"<body>\xb3 <!-- note", "<body><FONT FACE=\"F\">k </FONT><!-- note"},
      {"<body>\xb3<p title=\"x", "<body><FONT FACE=\"F\">k</FONT><p title=\"x"},
      // (The line end goes first with a table of ASCII glyphs: the parser
      // drops it in place of one the glyphs could begin with.)
      {"<body><textarea>\xb3", "<body><textarea>\nk"},
      {"<body>\xb3 <", "<body><FONT FACE=\"F\">k </FONT><"},
      {"<body>\xb3 </", "<body><FONT FACE=\"F\">k </FONT></"},
      {"<table> ", "<table> "},
  };
  for (const Case& c : cases) EXPECT_EQ(convert(config, c.page, 1000), c.out) << c.page;
}

TEST(HtmlRendererTest, StartsAfreshAfterFinish) {
  const Config config = make_config("R");
  HtmlRenderer renderer(config);
  for (int page = 0; page < 2; ++page) {
    ByteBuffer out;
    // (Text first: a FRAMESET after it is ignored, on every page.)
    EXPECT_TRUE(renderer.feed("\xb3<frameset><table> \xb3<svg>\xb3", out));
    renderer.finish(out);
    EXPECT_EQ(out,
              "<FONT FACE=\"F\">k</FONT><frameset><table><FONT FACE=\"F\"> k</FONT>"
              "<svg>k");
  }
}

std::string filter(const std::string& page) {
  CharsetFilter filter("utf-8");
  ByteBuffer out;
  for (char c : page) filter.feed(std::string_view(&c, 1), out);
  filter.finish(out);
  return out.str();
}

TEST(CharsetFilterTest, DeclaresTheCharset) {
  struct FilterCase {
    std::string page, out;
  } cases[] = {
      {"<html><head><title>t</title></head>",
       "<html><head><META CHARSET=\"utf-8\"><title>t</title></head>"},
      {"<HEAD><META charset='x-iscii-de'><title>t</title>",
       "<HEAD><META charset='utf-8'><title>t</title>"},
      {"<head><title>t</title><meta http-equiv=content-type "
       "content=\"text/html; charset=x-user-defined\"></head>",
       "<head><title>t</title><meta http-equiv=content-type "
       "content=\"text/html; charset=utf-8\"></head>"},
      {"<meta http-equiv=Content-Type content=text/html>",
       "<meta http-equiv=Content-Type content=text/html; charset=utf-8>"},
      {"<!DOCTYPE html>\n<p>x", "<!DOCTYPE html>\n<META CHARSET=\"utf-8\"><p>x"},
      {"<head>\n</head><body>", "<head><META CHARSET=\"utf-8\">\n</head><body>"},
      {"<script>'<meta charset=x>'</script>", "<script>'<meta charset=x>'</script>"},
      {"", ""},
  };
  for (const FilterCase& c : cases) EXPECT_EQ(filter(c.page), c.out) << c.page;
}

}  // namespace
}  // namespace sulvaro
