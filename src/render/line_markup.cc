#include "render/line_markup.h"

#include "render/font_markup.h"
#include "render/line_tag_scan.h"

namespace sulvaro {
namespace {

// The same-font mode's FONT end tag, on a line of its own.
constexpr std::string_view kFontEndLine = "\n</FONT>\n";

std::string on_a_line(std::string_view tag) {
  std::string line(1, '\n');
  line += tag;
  line += '\n';
  return line;
}

}  // namespace

LineMarkup::LineMarkup(const Config& config)
    : same_font_(config.same_font()),
      font_start_(font_start_tag(config.indian_face)),
      head_font_start_(on_a_line(font_start_tag(config.indian_face))),
      body_font_start_(on_a_line(font_start_tag(config.indian_face, " = "))),
      hidden_field_(line_mode_hidden_field(config.indian_face)) {}

void LineMarkup::append_text_run(std::string_view run, ByteBuffer& out) {
  if (state_.font_open && !same_font_) {
    state_.font_open = false;
    out += kFontEndTag;
  }
  if (plain_runs_.holds(run)) {
    out += run;
    return;
  }
  // SUBMIT counts only once a form has been seen, but is looked for in
  // every run: a run kept as plain holds it nowhere.
  const TagScan tags = scan_tags(run);
  if (!tags.submit && !tags.found_any()) plain_runs_.keep(run);
  if (apply_structure_rule(run, tags, out)) return;
  if (tags.submit && state_.form_seen) {
    out += run;
    out += hidden_field_;
  } else {
    if (tags[Tag::kFormStart].found()) state_.form_seen = true;
    out += run;
  }
}

// The rules of the base, document, head and body tags: false, with
// nothing written, when none applies.  The run goes out in every case; a
// rule adds around it, and the tag whose rule applies is rewritten there
// when it is i-prefixed.
bool LineMarkup::apply_structure_rule(std::string_view run, const TagScan& tags,
                                      ByteBuffer& out) {
  if (!tags.found_other_than(Tag::kFormStart)) return false;
  auto append_run = [&](Tag tag) {
    const size_t run_at = out.size();
    out += run;
    const TagMatch match = tags[tag];
    if (match.i_prefixed) rewrite_i_prefixed(out.data() + run_at, tag, match);
  };
  auto append_run_then = [&](const std::string& font_start) {
    out += run;
    if (same_font_) out += font_start;
  };
  if (tags[Tag::kBase].found()) {
    append_run(Tag::kBase);
  } else if (!state_.document_begun && tags[Tag::kDocumentStart].found()) {
    state_.document_begun = true;
    append_run(Tag::kDocumentStart);
  } else if (!state_.head_begun && tags[Tag::kHeadStart].found()) {
    state_.head_begun = true;
    append_run_then(head_font_start_);
  } else if (tags[Tag::kHeadEnd].found()) {
    if (same_font_) out += kFontEndLine;
    out += run;
  } else if (!state_.body_begun && tags[Tag::kBodyStart].found()) {
    state_.body_begun = true;
    state_.head_begun = true;
    append_run_then(body_font_start_);
  } else if (tags[Tag::kBodyEnd].found() || tags[Tag::kDocumentEnd].found()) {
    if (same_font_) out += kFontEndLine;
    // Only the document end's finder is asked when there is a body end.
    if (tags[Tag::kBodyEnd].found()) {
      out += run;
    } else {
      append_run(Tag::kDocumentEnd);
    }
  } else {
    return false;
  }
  return true;
}

void LineMarkup::finish(ByteBuffer& out) {
  if (state_.font_open) out += kFontEndTag;
  state_ = MarkupState();
}

}  // namespace sulvaro
