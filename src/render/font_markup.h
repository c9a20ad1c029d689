// The markup that carries the Indian face: FONT elements around converted
// text and the hidden field that forms send it in.  Each mode's strings
// are built here once, from the face, and nowhere else.
//
//   font_start_tag("F")         == "<FONT FACE=\"F\">"
//   font_start_tag("F", " = ")  == "<FONT FACE = \"F\">"
//
// The line-by-line mode writes the face as the font specification file
// gives it; the HTML-aware mode escapes it first (io/html_escape.h).
#ifndef SULVARO_RENDER_FONT_MARKUP_H_
#define SULVARO_RENDER_FONT_MARKUP_H_

#include <string>
#include <string_view>

namespace sulvaro {

inline constexpr std::string_view kFontEndTag = "</FONT>";

// A FONT start tag naming `face`, with `equals` between FACE and the
// quoted face.
inline std::string font_start_tag(std::string_view face, std::string_view equals = "=") {
  std::string tag = "<FONT FACE";
  tag += equals;
  tag += '"';
  tag += face;
  tag += "\">";
  return tag;
}

// The line-by-line mode's hidden field after a submit button, its blanks
// and the line break after it as the mode has always written them.
inline std::string line_mode_hidden_field(std::string_view face) {
  return "<INPUT  TYPE=  \"HIDDEN\"  NAME =\"font\"  SIZE =20 VALUE =\"" +
         std::string(face) + "\" MAXLENGTH=\"25\"><BR>";
}

// The HTML-aware mode's hidden field, right after a form's start tag;
// `escaped_face` is fit for an attribute value.
inline std::string html_mode_hidden_field(std::string_view escaped_face) {
  return "<INPUT TYPE=\"HIDDEN\" NAME=\"font\" VALUE=\"" + std::string(escaped_face) +
         "\">";
}

// The same field as a hidden TEXTAREA, for where an INPUT would make the
// parser re-open formatting elements and the form offers no other place:
// a TEXTAREA start tag re-opens none, and is sent with its form too.
inline std::string html_mode_hidden_textarea(std::string_view escaped_face) {
  return "<TEXTAREA NAME=\"font\" HIDDEN>" + std::string(escaped_face) + "</TEXTAREA>";
}

}  // namespace sulvaro

#endif  // SULVARO_RENDER_FONT_MARKUP_H_
