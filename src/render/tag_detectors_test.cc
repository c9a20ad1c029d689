/*
 * Runs each finder over a table of runs and checks both its result and the run afterwards, since
 * i-prefixed forms are rewritten in place.
 */
#include "render/tag_detectors.h"

#include <string>

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

TEST(TagDetectorsTest, FindAndRewriteTags) {
  struct Case {
    TagMatch (*finder)(std::string&);
    const char* run;
    TagMatch result;
    // This equals run unless the finder rewrote an i-prefixed tag.
    const char* after;  // the run after the call
  };
  const TagMatch N = TagMatch::kNotFound, F = TagMatch::kFound,
                 R = TagMatch::kRewritten;
  // The cases cover letters in any case, a closing '>' that is part of the pattern so attributes
  // or blanks stop a match, patterns cut off by the run's end, and tags with no i form. They also
  // cover runs with two matches, where only the first position is reported or rewritten.
  const Case cases[] = {
      {find_document_start, "<HTML>\n", F, "<HTML>\n"},
      {find_document_start, "x <hTmL> y", F, "x <hTmL> y"},
      {find_document_start, "<HTML lang=hi>", N, "<HTML lang=hi>"},
      {find_document_start, "<HTML", N, "<HTML"},  // runs past the end
      {find_document_start, "<iHTML>\n", R, " <HTML>\n"},
      {find_document_start, "<IhtmL>", R, " <htmL>"},
      {find_document_start, "<html><ihtml>", F, "<html><ihtml>"},
      {find_document_start, "<ihtml><ihtml>", R, " <html><ihtml>"},
      {find_document_end, "</HTML>", F, "</HTML>"},
      {find_document_end, "a</iHtml>b", R, "a </Html>b"},
      {find_document_end, "< /HTML>", N, "< /HTML>"},
      {find_base, "<BASE HREF=\"x\">", F, "<BASE HREF=\"x\">"},
      {find_base, "<basefont size=3>", F, "<basefont size=3>"},
      {find_base, "<iBASE HREF=\"x\">", R, " <BASE HREF=\"x\">"},
      {find_base, "<iBAS", N, "<iBAS"},
      {find_head_start, "<head>", F, "<head>"},
      {find_head_start, "<HEAD >", N, "<HEAD >"},
      {find_head_start, "<iHEAD>", N, "<iHEAD>"},
      {find_head_end, "</Head>", F, "</Head>"},
      {find_body_start, "<BODY>", F, "<BODY>"},
      {find_body_start, "<BODY BGCOLOR=white>", N, "<BODY BGCOLOR=white>"},
      {find_body_end, "</body>\n", F, "</body>\n"},
      {find_form_start, "<FORM ACTION=x>", F, "<FORM ACTION=x>"},
      {find_form_start, "<form", F, "<form"},
      {find_form_start, "</FORM>", N, "</FORM>"},
      {find_submit, "<INPUT TYPE=submit>", F, "<INPUT TYPE=submit>"},
      {find_submit, "Submitted", F, "Submitted"},
      {find_submit, "SUBMI", N, "SUBMI"},
      {find_submit, "", N, ""},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh copy, as a finder may change the run.
    std::string run = c.run;
    EXPECT_EQ(c.finder(run), c.result) << c.run;
    EXPECT_EQ(run, c.after) << c.run;
  }
}

}  // namespace
}  // namespace sulvaro
