// What the HTML-aware mode needs to know of an HTML element, by its name:
// where it may stand, how the tokenizer reads its content, and how the
// HTML5 tree builder treats it (the categories of its "stack of open
// elements" rules, as far as render/html_tree_model.h follows them).
#ifndef SULVARO_RENDER_HTML_ELEMENTS_H_
#define SULVARO_RENDER_HTML_ELEMENTS_H_

#include <cstdint>
#include <string_view>

namespace sulvaro {

enum ElementFlags : uint16_t {
  kVoid = 1,              // has no end tag
  kInHead = 2,            // belongs in the head: is not the body's content
  kFormList = 4,          // select, option, optgroup, datalist: no FONT inside
  kCell = 8,              // td, th, caption: text there is a cell's again
  kRawText = 16,          // its content is raw text, up to its end tag
  kBeforeBody = 32,       // body, frameset, frame, noframes
  kTableText = 64,        // table, tbody, thead, tfoot, tr: text straight inside
                          // is moved out of the table, its leading blanks too
  kSpecial = 128,         // the tree builder's "special" category: an end tag
                          // of another name does not close it
  kScopeEnd = 256,        // its end tag closes it only "in scope"
  kScopeBoundary = 512,   // ends the scope that end tags look for it in
  kFormatting = 1024,     // a formatting element: the parser re-opens it
  kMarker = 2048,         // opens a new level of re-opened formatting
  kLeavesForeign = 4096,  // its start tag ends SVG or MathML content
  kNoReopen = 8192,       // its start tag does not re-open formatting
                          // elements first (most do, as text does)
  kClosesP = 16384,       // its start tag closes an open P first
};

// The longest name kept: longer ones have no flags.
inline constexpr size_t kLongestElementName = 16;

// The flags of the element named `name` (in lower case); 0 for an element
// with none, or one not known.
//   element_flags("br") & kVoid
//   element_flags("script") & kRawText
uint16_t element_flags(std::string_view name);

}  // namespace sulvaro

#endif  // SULVARO_RENDER_HTML_ELEMENTS_H_
