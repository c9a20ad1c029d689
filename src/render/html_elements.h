// What the HTML-aware mode needs to know of an HTML element, by its name:
// where it may stand, how the tokenizer reads its content, and how the
// HTML5 tree builder treats it (the categories of its "stack of open
// elements" rules, as far as render/html_tree_model.h follows them).
//
//   const ElementKind br = element_kind("br");
//   br.name == ElementName::kBr && (br.flags & kVoid)
//   element_kind("x-widget").name == ElementName::kUnknown
//
// Each name that the mode tells apart has its own ElementName, so that
// the tree model compares names as numbers; the names of SVG and MathML
// elements that it needs are among them, with no flags.
#ifndef SULVARO_RENDER_HTML_ELEMENTS_H_
#define SULVARO_RENDER_HTML_ELEMENTS_H_

#include <cstddef>
#include <cstdint>
#include <iterator>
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

// The names known, in lower case, with their flags: X(identifier, name,
// flags).
#define SULVARO_HTML_ELEMENTS(X)                                                       \
  X(kA, "a", kScopeEnd | kFormatting)                                                  \
  X(kAddress, "address", kSpecial | kScopeEnd | kNoReopen | kClosesP)                  \
  X(kApplet, "applet", kSpecial | kScopeEnd | kScopeBoundary | kMarker)                \
  X(kArea, "area", kVoid | kSpecial)                                                   \
  X(kArticle, "article", kSpecial | kScopeEnd | kNoReopen | kClosesP)                  \
  X(kAside, "aside", kSpecial | kScopeEnd | kNoReopen | kClosesP)                      \
  X(kB, "b", kScopeEnd | kFormatting | kLeavesForeign)                                 \
  X(kBase, "base", kVoid | kInHead | kSpecial | kNoReopen)                             \
  X(kBasefont, "basefont", kVoid | kInHead | kSpecial | kNoReopen)                     \
  X(kBgsound, "bgsound", kVoid | kInHead | kSpecial | kNoReopen)                       \
  X(kBig, "big", kScopeEnd | kFormatting | kLeavesForeign)                             \
  X(kBlockquote, "blockquote",                                                         \
    kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)                      \
  X(kBody, "body", kBeforeBody | kSpecial | kLeavesForeign | kNoReopen)                \
  X(kBr, "br", kVoid | kSpecial | kLeavesForeign)                                      \
  X(kButton, "button", kSpecial | kScopeEnd)                                           \
  X(kCaption, "caption", kCell | kSpecial | kScopeBoundary | kMarker | kNoReopen)      \
  X(kCenter, "center", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)   \
  X(kCode, "code", kScopeEnd | kFormatting | kLeavesForeign)                           \
  X(kCol, "col", kVoid | kSpecial | kNoReopen)                                         \
  X(kColgroup, "colgroup", kSpecial | kNoReopen)                                       \
  X(kDatalist, "datalist", kFormList)                                                  \
  X(kDd, "dd", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)           \
  X(kDetails, "details", kSpecial | kScopeEnd | kNoReopen | kClosesP)                  \
  X(kDialog, "dialog", kScopeEnd | kNoReopen | kClosesP)                               \
  X(kDir, "dir", kSpecial | kScopeEnd | kNoReopen | kClosesP)                          \
  X(kDiv, "div", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)         \
  X(kDl, "dl", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)           \
  X(kDt, "dt", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)           \
  X(kEm, "em", kScopeEnd | kFormatting | kLeavesForeign)                               \
  X(kEmbed, "embed", kVoid | kSpecial | kLeavesForeign)                                \
  X(kFieldset, "fieldset", kSpecial | kScopeEnd | kNoReopen | kClosesP)                \
  X(kFigcaption, "figcaption", kSpecial | kScopeEnd | kNoReopen | kClosesP)            \
  X(kFigure, "figure", kSpecial | kScopeEnd | kNoReopen | kClosesP)                    \
  X(kFont, "font", kScopeEnd | kFormatting)                                            \
  X(kFooter, "footer", kSpecial | kScopeEnd | kNoReopen | kClosesP)                    \
  X(kForm, "form", kSpecial | kScopeEnd | kNoReopen | kClosesP)                        \
  X(kFrame, "frame", kVoid | kBeforeBody | kSpecial | kNoReopen)                       \
  X(kFrameset, "frameset", kBeforeBody | kSpecial | kNoReopen)                         \
  X(kH1, "h1", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)           \
  X(kH2, "h2", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)           \
  X(kH3, "h3", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)           \
  X(kH4, "h4", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)           \
  X(kH5, "h5", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)           \
  X(kH6, "h6", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)           \
  X(kHead, "head", kInHead | kSpecial | kLeavesForeign | kNoReopen)                    \
  X(kHeader, "header", kSpecial | kScopeEnd | kNoReopen | kClosesP)                    \
  X(kHgroup, "hgroup", kSpecial | kScopeEnd | kNoReopen | kClosesP)                    \
  X(kHr, "hr", kVoid | kSpecial | kLeavesForeign | kNoReopen | kClosesP)               \
  X(kHtml, "html", kInHead | kSpecial | kScopeBoundary | kNoReopen)                    \
  X(kI, "i", kScopeEnd | kFormatting | kLeavesForeign)                                 \
  X(kIframe, "iframe", kRawText | kSpecial | kNoReopen)                                \
  X(kImage, "image", kVoid)                                                            \
  X(kImg, "img", kVoid | kSpecial | kLeavesForeign)                                    \
  X(kInput, "input", kVoid | kSpecial)                                                 \
  X(kKeygen, "keygen", kVoid | kSpecial)                                               \
  X(kLi, "li", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)           \
  X(kLink, "link", kVoid | kInHead | kSpecial | kNoReopen)                             \
  X(kListing, "listing", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP) \
  X(kMain, "main", kSpecial | kScopeEnd | kNoReopen | kClosesP)                        \
  X(kMarquee, "marquee", kSpecial | kScopeEnd | kScopeBoundary | kMarker)              \
  X(kMenu, "menu", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)       \
  X(kMeta, "meta", kVoid | kInHead | kSpecial | kLeavesForeign | kNoReopen)            \
  X(kNav, "nav", kSpecial | kScopeEnd | kNoReopen | kClosesP)                          \
  X(kNobr, "nobr", kScopeEnd | kFormatting | kLeavesForeign)                           \
  X(kNoembed, "noembed", kRawText | kSpecial | kNoReopen)                              \
  X(kNoframes, "noframes", kRawText | kBeforeBody | kSpecial | kNoReopen)              \
  X(kNoscript, "noscript", kInHead | kSpecial)                                         \
  X(kObject, "object", kSpecial | kScopeEnd | kScopeBoundary | kMarker)                \
  X(kOl, "ol", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)           \
  X(kOptgroup, "optgroup", kFormList)                                                  \
  X(kOption, "option", kFormList)                                                      \
  X(kP, "p", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)             \
  X(kParam, "param", kVoid | kSpecial | kNoReopen)                                     \
  X(kPlaintext, "plaintext", kSpecial | kNoReopen | kClosesP)                          \
  X(kPre, "pre", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)         \
  X(kRb, "rb", kNoReopen)                                                              \
  X(kRp, "rp", kNoReopen)                                                              \
  X(kRt, "rt", kNoReopen)                                                              \
  X(kRtc, "rtc", kNoReopen)                                                            \
  X(kRuby, "ruby", kLeavesForeign)                                                     \
  X(kS, "s", kScopeEnd | kFormatting | kLeavesForeign)                                 \
  X(kScript, "script", kInHead | kRawText | kSpecial | kNoReopen)                      \
  X(kSearch, "search", kSpecial | kScopeEnd | kNoReopen | kClosesP)                    \
  X(kSection, "section", kSpecial | kScopeEnd | kNoReopen | kClosesP)                  \
  X(kSelect, "select", kFormList | kSpecial)                                           \
  X(kSmall, "small", kScopeEnd | kFormatting | kLeavesForeign)                         \
  X(kSource, "source", kVoid | kSpecial | kNoReopen)                                   \
  X(kSpan, "span", kLeavesForeign)                                                     \
  X(kStrike, "strike", kScopeEnd | kFormatting | kLeavesForeign)                       \
  X(kStrong, "strong", kScopeEnd | kFormatting | kLeavesForeign)                       \
  X(kStyle, "style", kInHead | kRawText | kSpecial | kNoReopen)                        \
  X(kSub, "sub", kLeavesForeign)                                                       \
  X(kSummary, "summary", kSpecial | kScopeEnd | kNoReopen | kClosesP)                  \
  X(kSup, "sup", kLeavesForeign)                                                       \
  X(kTable, "table",                                                                   \
    kTableText | kSpecial | kScopeBoundary | kLeavesForeign | kNoReopen | kClosesP)    \
  X(kTbody, "tbody", kTableText | kSpecial | kNoReopen)                                \
  X(kTd, "td", kCell | kSpecial | kScopeBoundary | kMarker | kNoReopen)                \
  X(kTemplate, "template", kInHead | kSpecial | kScopeBoundary | kMarker | kNoReopen)  \
  X(kTextarea, "textarea", kRawText | kSpecial | kNoReopen)                            \
  X(kTfoot, "tfoot", kTableText | kSpecial | kNoReopen)                                \
  X(kTh, "th", kCell | kSpecial | kScopeBoundary | kMarker | kNoReopen)                \
  X(kThead, "thead", kTableText | kSpecial | kNoReopen)                                \
  X(kTitle, "title", kInHead | kRawText | kSpecial | kNoReopen)                        \
  X(kTr, "tr", kTableText | kSpecial | kNoReopen)                                      \
  X(kTrack, "track", kVoid | kSpecial | kNoReopen)                                     \
  X(kTt, "tt", kScopeEnd | kFormatting | kLeavesForeign)                               \
  X(kU, "u", kScopeEnd | kFormatting | kLeavesForeign)                                 \
  X(kUl, "ul", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP)           \
  X(kVar, "var", kLeavesForeign)                                                       \
  X(kWbr, "wbr", kVoid | kSpecial)                                                     \
  X(kXmp, "xmp", kRawText | kSpecial | kClosesP)                                       \
  X(kAnnotationXml, "annotation-xml", 0)                                               \
  X(kDesc, "desc", 0)                                                                  \
  X(kForeignObject, "foreignobject", 0)                                                \
  X(kMalignmark, "malignmark", 0)                                                      \
  X(kMath, "math", 0)                                                                  \
  X(kMglyph, "mglyph", 0)                                                              \
  X(kMi, "mi", 0)                                                                      \
  X(kMn, "mn", 0)                                                                      \
  X(kMo, "mo", 0)                                                                      \
  X(kMs, "ms", 0)                                                                      \
  X(kMtext, "mtext", 0)                                                                \
  X(kSvg, "svg", 0)

enum class ElementName : uint8_t {
  kUnknown,  // any other name
#define SULVARO_ELEMENT_NAME(identifier, name, flags) identifier,
  SULVARO_HTML_ELEMENTS(SULVARO_ELEMENT_NAME)
#undef SULVARO_ELEMENT_NAME
};

// The flags of each ElementName, in its order.
inline constexpr uint16_t kElementFlags[] = {0,  // kUnknown
#define SULVARO_ELEMENT_FLAGS(identifier, name, flags) flags,
                                             SULVARO_HTML_ELEMENTS(SULVARO_ELEMENT_FLAGS)
#undef SULVARO_ELEMENT_FLAGS
};

// How many ElementNames there are, kUnknown too.
inline constexpr size_t kElementNames = std::size(kElementFlags);

struct ElementKind {
  ElementName name = ElementName::kUnknown;
  uint16_t flags = 0;
};

// The longest name known: longer ones are unknown.
inline constexpr size_t kLongestElementName = 16;

// What is known of the element named `name` (in lower case): kUnknown and
// no flags for a name not known.
ElementKind element_kind(std::string_view name);

// Its flags alone.
//   element_flags("br") & kVoid
//   element_flags("script") & kRawText
inline uint16_t element_flags(std::string_view name) { return element_kind(name).flags; }

// The flags of a known name.
//   element_flags(ElementName::kTbody) == element_flags("tbody")
constexpr uint16_t element_flags(ElementName name) {
  return kElementFlags[static_cast<size_t>(name)];
}

}  // namespace sulvaro

#endif  // SULVARO_RENDER_HTML_ELEMENTS_H_
