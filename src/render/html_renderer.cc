#include "render/html_renderer.h"

#include <algorithm>
#include <cstring>

#include "io/ascii.h"
#include "io/byte_scan.h"
#include "io/html_escape.h"
#include "iscii/iscii.h"
#include "render/font_markup.h"
#include "render/html_elements.h"

namespace sulvaro {
namespace {

// More open elements than this are not followed (a page nests far less).
constexpr size_t kMaxOpenElements = 1024;

bool is_iscii(char c) { return iscii::is_iscii(static_cast<unsigned char>(c)); }

}  // namespace

HtmlRenderer::HtmlRenderer(const Config& config)
    : scanner_(*this),
      own_runs_(std::make_unique<RunConverter>(config.table)),
      runs_(own_runs_.get()),
      run_(*runs_) {
  use_page_config(config);
}

HtmlRenderer::HtmlRenderer(ScriptSwitch& scripts)
    : scripts_(&scripts), scanner_(*this), runs_(&scripts.runs()), run_(*runs_) {
  use_page_config(scripts.page_config());
}

void HtmlRenderer::use_page_config(const Config& config) {
  config_ = &config;
  same_font_ = config.same_font();
  font_start_ = font_start_tag(escape_html(config.indian_face));
  hidden_field_ = html_mode_hidden_field(escape_html(config.indian_face));
}

void HtmlRenderer::begin_page() {
  if (scripts_ == nullptr) return;
  use_page_config(scripts_->page_config());
  for (std::string& start : script_font_starts_) start.clear();
  use_current_script(*scripts_);
}

// The current script's converter, for the runs from here on (when it is
// another, no run is under way).
void HtmlRenderer::use_current_script(ScriptSwitch& scripts) {
  RunConverter& runs = scripts.runs();
  if (&runs == runs_) return;
  runs_ = &runs;
  run_.use(runs);
}

bool HtmlRenderer::feed(std::string_view bytes, ByteBuffer& out) {
  if (scripts_ != nullptr) {
    follow_scripts(*scripts_, bytes, out);
  } else {
    skip_codes(bytes, out);
  }
  return true;
}

// With one table: ATR and EXT take the byte after them along, and the
// rest goes to the scanner.
void HtmlRenderer::skip_codes(std::string_view bytes, ByteBuffer& out) {
  if (skip_next_byte_ && !bytes.empty()) {
    bytes.remove_prefix(1);
    skip_next_byte_ = false;
  }
  while (!bytes.empty()) {
    const char* const begin = bytes.data();
    const char* special =
        scan::find_byte(begin, begin + bytes.size(), static_cast<char>(iscii::kAtr));
    special = scan::find_byte(begin, special, static_cast<char>(iscii::kExt));
    const size_t at = special - begin;
    scan(bytes.substr(0, at), out);
    if (at == bytes.size()) break;
    if (at + 1 == bytes.size()) {
      skip_next_byte_ = true;
      break;
    }
    bytes.remove_prefix(at + 2);
  }
}

// Following the page's scripts (ScriptSwitch::split()): each stretch of
// one script goes to the scanner, its held run ended before the script
// changes.
void HtmlRenderer::follow_scripts(ScriptSwitch& scripts, std::string_view bytes,
                                  ByteBuffer& out) {
  scripts.split(
      bytes,
      [&](std::string_view stretch) {
        use_current_script(scripts);
        scan(stretch, out);
        return true;
      },
      [&] { end_run(out); });
}

void HtmlRenderer::scan(std::string_view bytes, ByteBuffer& out) {
  if (!bytes.empty()) scanner_.feed(bytes, out);
}

void HtmlRenderer::finish(ByteBuffer& out) {
  // A page that ends inside a comment, a tag or a script left open gets
  // no end tags there: they would be its text.  The browser closes the
  // FONT elements at the end.
  const bool closable = scanner_.in_text();
  scanner_.finish(out);
  end_run(out);
  if (closable) {
    close_passage(out);
    close_body_font_if_balanced(out);
  }
  passage_open_ = false;
  skip_next_byte_ = false;
  if (scripts_ != nullptr) scripts_->end_page();
  body_font_started_ = body_font_open_ = frameset_ = false;
  body_font_depth_ = 0;
  open_elements_.clear();
}

// Writes `bytes`, its ISCII runs converted (they are whole: a tag is).
void HtmlRenderer::write_converted(std::string_view bytes, ByteBuffer& out) {
  if (!scan::any_high(bytes.data(), bytes.size())) {  // as most tags
    out.append(bytes);
    return;
  }
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p != end) {
    const char* ascii_end = scan::find_high(p, end);
    out.append(std::string_view(p, ascii_end - p));
    if (ascii_end == end) break;
    const FoundRun run = RunConverter::find_run(ascii_end, end);
    runs_->append(run, out);
    p = ascii_end + run.bytes.size();
  }
}

void HtmlRenderer::end_run(ByteBuffer& out) {
  if (run_context_ != Context::kNone) run_.end(out);
  run_context_ = Context::kNone;
}

void HtmlRenderer::close_passage(ByteBuffer& out) {
  if (passage_open_) out += kFontEndTag;
  passage_open_ = false;
}

void HtmlRenderer::start_body_font(ByteBuffer& out) {
  out += font_start_;
  body_font_started_ = body_font_open_ = true;
  body_font_depth_ = open_elements_.size();
}

void HtmlRenderer::close_body_font_if_balanced(ByteBuffer& out) {
  if (body_font_open_ && open_elements_.size() == body_font_depth_) {
    out += kFontEndTag;
    body_font_open_ = false;
  }
}

// FONT elements stand where text-level markup may: not inside SELECT or
// OPTION, and not straight inside a table, outside its cells (where a
// browser moves text out of the table).
bool HtmlRenderer::font_allowed_here() const {
  for (auto it = open_elements_.rbegin(); it != open_elements_.rend(); ++it) {
    if (it->flags & kNoFont) return false;
    if (it->flags & kCell) return true;
  }
  return true;
}

// Whether no FONT element can open or close here: in other bytes, and in
// text once the same-font element has begun.  Then runs and the bytes
// between them go straight through.
bool HtmlRenderer::fonts_settled(Context context) const {
  return context != Context::kText ||
         (same_font_ && (body_font_started_ || frameset_) && !passage_open_ &&
          (scripts_ == nullptr || !scripts_->switched()));
}

// The FONT start tag that ISCII text of the current script wants around
// it, beyond the body's: the face of its script, unless the body's FONT
// element carries that face.  nullptr for none.
const std::string* HtmlRenderer::wanted_passage_font() {
  if (scripts_ == nullptr || !scripts_->switched())
    return same_font_ ? nullptr : &font_start_;
  const std::string& face = scripts_->config().indian_face;
  if (same_font_ && face == config_->indian_face) return nullptr;
  std::string& start = script_font_starts_[scripts_->script().number];
  if (start.empty()) start = font_start_tag(escape_html(face));
  return &start;
}

// In front of an ISCII run of text: the body's FONT element, or a
// passage's in its script's face.
void HtmlRenderer::open_fonts_for_iscii(ByteBuffer& out) {
  open_body_font(out);
  const std::string* wanted = wanted_passage_font();
  if (passage_open_ &&
      (wanted == nullptr || (wanted != passage_start_ && *wanted != *passage_start_)))
    close_passage(out);
  if (wanted != nullptr && !passage_open_ && font_allowed_here()) {
    out += *wanted;
    passage_open_ = true;
    passage_start_ = wanted;
  }
}

// Goes on with the run held from the last call, or ends it.  False when
// the run takes all of [p, end) and may go on further.
bool HtmlRenderer::continue_run(const char*& p, const char* end, Context context,
                                bool run_ends, ByteBuffer& out) {
  if (run_context_ == context) {
    if (p == end) return false;
    if (is_iscii(*p)) {
      const FoundRun run = RunConverter::find_run(p, end);
      p += run.bytes.size();
      run_.add(run.bytes, out);
      if (p == end && !run_ends) return false;
    }
  }
  end_run(out);
  return true;
}

// Converts text or other bytes: ISCII runs, which may go on in the next
// call unless `run_ends`, and the bytes between them.
void HtmlRenderer::convert(std::string_view bytes, Context context, bool run_ends,
                           ByteBuffer& out) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  if (run_context_ != Context::kNone && !continue_run(p, end, context, run_ends, out))
    return;
  bool settled = fonts_settled(context);
  while (p != end) {
    if (is_iscii(*p)) {
      const FoundRun run = RunConverter::find_run(p, end);
      p += run.bytes.size();
      if (!settled) {
        open_fonts_for_iscii(out);
        settled = fonts_settled(context);
      }
      if (p != end || run_ends) {
        runs_->append(run, out);  // whole
      } else {
        run_.add(run.bytes, out);  // it may go on in the next call
        run_context_ = context;
      }
    } else if (settled && end - p >= 2 && is_iscii(p[1])) {
      out.push_back(*p++);  // most often, a blank between two words
    } else {
      const char* stop = scan::find_high(p, end);
      const std::string_view ascii(p, stop - p);
      p = stop;
      // Text may close a passage or begin the body.
      if (context == Context::kText &&
          (passage_open_ || (same_font_ && !body_font_started_ && !frameset_))) {
        write_text(ascii, out);
        settled = fonts_settled(context);
      } else {
        out.append(ascii);
      }
    }
  }
}

// Writes text between ISCII runs: blanks, line ends and listed punctuation
// keep a passage open; the first other byte closes it, and is content of
// the body.
void HtmlRenderer::write_text(std::string_view ascii, ByteBuffer& out) {
  size_t kept = 0;
  while (kept < ascii.size() &&
         (static_cast<unsigned char>(ascii[kept]) <= 0x20 ||
          config_->punctuation.test(static_cast<unsigned char>(ascii[kept]))))
    ++kept;
  out.append(ascii.substr(0, kept));
  if (kept == ascii.size()) return;
  close_passage(out);
  if (!body_font_started_) {
    size_t blanks = 0;
    while (kept + blanks < ascii.size() && ascii::is_html_space(ascii[kept + blanks]))
      ++blanks;
    out.append(ascii.substr(kept, blanks));
    kept += blanks;
    if (kept < ascii.size()) open_body_font(out);
  }
  out.append(ascii.substr(kept));
}

void HtmlRenderer::text(std::string_view bytes, bool lt_follows, ByteBuffer& out) {
  convert(bytes, Context::kText, lt_follows, out);
}

void HtmlRenderer::other(std::string_view bytes, ByteBuffer& out) {
  if (run_context_ == Context::kText) end_run(out);
  close_passage(out);
  convert(bytes, Context::kOther, false, out);
}

void HtmlRenderer::tag(const HtmlTag& tag, ByteBuffer& out) {
  end_run(out);
  close_passage(out);
  std::string_view raw = tag.raw;
  std::string_view name = tag.name;
  // i-prefixed tags: the bytes before the i move over it, a blank takes
  // their place.
  const bool rewrite = tag.end ? name == "ihtml" : (name == "ihtml" || name == "ibase");
  if (rewrite) {
    name.remove_prefix(1);
    out += tag.end ? " </" : " <";
    raw.remove_prefix(tag.end ? 3 : 2);
  }
  if (tag.end) {
    // It closes the innermost open element of its name, and those inside.
    if (name == "body" || name == "html") close_body_font_if_balanced(out);
    write_converted(raw, out);
    auto open = std::find_if(open_elements_.rbegin(), open_elements_.rend(),
                             [&](const OpenElement& e) { return e.name == name; });
    if (open != open_elements_.rend())
      open_elements_.erase(std::next(open).base(), open_elements_.end());
    return;
  }
  if (name == "frameset") frameset_ = true;
  const uint8_t flags = rewrite ? element_flags(name) : tag.flags;
  if (!(flags & (kInHead | kBeforeBody))) open_body_font(out);
  write_converted(raw, out);
  if (!(flags & kVoid) && open_elements_.size() < kMaxOpenElements)
    open_elements_.push_back({std::string(name), flags});
  if (name == "body") open_body_font(out);
  if (name == "form") out += hidden_field_;
}

}  // namespace sulvaro
