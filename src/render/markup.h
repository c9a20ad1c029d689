// The markup state of a page and the handler of its text runs.
#ifndef SULVARO_RENDER_MARKUP_H_
#define SULVARO_RENDER_MARKUP_H_

#include <string>

#include "config/font_spec.h"

namespace sulvaro {

// What has been seen of the page so far; the only state carried from one
// line to the next.  All but font_flag stay set once set.
struct MarkupFlags {
  bool html_flag = false;  // a document start tag was noted
  bool head_flag = false;  // a head or body start tag was noted, or a FONT
                           // element was opened in front of ISCII text
  bool body_flag = false;  // a body start tag was noted, or likewise
  bool font_flag = false;  // a FONT element opened in front of ISCII text
                           // is open
  bool form_flag = false;  // a form start tag was noted
};

// Appends the text run `input` (ASCII, up to and including the line's LF)
// to `output`.  The first of these that applies is carried out: a base
// tag; the first document start tag; the first head start tag (followed
// by a FONT start tag in same-font mode); a head end tag (preceded by a
// FONT end tag in same-font mode); the first body start tag (likewise
// followed by a FONT start tag); a body or document end tag (likewise
// preceded by a FONT end tag); SUBMIT once a form was seen (followed by a
// hidden field with the Indian face name); a form start tag.  i-prefixed
// document and base tags are rewritten into standard ones in `input`.
void handle_ascii(const Config& config, std::string& input,
                  std::string& output, MarkupFlags& flags);

}  // namespace sulvaro

#endif  // SULVARO_RENDER_MARKUP_H_
