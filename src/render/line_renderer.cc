/*
 * Renders one line, or one piece of a line, by cutting it left to right into ISCII runs, single
 * bytes and text runs. A LineMarkup holds the page's markup state, and a RunConverter turns ISCII
 * runs into glyph text. In one-table mode the renderer owns its converter. When following scripts,
 * the config and the converter come from the ScriptSwitch, and begin_page() must run at each page
 * start to pick up the page's config and a fresh markup state. A refused line leaves the output at
 * the size it had before the call.
 */
#include "render/line_renderer.h"

#include <cassert>

#include "io/byte_scan.h"
#include "iscii/iscii.h"

namespace sulvaro {

// own_runs_ is declared before runs_, so it already exists when runs_ takes its pointer.
LineRenderer::LineRenderer(const Config& config)
    : config_(&config),
      markup_(std::in_place, config),
      own_runs_(std::make_unique<RunConverter>(config.table)),
      runs_(own_runs_.get()) {}

// own_runs_ stays empty here; runs_ points at the switch's converter for the current script.
LineRenderer::LineRenderer(ScriptSwitch& scripts)
    : scripts_(&scripts),
      config_(&scripts.page_config()),
      markup_(std::in_place, *config_),
      runs_(&scripts.runs()) {}

void LineRenderer::begin_page() {
  // In one-table mode nothing is rebuilt, so the markup state carries on from the previous page.
  if (scripts_ == nullptr) return;
  config_ = &scripts_->page_config();
  markup_.emplace(*config_);
  runs_ = &scripts_->runs();
}

// The markup first writes whatever it closes at the page's end; only then is the switch told the
// page is over.
void LineRenderer::finish(ByteBuffer& out) {
  markup_->finish(out);
  if (scripts_ != nullptr) scripts_->end_page();
}

bool LineRenderer::feed(std::string_view line, ByteBuffer& out) {
  // The only LF, if any, is the last byte. An empty line passes too, since size() - 1 then wraps
  // to the largest value.
  assert(line.find('\n') >= line.size() - 1);  // one line
  if (scripts_ != nullptr) return follow_scripts(*scripts_, line, out);
  return render(line, out);
}

// Renders the line in the stretches of one script (ScriptSwitch::split()),
// each with its script's table.
bool LineRenderer::follow_scripts(ScriptSwitch& scripts, std::string_view line,
                                  ByteBuffer& out) {
  const size_t out_size = out.size();
  const bool rendered = scripts.split(
      line,
      [&](std::string_view stretch) {
        // The switch may change script between stretches, so the converter is chosen again for
        // each one.
        runs_ = &scripts.runs();
        return render(stretch, out);
      },
      [] {});
  // render() rolls back only its own stretch, so a refusal drops the whole line, including
  // stretches already rendered.
  if (!rendered) out.truncate(out_size);
  return rendered;
}

bool LineRenderer::render(std::string_view line, ByteBuffer& out) {
  const size_t out_size = out.size();
  const char* const end = line.data() + line.size();
  const char* p = line.data();
  while (p != end) {
    const unsigned char c = *p;
    if (iscii::is_iscii(c)) {
      const FoundRun run = RunConverter::find_run(p, end);
      // Leaving the loop with p short of end makes the line refused and rolled back below.
      if (run.bytes.size() >= kRunLimit) break;
      // This is called before each ISCII run; the markup decides whether a FONT start tag is
      // actually written.
      markup_->open_font_for_iscii(out);
      runs_->append(run, out);
      p += run.bytes.size();
    } else if (c <= 0x20 || config_->punctuation.test(c)) {
      out += static_cast<char>(c);
      ++p;
    } else {
      // A text run lasts to the next ISCII byte or NUL, or to the end of
      // the line, taking its LF.
      const char* stop =
          scan::find_first_from(line.data(), p, end, scan::has_high_or_zero);
      // For example, 999 text bytes plus an LF make a 1000-byte run, which is refused.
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
