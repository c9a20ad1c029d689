// Finding the HTML structure tags that text runs are watched for, all in
// one pass over a run.
//
// Each tag is looked for from the run's first byte; the letters of its
// pattern match in either case, the angle brackets and the slash exactly,
// and nothing after the pattern is looked at:
//
//   "<body>"            has a body start tag
//   "<BODY BGCOLOR=x>"  has none: only "<BODY>" is one
//   "<BASEFONT SIZE=3>" has a base tag: only "<BASE" is looked for
//   "Submitted"         has SUBMIT
//
// The document and base tags have an i-prefixed form too, found where it
// comes first ("<iHTML>", "</iHTML>", "<iBASE"); at one place the standard
// form is tried first.  rewrite_i_prefixed() then rewrites it in place
// into the standard one, keeping the run's length (the tag moves one
// place right over the i, a blank takes its first place):
//
//   "<iHTML>"  ->  " <HTML>"      "</iHTML>"  ->  " </HTML>"
//   "<iBASE HREF=x>"  ->  " <BASE HREF=x>"
#ifndef SULVARO_RENDER_LINE_TAG_SCAN_H_
#define SULVARO_RENDER_LINE_TAG_SCAN_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sulvaro {

enum class Tag {
  kDocumentStart,  // "<HTML>", "<iHTML>"
  kDocumentEnd,    // "</HTML>", "</iHTML>"
  kHeadStart,      // "<HEAD>"
  kHeadEnd,        // "</HEAD>"
  kBodyStart,      // "<BODY>"
  kBodyEnd,        // "</BODY>"
  kBase,           // "<BASE", "<iBASE"
  kFormStart,      // "<FORM"
  kCount,
};

// Where a tag was first found in a run.
struct TagMatch {
  static constexpr size_t kNotFound = static_cast<size_t>(-1);
  size_t position = kNotFound;
  bool i_prefixed = false;  // found in its i-prefixed form
  bool found() const { return position != kNotFound; }
};

// The first place of each tag in `run`, and whether SUBMIT stands in it.
struct TagScan {
  static constexpr uint32_t kNone = static_cast<uint32_t>(-1);
  uint32_t positions[static_cast<size_t>(Tag::kCount)] = {kNone, kNone, kNone, kNone,
                                                          kNone, kNone, kNone, kNone};
  uint32_t i_prefixed = 0;  // a bit for each tag found i-prefixed
  bool submit = false;      // "SUBMIT" stands in the run, in any letter case

  // Whether any tag was found.
  bool found_any() const {
    for (uint32_t position : positions)
      if (position != kNone) return true;
    return false;
  }

  // Whether a tag other than `tag` was found.
  bool found_other_than(Tag tag) const {
    for (size_t t = 0; t < static_cast<size_t>(Tag::kCount); ++t)
      if (t != static_cast<size_t>(tag) && positions[t] != kNone) return true;
    return false;
  }

  TagMatch operator[](Tag tag) const {
    const size_t t = static_cast<size_t>(tag);
    if (positions[t] == kNone) return {};
    return {positions[t], ((i_prefixed >> t) & 1) != 0};
  }
};

// The first place of each tag in `run`, which is shorter than 4 GiB,
// and whether SUBMIT stands in it.
TagScan scan_tags(std::string_view run);

// Rewrites the i-prefixed tag `match` in the run that starts at `run`.
void rewrite_i_prefixed(char* run, Tag tag, const TagMatch& match);

}  // namespace sulvaro

#endif  // SULVARO_RENDER_LINE_TAG_SCAN_H_
