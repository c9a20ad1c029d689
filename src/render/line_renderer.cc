#include "render/line_renderer.h"

#include "io/byte_scan.h"
#include "iscii/iscii.h"

namespace sulvaro {

LineRenderer::LineRenderer(const Config& config)
    : config_(config), markup_(config), runs_(config.table) {}

bool LineRenderer::feed(std::string_view line, ByteBuffer& out) {
  const size_t out_size = out.size();
  const char* const end = line.data() + line.size();
  const char* p = line.data();
  while (p != end) {
    const unsigned char c = *p;
    if (iscii::is_iscii(c)) {
      const FoundRun run = RunConverter::find_run(p, end);
      if (run.bytes.size() >= kRunLimit) break;
      markup_.open_font_for_iscii(out);
      runs_.append(run, out);
      p += run.bytes.size();
    } else if (c <= 0x20 || config_.punctuation.test(c)) {
      out += static_cast<char>(c);
      ++p;
    } else {
      // A text run lasts to the next ISCII byte, NUL or LF (which it takes).
      const char* stop = scan::find_first(p, end, scan::has_high_or_zero);
      if (const char* lf = scan::find_byte(p, stop, '\n'); lf != stop) stop = lf + 1;
      if (static_cast<size_t>(stop - p) >= kRunLimit) break;
      markup_.append_text_run(std::string_view(p, stop - p), out);
      p = stop;
    }
  }
  if (p == end) return true;
  out.truncate(out_size);
  return false;
}

}  // namespace sulvaro
