#include "render/line_splitter.h"

#include "iscii/iscii.h"
#include "iscii/segment.h"

namespace sulvaro {
namespace {

bool is_text(unsigned char c) { return c != 0 && c < 0x80 && c != '\n'; }

// The end of the run that starts at `begin` and takes bytes while `take`.
template <typename Take>
size_t run_end(std::string_view line, size_t begin, Take take) {
  size_t end = begin;
  while (end < line.size() && take(static_cast<unsigned char>(line[end])))
    ++end;
  return end;
}

}  // namespace

bool render_line(const Config& config, std::string_view line,
                 MarkupState& state, std::string& scratch, std::string& out) {
  const bool same_font = config.same_font();
  const size_t out_size = out.size();
  size_t pos = 0;
  while (pos < line.size()) {
    const unsigned char c = line[pos];
    if (iscii::is_iscii(c)) {
      size_t end = run_end(line, pos, iscii::is_iscii);
      if (end - pos >= kRunLimit) break;
      if ((!state.font_open && !same_font) ||
          (!state.body_begun && !state.head_begun)) {
        state.font_open = state.body_begun = state.head_begun = true;
        out += "<FONT FACE=\"";
        out += config.indian_face;
        out += "\">";
      }
      append_run_glyphs(line.substr(pos, end - pos), config.table, out);
      pos = end;
    } else if (c <= 0x20 || config.punctuation.test(c)) {
      out += static_cast<char>(c);
      ++pos;
    } else {
      size_t end = run_end(line, pos, is_text);
      if (end < line.size() && line[end] == '\n') ++end;
      if (end - pos >= kRunLimit) break;
      scratch.assign(line.substr(pos, end - pos));
      if (state.font_open && !same_font) {
        state.font_open = false;
        out += "</FONT>";
      }
      append_text_run(config, scratch, state, out);
      pos = end;
    }
  }
  if (pos == line.size()) return true;
  out.resize(out_size);
  return false;
}

}  // namespace sulvaro
