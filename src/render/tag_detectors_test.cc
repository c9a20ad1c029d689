#include "render/tag_detectors.h"

#include <string>

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

TEST(TagDetectorsTest, FindAndRewriteTags) {
  struct Case {
    int (*detector)(std::string&);
    const char* run;
    int result;
    const char* after;  // the run after the call
  } cases[] = {
      {html_start_mark, "<HTML>\n", 1, "<HTML>\n"},
      {html_start_mark, "x <hTmL> y", 1, "x <hTmL> y"},
      {html_start_mark, "<HTML lang=hi>", 0, "<HTML lang=hi>"},
      {html_start_mark, "<HTML", 0, "<HTML"},  // runs past the end
      {html_start_mark, "<iHTML>\n", 2, " <HTML>\n"},
      {html_start_mark, "<IhtmL>", 2, " <htmL>"},
      {html_start_mark, "<html><ihtml>", 1, "<html><ihtml>"},
      {html_start_mark, "<ihtml><ihtml>", 2, " <html><ihtml>"},
      {html_end_mark, "</HTML>", 1, "</HTML>"},
      {html_end_mark, "a</iHtml>b", 2, "a </Html>b"},
      {html_end_mark, "< /HTML>", 0, "< /HTML>"},
      {base_mark, "<BASE HREF=\"x\">", 1, "<BASE HREF=\"x\">"},
      {base_mark, "<basefont size=3>", 1, "<basefont size=3>"},
      {base_mark, "<iBASE HREF=\"x\">", 2, " <BASE HREF=\"x\">"},
      {base_mark, "<iBAS", 0, "<iBAS"},
      {head_start_mark, "<head>", 1, "<head>"},
      {head_start_mark, "<HEAD >", 0, "<HEAD >"},
      {head_start_mark, "<iHEAD>", 0, "<iHEAD>"},
      {head_end_mark, "</Head>", 1, "</Head>"},
      {body_start_mark, "<BODY>", 1, "<BODY>"},
      {body_start_mark, "<BODY BGCOLOR=white>", 0, "<BODY BGCOLOR=white>"},
      {body_end_mark, "</body>\n", 1, "</body>\n"},
      {form, "<FORM ACTION=x>", 1, "<FORM ACTION=x>"},
      {form, "<form", 1, "<form"},
      {form, "</FORM>", 0, "</FORM>"},
      {submit_button, "<INPUT TYPE=submit>", 1, "<INPUT TYPE=submit>"},
      {submit_button, "Submitted", 1, "Submitted"},
      {submit_button, "SUBMI", 0, "SUBMI"},
      {submit_button, "", 0, ""},
  };
  for (const Case& c : cases) {
    std::string run = c.run;
    EXPECT_EQ(c.detector(run), c.result) << c.run;
    EXPECT_EQ(run, c.after) << c.run;
  }
}

}  // namespace
}  // namespace sulvaro
