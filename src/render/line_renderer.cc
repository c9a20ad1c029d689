#include "render/line_renderer.h"

#include <algorithm>

#include "io/byte_scan.h"
#include "iscii/iscii.h"

namespace sulvaro {

LineRenderer::LineRenderer(const Config& config)
    : config_(&config),
      markup_(std::in_place, config),
      own_runs_(std::make_unique<RunConverter>(config.table)),
      runs_(own_runs_.get()) {}

LineRenderer::LineRenderer(ScriptSwitch& scripts)
    : scripts_(&scripts),
      config_(&scripts.page_config()),
      markup_(std::in_place, *config_),
      runs_(&scripts.runs()) {}

void LineRenderer::begin_page() {
  if (scripts_ == nullptr) return;
  config_ = &scripts_->page_config();
  markup_.emplace(*config_);
  runs_ = &scripts_->runs();
}

void LineRenderer::finish(ByteBuffer& out) {
  markup_->finish(out);
  atr_pending_ = false;
}

bool LineRenderer::feed(std::string_view line, ByteBuffer& out) {
  if (scripts_ != nullptr) return follow_scripts(*scripts_, line, out);
  return render(line, out);
}

// Renders the line in the stretches between ATR codes, each with its
// script's table; the line end returns to the page's script.
bool LineRenderer::follow_scripts(ScriptSwitch& scripts, std::string_view line,
                                  ByteBuffer& out) {
  const size_t out_size = out.size();
  if (atr_pending_ && !line.empty()) {
    atr_pending_ = false;
    scripts.switch_to(line[0]);
    runs_ = &scripts.runs();
    line.remove_prefix(1);
  }
  bool rendered = true;
  while (rendered) {
    const size_t atr = line.find(static_cast<char>(iscii::kAtr));
    rendered = render(line.substr(0, atr), out);
    if (atr == std::string_view::npos) break;
    if (atr + 1 == line.size()) {
      atr_pending_ = true;
    } else {
      scripts.switch_to(line[atr + 1]);
    }
    runs_ = &scripts.runs();
    line.remove_prefix(std::min(atr + 2, line.size()));
  }
  if (!rendered) {
    out.truncate(out_size);
    return false;
  }
  if (!line.empty() && line.back() == '\n' && scripts.line_end()) runs_ = &scripts.runs();
  return true;
}

bool LineRenderer::render(std::string_view line, ByteBuffer& out) {
  const size_t out_size = out.size();
  const char* const end = line.data() + line.size();
  const char* p = line.data();
  while (p != end) {
    const unsigned char c = *p;
    if (iscii::is_iscii(c)) {
      const FoundRun run = RunConverter::find_run(p, end);
      if (run.bytes.size() >= kRunLimit) break;
      markup_->open_font_for_iscii(out);
      runs_->append(run, out);
      p += run.bytes.size();
    } else if (c <= 0x20 || config_->punctuation.test(c)) {
      out += static_cast<char>(c);
      ++p;
    } else {
      // A text run lasts to the next ISCII byte, NUL or LF (which it takes).
      const char* stop = scan::find_first(p, end, scan::has_high_or_zero);
      if (const char* lf = scan::find_byte(p, stop, '\n'); lf != stop) stop = lf + 1;
      if (static_cast<size_t>(stop - p) >= kRunLimit) break;
      markup_->append_text_run(std::string_view(p, stop - p), out);
      p = stop;
    }
  }
  if (p == end) return true;
  out.truncate(out_size);
  return false;
}

}  // namespace sulvaro
