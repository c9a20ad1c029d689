#include "render/markup.h"

#include "render/tag_detectors.h"

namespace sulvaro {
namespace {

constexpr std::string_view kFontEnd = "\n</FONT>\n";

}  // namespace

void handle_ascii(const Config& config, std::string& input,
                  std::string& output, MarkupFlags& flags) {
  const bool same_font = config.same_font();
  if (base_mark(input)) {
    output += input;
  } else if (!flags.html_flag && html_start_mark(input)) {
    flags.html_flag = true;
    output += input;
  } else if (!flags.head_flag && head_start_mark(input)) {
    flags.head_flag = true;
    output += input;
    if (same_font) {
      output += "\n<FONT FACE=\"";
      output += config.indian_fnt_nm;
      output += "\">\n";
    }
  } else if (head_end_mark(input)) {
    if (same_font) output += kFontEnd;
    output += input;
  } else if (!flags.body_flag && body_start_mark(input)) {
    flags.body_flag = true;
    flags.head_flag = true;
    output += input;
    if (same_font) {
      output += "\n<FONT FACE = \"";
      output += config.indian_fnt_nm;
      output += "\">\n";
    }
  } else if (body_end_mark(input) || html_end_mark(input)) {
    if (same_font) output += kFontEnd;
    output += input;
  } else if (flags.form_flag && submit_button(input)) {
    output += input;
    output += "<INPUT  TYPE=  \"HIDDEN\"  NAME =\"font\"  SIZE =20 VALUE =\"";
    output += config.indian_fnt_nm;
    output += "\" MAXLENGTH=\"25\"><BR>";
  } else {
    if (form(input)) flags.form_flag = true;
    output += input;
  }
}

}  // namespace sulvaro
