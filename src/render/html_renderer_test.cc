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

struct Case {
  const char* what;
  std::string page, two_font, same_font;
};

const Case kCases[] = {
    {"tags with attributes, FONT around the passage, none in a tag",
     "<P CLASS=x TITLE=\"\xb3\">\xb3, \xc2 x</P>",
     "<P CLASS=x TITLE=\"k\"><FONT FACE=\"F\">k, t </FONT>x</P>",
     "<FONT FACE=\"F\"><P CLASS=x TITLE=\"k\">k, t x</P></FONT>"},
    {"no FONT in the head, in TITLE, comments or script; one around the body",
     "<html><head><title>\xb3</title><script>a<b \xb3</script></head>"
     "<body bgcolor=white><!-- \xb3 -->\xb3</body></html>",
     "<html><head><title>k</title><script>a<b k</script></head>"
     "<body bgcolor=white><!-- k --><FONT FACE=\"F\">k</FONT></body></html>",
     "<html><head><title>k</title><script>a<b k</script></head>"
     "<body bgcolor=white><FONT FACE=\"F\"><!-- k -->k</FONT></body></html>"},
    {"a page without head or body: FONT from its first content on",
     "<title>x</title>\n\xb3 <b>y</b>",
     "<title>x</title>\n<FONT FACE=\"F\">k </FONT><b>y</b>",
     "<title>x</title>\n<FONT FACE=\"F\">k <b>y</b></FONT>"},
    {"an element left open: the browser closes the body's FONT", "<body><p>\xb3</body>",
     "<body><p><FONT FACE=\"F\">k</FONT></body>", "<body><FONT FACE=\"F\"><p>k</body>"},
    {"no FONT in OPTION or straight inside a table",
     "<select><option>\xb3</select><table>\xb3<tr><td>\xb3</td></tr></table>",
     "<select><option>k</select><table>k<tr><td><FONT "
     "FACE=\"F\">k</FONT></td></tr></table>",
     "<FONT "
     "FACE=\"F\"><select><option>k</select><table>k<tr><td>k</td></tr></table></FONT>"},
    {"one hidden field a form, after its start tag; SUBMIT gets nothing",
     "<form action=a><input type=submit value=\"\xb3\">Submit</form>",
     "<form action=a><INPUT TYPE=\"HIDDEN\" NAME=\"font\" VALUE=\"F\">"
     "<input type=submit value=\"k\">Submit</form>",
     "<FONT FACE=\"F\"><form action=a><INPUT TYPE=\"HIDDEN\" NAME=\"font\" VALUE=\"F\">"
     "<input type=submit value=\"k\">Submit</form></FONT>"},
    {"i-prefixed tags are rewritten", "<iHTML><iBASE href=x></iHTML>",
     " <HTML> <BASE href=x> </HTML>", " <HTML> <BASE href=x> </HTML>"},
    {"ATR and its script code, EXT and its byte, produce nothing",
     "\xef\x42\xb3\xda\xf0\xb8 \xef\x42\xb3", "<FONT FACE=\"F\">kA k</FONT>",
     "<FONT FACE=\"F\">kA k</FONT>"},
    {"a syllable over a long line is whole", std::string(3000, 'x') + "\xb3\xda",
     std::string(3000, 'x') + "<FONT FACE=\"F\">kA</FONT>",
     "<FONT FACE=\"F\">" + std::string(3000, 'x') + "kA</FONT>"},
};

TEST(HtmlRendererTest, Cases) {
  const Config two = make_config("R"), same = make_config("F");
  for (const Case& c : kCases) {
    for (size_t piece : {1u, 5u, 100000u}) {
      EXPECT_EQ(convert(two, c.page, piece), c.two_font) << c.what << ", " << piece;
      EXPECT_EQ(convert(same, c.page, piece), c.same_font) << c.what << ", " << piece;
    }
  }
}

// A page left open inside a script, a comment or a tag gets no end tag
// appended there.
TEST(HtmlRendererTest, NothingIsAppendedInsideWhatThePageLeftOpen) {
  const Config same = make_config("F"), two = make_config("R");
  struct Case {
    std::string page, same_font, two_font;
  } cases[] = {
      {"<body>\xb3<script>var a", "<body><FONT FACE=\"F\">k<script>var a",
       "<body><FONT FACE=\"F\">k</FONT><script>var a"},
      {"<body>\xb3 <!-- note", "<body><FONT FACE=\"F\">k <!-- note",
       "<body><FONT FACE=\"F\">k </FONT><!-- note"},
      {"<body>\xb3<p title=\"x", "<body><FONT FACE=\"F\">k<p title=\"x",
       "<body><FONT FACE=\"F\">k</FONT><p title=\"x"},
      {"<body>\xb3 <", "<body><FONT FACE=\"F\">k <</FONT>",
       "<body><FONT FACE=\"F\">k </FONT><"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(convert(same, c.page, 1000), c.same_font) << c.page;
    EXPECT_EQ(convert(two, c.page, 1000), c.two_font) << c.page;
  }
}

TEST(HtmlRendererTest, StartsAfreshAfterFinish) {
  const Config same = make_config("F");
  HtmlRenderer renderer(same);
  for (int page = 0; page < 2; ++page) {
    ByteBuffer out;
    EXPECT_TRUE(renderer.feed("<body>\xb3<p>", out));
    renderer.finish(out);
    EXPECT_EQ(out, "<body><FONT FACE=\"F\">k<p>");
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
