// Rendering one input line: ISCII runs become glyph text in FONT elements,
// text runs go through the markup handler.
#ifndef SULVARO_RENDER_LINE_SPLITTER_H_
#define SULVARO_RENDER_LINE_SPLITTER_H_

#include <string>
#include <string_view>

#include "config/font_spec.h"
#include "render/markup.h"

namespace sulvaro {

// Renders `input_str` into `output_str`, replacing what it held.
//
// A run of ISCII bytes is converted to glyph text; a FONT start tag naming
// the Indian face goes in front of it when none is open in two-font mode,
// or while neither head nor body has been noted.  NUL, control bytes,
// blanks, LF and listed punctuation are copied alone and close nothing.
// Any other byte starts a text run that lasts to the next ISCII byte, NUL
// or LF (the LF included); in two-font mode an open FONT element is
// closed in front of it, and handle_ascii appends it.  `buffer` is scratch
// space the caller keeps for reuse.  A run of 1,000 bytes or more ends
// the program through call_err.
void string2glyphs(const Config& config, std::string_view input_str,
                   std::string& output_str, MarkupFlags& flags,
                   std::string& buffer);

// Whether byte `c` is in the punctuation list.
inline bool from_punc_lst(const PuncList& punc_lst, unsigned char c) {
  return punc_lst.test(c);
}

// Reports a run too long to render on standard output, after what was
// written before, and ends the program with status 1.
[[noreturn]] void call_err();

}  // namespace sulvaro

#endif  // SULVARO_RENDER_LINE_SPLITTER_H_
