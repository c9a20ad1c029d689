// Finding the HTML structure tags that text runs are watched for.
//
// Each finder scans the run from its first byte for its pattern.  The
// letters of a pattern match in either case, the angle brackets and the
// slash exactly, and nothing after the pattern is looked at:
//
//   find_body_start("<body>")            == TagMatch::kFound
//   find_body_start("<BODY BGCOLOR=x>")  == TagMatch::kNotFound
//   find_base("<BASEFONT SIZE=3>")       == TagMatch::kFound  (only "<BASE")
//   find_submit("Submitted")             == TagMatch::kFound
//
// The document and base finders also accept an i-prefixed form of their
// tag and rewrite it in place into the standard one, keeping the run's
// length (the tag moves one place right over the i, a blank takes its
// first place):
//
//   "<iHTML>"  ->  " <HTML>"      "</iHTML>"  ->  " </HTML>"
//   "<iBASE HREF=x>"  ->  " <BASE HREF=x>"
//
// At each position the standard form is tried first, and the first
// position where either form matches decides.
#ifndef SULVARO_RENDER_TAG_DETECTORS_H_
#define SULVARO_RENDER_TAG_DETECTORS_H_

#include <string>

namespace sulvaro {

enum class TagMatch {
  kNotFound,
  kFound,      // the standard form
  kRewritten,  // the i-prefixed form, now rewritten in the run
};

TagMatch find_document_start(std::string& run);  // "<HTML>", "<iHTML>"
TagMatch find_document_end(std::string& run);    // "</HTML>", "</iHTML>"
TagMatch find_head_start(std::string& run);      // "<HEAD>"
TagMatch find_head_end(std::string& run);        // "</HEAD>"
TagMatch find_body_start(std::string& run);      // "<BODY>"
TagMatch find_body_end(std::string& run);        // "</BODY>"
TagMatch find_base(std::string& run);            // "<BASE", "<iBASE"
TagMatch find_form_start(std::string& run);      // "<FORM"
TagMatch find_submit(std::string& run);          // "SUBMIT"

}  // namespace sulvaro

#endif  // SULVARO_RENDER_TAG_DETECTORS_H_
