#include "render/text_renderer.h"

#include "io/byte_scan.h"
#include "iscii/iscii.h"

namespace sulvaro {

TextRenderer::TextRenderer(ScriptSwitch& scripts)
    : scripts_(scripts), runs_(&scripts.runs()), run_(*runs_) {}

void TextRenderer::begin_page() { use_current_script(); }

bool TextRenderer::feed(std::string_view bytes, ByteBuffer& out) {
  return scripts_.split(
      bytes,
      [&](std::string_view stretch) {
        use_current_script();
        convert(stretch, out);
        return true;
      },
      [&] { end_run(out); });
}

// The current script's converter, for the runs from here on (none is
// under way).
void TextRenderer::use_current_script() {
  RunConverter& runs = scripts_.runs();
  if (&runs == runs_) return;
  runs_ = &runs;
  run_.use(runs);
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
        // Most words are followed by one blank and the next word: the
        // blank goes out here, without a search for where ASCII ends.
        if (end - p >= 2 && p[0] == ' ' &&
            iscii::is_iscii(static_cast<unsigned char>(p[1]))) {
          out += ' ';
          ++p;
        }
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
  scripts_.end_page();
}

}  // namespace sulvaro
