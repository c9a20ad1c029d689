#include "render/text_renderer.h"

#include "io/byte_scan.h"
#include "iscii/iscii.h"

namespace sulvaro {

TextRenderer::TextRenderer(ScriptSwitch& scripts)
    : scripts_(scripts), runs_(&scripts.runs()), run_(*runs_) {}

void TextRenderer::begin_page() {
  runs_ = &scripts_.runs();
  run_.use(*runs_);
}

bool TextRenderer::feed(std::string_view bytes, ByteBuffer& out) {
  if (atr_pending_ && !bytes.empty()) {
    atr_pending_ = false;
    switch_to(bytes[0], out);
    bytes.remove_prefix(1);
  }
  while (!bytes.empty()) {
    // ATR bytes, and line ends while another script than the page's is
    // on, are where the script changes.
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    const char* special = scan::find_byte(p, end, static_cast<char>(iscii::kAtr));
    if (scripts_.switched()) special = scan::find_byte(p, special, '\n');
    convert(std::string_view(p, special - p), out);
    if (special == end) break;
    if (*special == '\n') {
      convert("\n", out);
      if (scripts_.line_end()) begin_page();
      bytes.remove_prefix(special + 1 - p);
      continue;
    }
    end_run(out);
    if (special + 1 == end) {
      atr_pending_ = true;
      break;
    }
    switch_to(special[1], out);
    bytes.remove_prefix(special + 2 - p);
  }
  return true;
}

void TextRenderer::switch_to(unsigned char code, ByteBuffer& out) {
  end_run(out);
  if (scripts_.switch_to(code)) begin_page();
}

void TextRenderer::end_run(ByteBuffer& out) {
  if (run_open_) run_.end(out);
  run_open_ = false;
}

// Converts bytes without ATR: ISCII runs, the last of which may go on in
// the next bytes, and the bytes between them.
void TextRenderer::convert(std::string_view bytes, ByteBuffer& out) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  if (run_open_ && p != end) {
    if (iscii::is_iscii(static_cast<unsigned char>(*p))) {
      const FoundRun run = RunConverter::find_run(p, end);
      run_.add(run.bytes, out);
      p += run.bytes.size();
      if (p == end) return;
    }
    end_run(out);
  }
  while (p != end) {
    if (iscii::is_iscii(static_cast<unsigned char>(*p))) {
      const FoundRun run = RunConverter::find_run(p, end);
      p += run.bytes.size();
      if (p != end) {
        runs_->append(run, out);
      } else {
        run_.add(run.bytes, out);  // it may go on in the next bytes
        run_open_ = true;
      }
    } else {
      const char* stop = scan::find_high(p, end);
      out.append(std::string_view(p, stop - p));
      p = stop;
    }
  }
}

void TextRenderer::finish(ByteBuffer& out) {
  end_run(out);
  atr_pending_ = false;
}

}  // namespace sulvaro
