#include "render/html_converter.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "io/byte_scan.h"
#include "render/html_elements.h"
#include "iscii/iscii.h"

namespace sulvaro {
namespace {

// More open elements than this are not followed (a page nests far less).
constexpr size_t kMaxOpenElements = 1024;

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// `text` fit for an attribute value between double quotes.
std::string escape_attribute(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '"') out += "&quot;";
    else if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else out += c;
  }
  return out;
}

}  // namespace

HtmlConverter::HtmlConverter(const Config& config, RunConverter& runs)
    : config_(config),
      same_font_(config.same_font()),
      font_start_("<FONT FACE=\"" + escape_attribute(config.indian_face) + "\">"),
      hidden_field_("<INPUT TYPE=\"HIDDEN\" NAME=\"font\" VALUE=\"" +
                    escape_attribute(config.indian_face) + "\">"),
      scanner_(*this),
      runs_(runs),
      run_(runs) {}

void HtmlConverter::feed(std::string_view bytes, ByteBuffer& out) {
  out_ = &out;
  // ATR and EXT take the byte after them along; the rest goes on.
  if (skip_next_byte_ && !bytes.empty()) {
    bytes.remove_prefix(1);
    skip_next_byte_ = false;
  }
  while (!bytes.empty()) {
    size_t special = bytes.size();
    for (unsigned char code : {iscii::kAtr, iscii::kExt}) {
      const void* found = std::memchr(bytes.data(), code, special);
      if (found != nullptr) special = static_cast<const char*>(found) - bytes.data();
    }
    scan(bytes.substr(0, special));
    if (special == bytes.size()) break;
    if (special + 1 == bytes.size()) {
      skip_next_byte_ = true;
      break;
    }
    bytes.remove_prefix(special + 2);
  }
  out_ = nullptr;
}

void HtmlConverter::scan(std::string_view bytes) {
  if (!bytes.empty()) scanner_.feed(bytes);
}

void HtmlConverter::finish(ByteBuffer& out) {
  out_ = &out;
  scanner_.finish();
  end_run();
  close_passage();
  close_body_font_if_balanced();
  out_ = nullptr;
  skip_next_byte_ = false;
  body_font_started_ = body_font_open_ = frameset_ = false;
  body_font_depth_ = 0;
  open_elements_.clear();
}

// Writes `bytes`, its ISCII runs converted (they are whole: a tag is).
void HtmlConverter::write_converted(std::string_view bytes) {
  if (!scan::any_high(bytes.data(), bytes.size())) {  // as most tags

    out_->append(bytes);
    return;
  }
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p != end) {
    const char* ascii_end = scan::find_high(p, end);
    out_->append(std::string_view(p, ascii_end - p));
    if (ascii_end == end) break;
    const FoundRun run = RunConverter::find_run(ascii_end, end);
    runs_.append(run, *out_);
    p = ascii_end + run.bytes.size();
  }
}

void HtmlConverter::end_run() {
  if (run_context_ != Context::kNone) run_.end(*out_);
  run_context_ = Context::kNone;
}

void HtmlConverter::close_passage() {
  if (passage_open_) *out_ += "</FONT>";
  passage_open_ = false;
}

void HtmlConverter::start_body_font() {
  *out_ += font_start_;
  body_font_started_ = body_font_open_ = true;
  body_font_depth_ = open_elements_.size();
}

void HtmlConverter::close_body_font_if_balanced() {
  if (body_font_open_ && open_elements_.size() == body_font_depth_) {
    *out_ += "</FONT>";
    body_font_open_ = false;
  }
}

// FONT elements stand where text-level markup may: not inside SELECT or
// OPTION, and not straight inside a table, outside its cells (where a
// browser moves text out of the table).
bool HtmlConverter::font_allowed_here() const {
  for (auto it = open_elements_.rbegin(); it != open_elements_.rend(); ++it) {
    if (it->flags & kNoFont) return false;
    if (it->flags & kCell) return true;
  }
  return true;
}

// Converts text or other bytes: ISCII runs, which may go on in the next
// call unless `run_ends`, and the bytes between them.
void HtmlConverter::convert(std::string_view bytes, Context context, bool run_ends) {
  ByteBuffer& out = *out_;
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  // A run held from the last call goes on, or ends.
  if (run_context_ != Context::kNone) {
    if (run_context_ == context) {
      if (p == end) return;
      if (iscii::is_iscii(static_cast<unsigned char>(*p))) {
        const FoundRun run = RunConverter::find_run(p, end);
        p += run.bytes.size();
        run_.add(run.bytes, out);
        if (p == end && !run_ends) return;
      }
    }
    end_run();
  }
  // Whether no FONT element can open or close here: in other bytes, and
  // in text once the same-font element has begun.  Then runs and the
  // bytes between them go straight through.
  auto settled = [&] {
    return context != Context::kText || (same_font_ && (body_font_started_ || frameset_));
  };
  bool fonts_settled = settled();
  while (p != end) {
    if (iscii::is_iscii(static_cast<unsigned char>(*p))) {
      const FoundRun run = RunConverter::find_run(p, end);
      p += run.bytes.size();
      if (!fonts_settled) {
        open_body_font();
        if (!same_font_ && !passage_open_ && font_allowed_here()) {
          out += font_start_;
          passage_open_ = true;
        }
        fonts_settled = settled();
      }
      if (p != end || run_ends) {
        runs_.append(run, out);  // whole
      } else {
        run_.add(run.bytes, out);  // it may go on in the next call
        run_context_ = context;
      }
      continue;
    }
    if (fonts_settled && end - p >= 2 && iscii::is_iscii(static_cast<unsigned char>(p[1]))) {
      out.push_back(*p++);  // most often, a blank between two words
      continue;
    }
    const char* stop = scan::find_high(p, end);
    const std::string_view ascii(p, stop - p);
    p = stop;
    // Text may close a passage or begin the body.
    if (context == Context::kText &&
        (passage_open_ || (same_font_ && !body_font_started_ && !frameset_))) {
      write_text(ascii);
      fonts_settled = settled();
    } else {
      out.append(ascii);
    }
  }
}

// Writes text between ISCII runs: blanks, line ends and listed punctuation
// keep a passage open; the first other byte closes it, and is content of
// the body.
void HtmlConverter::write_text(std::string_view ascii) {
  size_t kept = 0;
  while (kept < ascii.size() &&
         (static_cast<unsigned char>(ascii[kept]) <= 0x20 ||
          config_.punctuation.test(static_cast<unsigned char>(ascii[kept]))))
    ++kept;
  out_->append(ascii.substr(0, kept));
  if (kept == ascii.size()) return;
  close_passage();
  if (!body_font_started_) {
    size_t blanks = 0;
    while (kept + blanks < ascii.size() && is_blank(ascii[kept + blanks])) ++blanks;
    out_->append(ascii.substr(kept, blanks));
    kept += blanks;
    if (kept < ascii.size()) open_body_font();
  }
  out_->append(ascii.substr(kept));
}

void HtmlConverter::text(std::string_view bytes, bool lt_follows) {
  convert(bytes, Context::kText, lt_follows);
}

void HtmlConverter::other(std::string_view bytes) {
  if (run_context_ == Context::kText) end_run();
  close_passage();
  convert(bytes, Context::kOther);
}

void HtmlConverter::tag(const HtmlTag& tag) {
  end_run();
  close_passage();
  std::string_view raw = tag.raw;
  std::string_view name = tag.name;
  // i-prefixed tags: the bytes before the i move over it, a blank takes
  // their place.
  const bool rewrite = tag.end ? name == "ihtml" : (name == "ihtml" || name == "ibase");
  if (rewrite) {
    name.remove_prefix(1);
    *out_ += tag.end ? " </" : " <";
    raw.remove_prefix(tag.end ? 3 : 2);
  }
  if (tag.end) {
    if (name == "body" || name == "html") close_body_font_if_balanced();
    write_converted(raw);
    auto open = std::find_if(open_elements_.rbegin(), open_elements_.rend(),
                             [&](const OpenElement& e) { return e.name == name; });
    if (open != open_elements_.rend())
      open_elements_.erase(std::next(open).base(), open_elements_.end());
    return;
  }
  if (name == "frameset") frameset_ = true;
  const uint8_t flags = rewrite ? element_flags(name) : tag.flags;
  if (!(flags & kInHead)) open_body_font();
  write_converted(raw);
  if (!(flags & kVoid) && open_elements_.size() < kMaxOpenElements)
    open_elements_.push_back({std::string(name), flags});
  if (name == "body") open_body_font();
  if (name == "form") *out_ += hidden_field_;
}

}  // namespace sulvaro
