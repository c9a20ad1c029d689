// What the HTML-aware mode needs to know of an element, by its name.
#ifndef SULVARO_RENDER_HTML_ELEMENTS_H_
#define SULVARO_RENDER_HTML_ELEMENTS_H_

#include <cstdint>
#include <string_view>

namespace sulvaro {

enum ElementFlags : uint8_t {
  kVoid = 1,         // has no end tag
  kInHead = 2,       // belongs in the head: is not the body's content
  kNoFont = 4,       // no FONT element straight inside: a form list, or a
                     // table outside its cells (a browser moves text out)
  kCell = 8,         // a table cell or caption: FONT elements allowed again
  kRawText = 16,     // its content is raw text, up to its end tag
  kBeforeBody = 32,  // body, frameset, frame, noframes: not in the head,
                     // nor the body's content
};

// The flags of the element named `name` (in lower case); 0 for an element
// with none, or one not known.
//   element_flags("br") == kVoid
//   element_flags("script") == (kInHead | kRawText)
uint8_t element_flags(std::string_view name);

}  // namespace sulvaro

#endif  // SULVARO_RENDER_HTML_ELEMENTS_H_
