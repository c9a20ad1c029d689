#include "render/line_tag_scan.h"

#include <string>

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

TEST(TagDetectorsTest, FindAndRewriteTags) {
  struct Case {
    Tag tag;
    const char* run;
    size_t position;    // TagMatch::kNotFound when not found
    const char* after;  // the run after rewriting an i-prefixed tag
  };
  const size_t N = TagMatch::kNotFound;
  const Case cases[] = {
      {Tag::kDocumentStart, "<HTML>\n", 0, "<HTML>\n"},
      {Tag::kDocumentStart, "x <hTmL> y", 2, "x <hTmL> y"},
      {Tag::kDocumentStart, "<HTML lang=hi>", N, ""},
      {Tag::kDocumentStart, "<HTML", N, ""},  // runs past the end
      {Tag::kDocumentStart, "<iHTML>\n", 0, " <HTML>\n"},
      {Tag::kDocumentStart, "<IhtmL>", 0, " <htmL>"},
      {Tag::kDocumentStart, "<html><ihtml>", 0, "<html><ihtml>"},
      {Tag::kDocumentStart, "<ihtml><ihtml>", 0, " <html><ihtml>"},
      {Tag::kDocumentEnd, "</HTML>", 0, "</HTML>"},
      {Tag::kDocumentEnd, "a</iHtml>b", 1, "a </Html>b"},
      {Tag::kDocumentEnd, "< /HTML>", N, ""},
      {Tag::kBase, "<BASE HREF=\"x\">", 0, "<BASE HREF=\"x\">"},
      {Tag::kBase, "<basefont size=3>", 0, "<basefont size=3>"},
      {Tag::kBase, "<iBASE HREF=\"x\">", 0, " <BASE HREF=\"x\">"},
      {Tag::kBase, "<iBAS", N, ""},
      {Tag::kHeadStart, "<head>", 0, "<head>"},
      {Tag::kHeadStart, "<HEAD >", N, ""},
      {Tag::kHeadStart, "<iHEAD>", N, ""},
      {Tag::kHeadEnd, "</Head>", 0, "</Head>"},
      {Tag::kBodyStart, "x<BODY>", 1, "x<BODY>"},
      {Tag::kBodyStart, "<BODY BGCOLOR=white>", N, ""},
      {Tag::kBodyEnd, "</body>\n", 0, "</body>\n"},
      {Tag::kFormStart, "<FORM ACTION=x>", 0, "<FORM ACTION=x>"},
      {Tag::kFormStart, "<form", 0, "<form"},
      {Tag::kFormStart, "</FORM>", N, ""},
  };
  for (const Case& c : cases) {
    const TagMatch match = scan_tags(c.run)[c.tag];
    EXPECT_EQ(match.position, c.position) << c.run;
    if (!match.found()) continue;
    std::string text = std::string("head ") + c.run;
    if (match.i_prefixed) rewrite_i_prefixed(text.data() + 5, c.tag, match);
    EXPECT_EQ(text, std::string("head ") + c.after) << c.run;
  }
}

TEST(TagDetectorsTest, Submit) {
  // (Runs longer than a word, and SUBMIT across words and after an 's'.)
  for (const char* run : {"<INPUT TYPE=submit>", "Submitted", "xsUbMiT", "ssssssssubmit",
                          "<p>sub</p><input type=SUBMIT value=x>"}) {
    EXPECT_TRUE(scan_tags(run).submit) << run;
  }
  for (const char* run : {"SUBMI", "", "SUB MIT", "s", "<submi", "\x13UBMIT", "3UBMIT"})
    EXPECT_FALSE(scan_tags(run).submit) << run;
  // Tags and SUBMIT in one run, at every place of an eight-byte word.
  for (size_t lead = 0; lead < 10; ++lead) {
    const std::string run = std::string(lead, 'x') + "sUBMIT <BODY><form";
    const TagScan scan = scan_tags(run);
    EXPECT_TRUE(scan.submit) << run;
    EXPECT_EQ(scan[Tag::kBodyStart].position, lead + 7) << run;
    EXPECT_EQ(scan[Tag::kFormStart].position, lead + 13) << run;
  }
}

}  // namespace
}  // namespace sulvaro
