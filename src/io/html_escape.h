// Text made safe to write into HTML, as an attribute value between double
// quotes or as the content of an element:
//
//   escape_html("Noto \"Sans\" <&>") == "Noto &quot;Sans&quot; &lt;&amp;&gt;"
#ifndef SULVARO_IO_HTML_ESCAPE_H_
#define SULVARO_IO_HTML_ESCAPE_H_

#include <string>
#include <string_view>

namespace sulvaro {

inline std::string escape_html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace sulvaro

#endif  // SULVARO_IO_HTML_ESCAPE_H_
