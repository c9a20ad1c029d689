#include "render/markup.h"

#include "render/tag_detectors.h"

namespace sulvaro {
namespace {

constexpr std::string_view kFontEnd = "\n</FONT>\n";

}  // namespace

void append_text_run(const Config& config, std::string_view run,
                     MarkupState& state, ByteBuffer& out) {
  const bool same_font = config.same_font();
  // The run goes out in every case; a rule adds around it, and the tag
  // whose rule applies is rewritten there when it is i-prefixed.
  auto append_run = [&](Tag tag, const TagMatch& match) {
    const size_t run_at = out.size();
    out += run;
    if (match.i_prefixed) rewrite_i_prefixed(out.data() + run_at, tag, match);
  };
  auto font_start = [&](std::string_view opening) {
    if (!same_font) return;
    out += opening;
    out += config.indian_face;
    out += "\">\n";
  };

  const TagScan tags = scan_tags(run);
  if (tags[Tag::kBase].found()) {
    append_run(Tag::kBase, tags[Tag::kBase]);
  } else if (!state.document_begun && tags[Tag::kDocumentStart].found()) {
    state.document_begun = true;
    append_run(Tag::kDocumentStart, tags[Tag::kDocumentStart]);
  } else if (!state.head_begun && tags[Tag::kHeadStart].found()) {
    state.head_begun = true;
    out += run;
    font_start("\n<FONT FACE=\"");
  } else if (tags[Tag::kHeadEnd].found()) {
    if (same_font) out += kFontEnd;
    out += run;
  } else if (!state.body_begun && tags[Tag::kBodyStart].found()) {
    state.body_begun = true;
    state.head_begun = true;
    out += run;
    font_start("\n<FONT FACE = \"");
  } else if (tags[Tag::kBodyEnd].found() || tags[Tag::kDocumentEnd].found()) {
    if (same_font) out += kFontEnd;
    // Only the document end's finder is asked when there is a body end.
    if (tags[Tag::kBodyEnd].found()) {
      out += run;
    } else {
      append_run(Tag::kDocumentEnd, tags[Tag::kDocumentEnd]);
    }
  } else if (state.form_seen && has_submit(run)) {
    out += run;
    out += "<INPUT  TYPE=  \"HIDDEN\"  NAME =\"font\"  SIZE =20 VALUE =\"";
    out += config.indian_face;
    out += "\" MAXLENGTH=\"25\"><BR>";
  } else {
    if (tags[Tag::kFormStart].found()) state.form_seen = true;
    out += run;
  }
}

}  // namespace sulvaro
