/*
 * Tests scan_tags() and rewrite_i_prefixed(). Fixed cases check each tag's first position and the
 * run after an in-place rewrite. The SUBMIT cases check matches in any letter case and across
 * eight-byte words. A randomized test compares scan_tags() with a plain byte-by-byte reading of
 * the rule in the header, over 20000 runs.
 */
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
  // Short name for the not-found position in the table below.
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
    // Only the first place of a tag is recorded, so in "<ihtml><ihtml>" just the first one is
    // found and rewritten.
    const TagMatch match = scan_tags(c.run)[c.tag];
    EXPECT_EQ(match.position, c.position) << c.run;
    if (!match.found()) continue;
    // Five bytes go in front of the run so that any write outside the tag's own bytes would show
    // up in the compared string.
    std::string text = std::string("head ") + c.run;
    // Only i-prefixed matches are rewritten; a standard match must leave the run as it was.
    if (match.i_prefixed) rewrite_i_prefixed(text.data() + 5, c.tag, match);
    EXPECT_EQ(text, std::string("head ") + c.after) << c.run;
  }
}

// SUBMIT is found in any letter case and anywhere in a run, across word boundaries, inside longer
// words and after a run of 's' bytes.
TEST(TagDetectorsTest, Submit) {
  // (Runs longer than a word, and SUBMIT across words and after an 's'.)
  for (const char* run : {"<INPUT TYPE=submit>", "Submitted", "xsUbMiT", "ssssssssubmit",
                          "<p>sub</p><input type=SUBMIT value=x>"}) {
    EXPECT_TRUE(scan_tags(run).submit) << run;
  }
  // Runs too short to hold all six letters, or with other bytes in place of the 'S', must not
  // count.
  for (const char* run : {"SUBMI", "", "SUB MIT", "s", "<submi", "\x13UBMIT", "3UBMIT"})
    EXPECT_FALSE(scan_tags(run).submit) << run;
  // Tags and SUBMIT in one run, at every place of an eight-byte word.
  for (size_t lead = 0; lead < 10; ++lead) {
    // For lead from 0 to 9, SUBMIT and the two tags start at every offset of an eight-byte word,
    // including the short last word. "sUBMIT " is 7 bytes, so the body tag sits at lead + 7 and
    // the form tag at lead + 13.
    const std::string run = std::string(lead, 'x') + "sUBMIT <BODY><form";
    const TagScan scan = scan_tags(run);
    EXPECT_TRUE(scan.submit) << run;
    EXPECT_EQ(scan[Tag::kBodyStart].position, lead + 7) << run;
    EXPECT_EQ(scan[Tag::kFormStart].position, lead + 13) << run;
  }
}

// scan_tags() against the rule it follows, read from its header, on runs
// of bytes that tags and SUBMIT are made of, at every length and place.
TEST(TagDetectorsTest, FollowsTheRuleOnRandomRuns) {
  struct Pattern {
    Tag tag;
    std::string_view standard, i_prefixed;
  };
  const Pattern patterns[] = {
      {Tag::kDocumentStart, "<HTML>", "<IHTML>"},
      {Tag::kDocumentEnd, "</HTML>", "</IHTML>"},
      {Tag::kHeadStart, "<HEAD>", ""},
      {Tag::kHeadEnd, "</HEAD>", ""},
      {Tag::kBodyStart, "<BODY>", ""},
      {Tag::kBodyEnd, "</BODY>", ""},
      {Tag::kBase, "<BASE", "<IBASE"},
      {Tag::kFormStart, "<FORM", ""},
  };
  // The rule read from the header: pattern letters match in either case, other bytes exactly, and
  // an empty pattern or one running past the run's end never matches.
  auto matches_at = [](std::string_view run, size_t at, std::string_view pattern) {
    if (pattern.empty() || run.size() - at < pattern.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
      const char c = run[at + i], p = pattern[i];
      if (p >= 'A' && p <= 'Z' ? (c | 0x20) != (p | 0x20) : c != p) return false;
    }
    return true;
  };
  // Mostly bytes that tags and SUBMIT are made of, so partial and near matches are common, plus
  // two control bytes and a blank.
  const std::string_view alphabet = "<</hHbBfFiIsSuUtmlaeodyrxBMT>\x0f\x13 ";
  // A fixed seed makes every run the same on each test run, so a failure can be repeated.
  uint32_t seed = 12345;
  auto random = [&seed](size_t below) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 16) % below;
  };
  for (int round = 0; round < 20000; ++round) {
    std::string run;
    // Lengths from 0 to 39 cover empty runs, runs shorter than a word and runs of several words. A
    // pattern added last can take the run past this length.
    const size_t length = random(40);
    while (run.size() < length) {
      // Whole patterns now and then, so that tags are found too.
      if (random(6) == 0) {
        const Pattern& p = patterns[random(std::size(patterns))];
        // Whole i-prefixed forms are never added; they appear only when the single bytes happen to
        // spell one.
        run += random(2) ? p.standard : std::string_view("SUBMIT");
      } else {
        run += alphabet[random(alphabet.size())];
      }
    }
    // At each place, each tag not yet found tries its standard form first, then its i-prefixed
    // form, as the header says.
    TagScan expected;
    for (size_t at = 0; at < run.size(); ++at) {
      for (const Pattern& p : patterns) {
        uint32_t& position = expected.positions[static_cast<size_t>(p.tag)];
        if (position != TagScan::kNone) continue;
        if (matches_at(run, at, p.standard)) {
          position = static_cast<uint32_t>(at);
        } else if (matches_at(run, at, p.i_prefixed)) {
          position = static_cast<uint32_t>(at);
          expected.i_prefixed |= 1u << static_cast<size_t>(p.tag);
        }
      }
      expected.submit = expected.submit || matches_at(run, at, "SUBMIT");
    }
    // The scan must agree with the reference on every position, on the i-prefix bits and on
    // SUBMIT.
    const TagScan got = scan_tags(run);
    for (size_t t = 0; t < static_cast<size_t>(Tag::kCount); ++t)
      EXPECT_EQ(got.positions[t], expected.positions[t]) << run << " tag " << t;
    EXPECT_EQ(got.i_prefixed, expected.i_prefixed) << run;
    EXPECT_EQ(got.submit, expected.submit) << run;
  }
}

}  // namespace
}  // namespace sulvaro
