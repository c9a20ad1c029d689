// Rendering one line: ISCII runs become glyph text in FONT elements, text
// runs go through the markup rules (render/markup.h).
//
// The line is cut, from left to right, into (F is the Indian face; the
// examples are in two-font mode, with a table mapping KA to "k" and TA to
// "t", and the comma in the punctuation set):
//
//   - ISCII runs, stretches of bytes 0x80-0xFF, converted to glyph text.
//     A FONT start tag goes in front when none is open in two-font mode,
//     or, in either mode, while neither head nor body has begun; opening
//     it marks both as begun.
//       KA  ->  "<FONT FACE=\"F\">k"
//   - single bytes: NUL, control bytes, blanks, LF and listed punctuation
//     are copied alone and close nothing, so one FONT element spans the
//     words of a sentence and its line ends.
//       KA " " TA ", " KA  ->  "<FONT FACE=\"F\">k t, k"
//   - text runs: any other byte starts one, which lasts to the next ISCII
//     byte, NUL or LF (the LF included).  In two-font mode an open FONT
//     element is closed in front of it.
//       KA " xy" TA  ->  "<FONT FACE=\"F\">k </FONT>xy<FONT FACE=\"F\">t"
//
// Only a text run's first byte is classified: a listed punctuation byte
// inside a run, or a blank, does not end it.
#ifndef SULVARO_RENDER_LINE_SPLITTER_H_
#define SULVARO_RENDER_LINE_SPLITTER_H_

#include <string>
#include <string_view>

#include "config/config.h"
#include "iscii/run_converter.h"
#include "render/markup.h"

namespace sulvaro {

// No run of a line may be this long; the line reader never delivers one.
inline constexpr size_t kRunLimit = 1000;

// Appends the rendering of `line` to `out`, converting its ISCII runs
// with `runs` (made from config.table).  False, with `out` as it was,
// when a run of the line has kRunLimit bytes or more; `state` is then
// that of a page cut short.
bool render_line(const Config& config, std::string_view line,
                 MarkupState& state, RunConverter& runs, ByteBuffer& out);

}  // namespace sulvaro

#endif  // SULVARO_RENDER_LINE_SPLITTER_H_
