/*
 * Renders one line through the free function render_line(), with the caller holding the
 * MarkupState and the RunConverter across lines. It opens and closes FONT elements itself, based
 * on that state and the font mode. Text runs are then handed to append_text_run(). A refused line
 * is rolled back to the output's earlier size.
 */
#include "render/line_splitter.h"

#include "io/byte_scan.h"
#include "iscii/iscii.h"

namespace sulvaro {

bool render_line(const Config& config, std::string_view line,
                 MarkupState& state, RunConverter& runs, ByteBuffer& out) {
  const bool same_font = config.same_font();
  const size_t out_size = out.size();
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* p = begin;
  while (p != end) {
    const unsigned char c = *p;
    if (iscii::is_iscii(c)) {
      const FoundRun run = RunConverter::find_run(p, end);
      if (run.bytes.size() >= kRunLimit) break;
      // Example: in same-font mode with a fresh state, the second test is true, so one FONT start
      // is written. Setting all three flags then keeps later ISCII runs from opening another.
      if ((!state.font_open && !same_font) ||
          (!state.body_begun && !state.head_begun)) {
        state.font_open = state.body_begun = state.head_begun = true;
        out += "<FONT FACE=\"";
        out += config.indian_face;
        out += "\">";
      }
      runs.append(run, out);
      p += run.bytes.size();
    } else if (c <= 0x20 || config.punctuation.test(c)) {
      out += static_cast<char>(c);
      ++p;
    } else {
      // A text run lasts to the next ISCII byte, NUL or LF (which it takes).
      const char* stop = scan::find_first(p, end, scan::has_high_or_zero);
      // If an LF lies before the stop, the run ends just after that LF, so the LF goes with the
      // run.
      if (const char* lf = scan::find_byte(p, stop, '\n'); lf != stop) stop = lf + 1;
      if (static_cast<size_t>(stop - p) >= kRunLimit) break;
      // Only two-font mode closes an open element in front of a text run; in same-font mode it
      // stays open across text.
      if (state.font_open && !same_font) {
        state.font_open = false;
        out += "</FONT>";
      }
      append_text_run(config, std::string_view(p, stop - p), state, out);
      p = stop;
    }
  }
  // A run of kRunLimit bytes or more leaves p short of end, and the whole line is then removed
  // from out.
  if (p == end) return true;
  out.truncate(out_size);
  return false;
}

}  // namespace sulvaro
