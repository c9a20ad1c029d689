// Detectors for the HTML structure tags that text runs are watched for.
//
// Each scans the run from its first byte for its pattern; the letters of a
// pattern match in either case, the brackets and the slash exactly, and
// nothing after the pattern is looked at.  They return 0 when the pattern
// is not in the run, 1 when it is.  Detectors that also accept an
// i-prefixed form of their tag ("<iHTML>") rewrite that form in place into
// the standard tag, keeping the run's length (" <HTML>"), and return 2;
// at each position the standard form is tried first, and the first
// position where either form matches decides.
#ifndef SULVARO_RENDER_TAG_DETECTORS_H_
#define SULVARO_RENDER_TAG_DETECTORS_H_

#include <string>

namespace sulvaro {

int html_start_mark(std::string& run);  // "<HTML>", "<iHTML>"
int head_start_mark(std::string& run);  // "<HEAD>"
int head_end_mark(std::string& run);    // "</HEAD>"
int body_start_mark(std::string& run);  // "<BODY>"
int body_end_mark(std::string& run);    // "</BODY>"
int html_end_mark(std::string& run);    // "</HTML>", "</iHTML>"
int base_mark(std::string& run);        // "<BASE", "<iBASE"
int form(std::string& run);             // "<FORM"
int submit_button(std::string& run);    // "SUBMIT"

}  // namespace sulvaro

#endif  // SULVARO_RENDER_TAG_DETECTORS_H_
