/*
 * Tests how LineMarkup handles text runs. Each test builds a Config from an Indian and a Roman
 * face and feeds runs one at a time through append_text_run() into one ByteBuffer. It then
 * compares the joined output and the MarkupState flags left behind. With both faces the same,
 * structure tags bring FONT start and end text around them. With different faces, the runs shown
 * pass through unchanged.
 */
#include "render/line_markup.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

// The cases here use the same name for both faces to get same-font mode, and different names for
// two-font mode.
Config fonts(const char* indian, const char* roman) {
  Config config;
  config.indian_face = indian;
  config.roman_face = roman;
  return config;
}

// The output of a sequence of runs, each handled in turn.
std::string handle_all(LineMarkup& markup, const std::vector<std::string>& runs) {
  ByteBuffer output;
  // All runs share one LineMarkup and one buffer, so flags set by an earlier run, such as a form
  // seen, govern how later runs are handled.
  for (const std::string& run : runs) markup.append_text_run(run, output);
  return output.str();
}

// The text expected after a run that holds SUBMIT once a form start has been seen. It follows that
// run's own bytes, so it lands after its LF.
const char kHidden[] =
    "<INPUT  TYPE=  \"HIDDEN\"  NAME =\"font\"  SIZE =20 VALUE =\"F\" "
    "MAXLENGTH=\"25\"><BR>";

TEST(TextRunTest, SameFontDocument) {
  const Config config = fonts("F", "F");
  LineMarkup markup(config);
  // The second "<HEAD>" comes after the body has begun, and a "</HEAD>" comes after "</HTML>". The
  // second "<HEAD>" is not noted again, while every end tag, even after the document end, is still
  // handled.
  std::string output = handle_all(
      markup, {"<HTML>\n", "<HEAD>\n", "<TITLE>t</TITLE>\n", "</HEAD>\n", "<BODY>\n",
               "text\n", "<HEAD>\n", "</BODY>\n", "</HTML>\n", "</HEAD>\n"});
  // Traced per run: start tags get a FONT start after them ("<HEAD>\n" becomes "<HEAD>\n\n<FONT
  // FACE=\"F\">\n"; the body's has blanks around '='), and end tags get "\n</FONT>\n" in front of
  // them.
  EXPECT_EQ(output,
            "<HTML>\n<HEAD>\n\n<FONT FACE=\"F\">\n<TITLE>t</TITLE>\n"
            "\n</FONT>\n</HEAD>\n<BODY>\n\n<FONT FACE = \"F\">\ntext\n"
            "<HEAD>\n\n</FONT>\n</BODY>\n\n</FONT>\n</HTML>\n"
            "\n</FONT>\n</HEAD>\n");
  // The last run handled is an end tag, and no form start appears, so both flags are expected to
  // be false.
  const MarkupState& state = markup.state();
  EXPECT_TRUE(state.document_begun && state.head_begun && state.body_begun);
  EXPECT_FALSE(state.font_open || state.form_seen);
}

// In two-font mode the same kinds of structure tags are copied exactly, with no FONT text added
// around them.
TEST(TextRunTest, TwoFontModeAddsNoFontElements) {
  const Config config = fonts("F", "R");
  LineMarkup markup(config);
  EXPECT_EQ(
      handle_all(markup, {"<HEAD>\n", "</HEAD>\n", "<BODY>\n", "</BODY>\n", "</HTML>\n"}),
      "<HEAD>\n</HEAD>\n<BODY>\n</BODY>\n</HTML>\n");
}

// Each run gets at most one rule, so a second tag in the same run is neither noted nor answered.
// Each case lists its runs, the joined output and the four flags expected after the last run.
TEST(TextRunTest, OneRulePerRun) {
  struct Case {
    const char* what;
    std::vector<std::string> runs;
    std::string output;
    bool html, head, body, form;
  } cases[] = {
      {"document and head start on one line: only the document is noted",
       {"<HTML><HEAD>\n"},
       "<HTML><HEAD>\n",
       true,
       false,
       false,
       false},
      {"a later head start tag is still noted",
       {"<HTML><HEAD>\n", "<HEAD>\n"},
       "<HTML><HEAD>\n<HEAD>\n\n<FONT FACE=\"F\">\n",
       true,
       true,
       false,
       false},
      {"a base tag hides a document start tag",
       {"<iBASE x><iHTML>\n"},
       " <BASE x><iHTML>\n",
       false,
       false,
       false,
       false},
      {"an i-prefixed document tag once one was noted stays as it is",
       {"<iHTML>\n", "<iHTML></iHTML>\n"},
       " <HTML>\n\n</FONT>\n<iHTML> </HTML>\n",
       true,
       false,
       false,
       false},
      {"a body start tag marks the head too",
       {"<BODY>\n", "<HEAD>\n"},
       "<BODY>\n\n<FONT FACE = \"F\">\n<HEAD>\n",
       false,
       true,
       true,
       false},
      {"form start and SUBMIT in one run only set the flag",
       {"<FORM><INPUT TYPE=SUBMIT>\n"},
       "<FORM><INPUT TYPE=SUBMIT>\n",
       false,
       false,
       false,
       true},
      {"SUBMIT after a form gets the hidden field, every time",
       {"<FORM>\n", "<INPUT TYPE=SUBMIT>\n", "Submitted\n"},
       std::string("<FORM>\n<INPUT TYPE=SUBMIT>\n") + kHidden + "Submitted\n" + kHidden,
       false,
       false,
       false,
       true},
      {"SUBMIT before any form gets nothing",
       {"SUBMIT\n"},
       "SUBMIT\n",
       false,
       false,
       false,
       false},
      {"a run is looked at again after a form, though met before it",
       {"SUBMIT\n", "<P>\n", "<FORM>\n", "<P>\n", "SUBMIT\n"},
       std::string("SUBMIT\n<P>\n<FORM>\n<P>\nSUBMIT\n") + kHidden,
       false,
       false,
       false,
       true},
      {"an end tag rule comes before SUBMIT",
       {"<FORM>\n", "SUBMIT</BODY>\n"},
       "<FORM>\n\n</FONT>\nSUBMIT</BODY>\n",
       false,
       false,
       false,
       true},
  };
  // A fresh LineMarkup for each case, so no flag carries over from one case to the next.
  for (const Case& c : cases) {
    const Config config = fonts("F", "F");
    LineMarkup markup(config);
    EXPECT_EQ(handle_all(markup, c.runs), c.output) << c.what;
    const MarkupState& state = markup.state();
    EXPECT_EQ(state.document_begun, c.html) << c.what;
    EXPECT_EQ(state.head_begun, c.head) << c.what;
    EXPECT_EQ(state.body_begun, c.body) << c.what;
    EXPECT_EQ(state.form_seen, c.form) << c.what;
    // The test expects font_open to be false after every case, including those whose output holds
    // a FONT start tag.
    EXPECT_FALSE(state.font_open) << c.what;
  }
}

}  // namespace
}  // namespace sulvaro
