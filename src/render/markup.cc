#include "render/markup.h"

#include "render/tag_detectors.h"

namespace sulvaro {
namespace {

constexpr std::string_view kFontEnd = "\n</FONT>\n";

bool found(TagMatch match) { return match != TagMatch::kNotFound; }

}  // namespace

void append_text_run(const Config& config, std::string& run,
                     MarkupState& state, std::string& out) {
  const bool same_font = config.same_font();
  if (found(find_base(run))) {
    out += run;
  } else if (!state.document_begun && found(find_document_start(run))) {
    state.document_begun = true;
    out += run;
  } else if (!state.head_begun && found(find_head_start(run))) {
    state.head_begun = true;
    out += run;
    if (same_font) {
      out += "\n<FONT FACE=\"";
      out += config.indian_face;
      out += "\">\n";
    }
  } else if (found(find_head_end(run))) {
    if (same_font) out += kFontEnd;
    out += run;
  } else if (!state.body_begun && found(find_body_start(run))) {
    state.body_begun = true;
    state.head_begun = true;
    out += run;
    if (same_font) {
      out += "\n<FONT FACE = \"";
      out += config.indian_face;
      out += "\">\n";
    }
  } else if (found(find_body_end(run)) || found(find_document_end(run))) {
    if (same_font) out += kFontEnd;
    out += run;
  } else if (state.form_seen && found(find_submit(run))) {
    out += run;
    out += "<INPUT  TYPE=  \"HIDDEN\"  NAME =\"font\"  SIZE =20 VALUE =\"";
    out += config.indian_face;
    out += "\" MAXLENGTH=\"25\"><BR>";
  } else {
    if (found(find_form_start(run))) state.form_seen = true;
    out += run;
  }
}

}  // namespace sulvaro
