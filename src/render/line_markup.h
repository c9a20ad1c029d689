// The markup rules of the line-by-line mode: the FONT elements it adds
// around ISCII text, and what it does with each text run.
//
// A text run is a stretch of ASCII text cut out of a line, HTML tags and
// all, up to and including the line's LF.  append_text_run() appends it
// to the output, and the first of these rules that applies to it is the
// one carried out (F is the Indian face; "same-font" means that both face
// names are equal):
//
//   - a base tag: the run as it is; "<iBASE" becomes " <BASE";
//       "<iBASE HREF=x>\n"  ->  " <BASE HREF=x>\n"
//   - the first document start tag: the run; "<iHTML>" becomes " <HTML>";
//   - the first head start tag (while the head has not begun): the run,
//     then in same-font mode a FONT start tag;
//       "<HEAD>\n"  ->  "<HEAD>\n\n<FONT FACE=\"F\">\n"
//   - a head end tag: in same-font mode a FONT end tag, then the run;
//       "</HEAD>\n"  ->  "\n</FONT>\n</HEAD>\n"
//   - the first body start tag (while the body has not begun): the run,
//     then in same-font mode a FONT start tag, spaced otherwise;
//       "<BODY>\n"  ->  "<BODY>\n\n<FONT FACE = \"F\">\n"
//   - a body or document end tag: as the head end tag; "</iHTML>" becomes
//     " </HTML>";
//   - SUBMIT anywhere in the run, once a form start tag has been seen:
//     the run, then a hidden field that carries the Indian face;
//       "<INPUT TYPE=SUBMIT>\n"  ->  "<INPUT TYPE=SUBMIT>\n<INPUT  TYPE=
//       \"HIDDEN\"  NAME =\"font\"  SIZE =20 VALUE =\"F\" MAXLENGTH=
//       \"25\"><BR>"
//   - a form start tag: the run, and forms are seen from now on;
//   - anything else: the run.
//
// One rule per run: "<HTML><HEAD>\n" notes only the document start.  In
// two-font mode no rule adds a FONT element; the FONT elements around
// ISCII text are opened by open_font_for_iscii() and closed in front of
// the next text run.
#ifndef SULVARO_RENDER_LINE_MARKUP_H_
#define SULVARO_RENDER_LINE_MARKUP_H_

#include <string>
#include <string_view>

#include "config/config.h"
#include "io/byte_buffer.h"
#include "render/line_plain_run_memo.h"
#include "render/line_tag_scan.h"

namespace sulvaro {

// What has been seen of the page so far: the only state carried from one
// line to the next.  All but font_open stay true once set.
struct MarkupState {
  bool document_begun = false;  // a document start tag was noted
  // A head start tag is no longer noted: one was, or a body start tag,
  // or ISCII text opened a FONT element before either.
  bool head_begun = false;
  // A body start tag is no longer noted: one was, or ISCII text opened a
  // FONT element before it.
  bool body_begun = false;
  bool font_open = false;  // a FONT element opened before ISCII text is open
  bool form_seen = false;  // a form start tag was noted
};

class LineMarkup {
 public:
  // Keeps a reference to `config`, which must outlive it.
  explicit LineMarkup(const Config& config);

  // Called in front of each ISCII run: opens a FONT element when none is
  // open in two-font mode, or, in either mode, while neither head nor
  // body has begun; opening it marks both as begun.
  //   -> "<FONT FACE=\"F\">"
  void open_font_for_iscii(ByteBuffer& out) {
    if ((!state_.font_open && !same_font_) ||
        (!state_.body_begun && !state_.head_begun)) {
      state_.font_open = state_.body_begun = state_.head_begun = true;
      out += font_start_;
    }
  }

  // Appends the text run `run` to `out` by the rules above, i-prefixed
  // tags rewritten; in two-font mode an open FONT element is closed in
  // front of it.
  void append_text_run(std::string_view run, ByteBuffer& out);

  // Closes a FONT element left open, and starts a fresh page.
  void finish(ByteBuffer& out);

  const MarkupState& state() const { return state_; }

 private:
  bool apply_structure_rule(std::string_view run, const TagScan& tags, ByteBuffer& out);

  const bool same_font_;
  const std::string font_start_;       // in front of ISCII text
  const std::string head_font_start_;  // after the head start tag
  const std::string body_font_start_;  // after the body start tag
  const std::string hidden_field_;
  MarkupState state_;
  PlainRunMemo plain_runs_;  // runs no rule applies to
};

}  // namespace sulvaro

#endif  // SULVARO_RENDER_LINE_MARKUP_H_
