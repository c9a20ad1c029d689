#include "render/html_elements.h"

#include <algorithm>
#include <array>
#include <bit>

#include "io/byte_scan.h"

namespace sulvaro {
namespace {

// Up to eight bytes of a name in a word, the first byte the lowest.
constexpr uint64_t pack_name(std::string_view name) {
  uint64_t key = 0;
  for (size_t i = name.size(); i-- > 0;)
    key = key << 8 | static_cast<unsigned char>(name[i]);
  return key;
}

// A name of up to 16 bytes in two words.
struct Name {
  uint64_t head = 0, tail = 0;
  uint8_t length = 0;  // a NUL byte packs as no byte at all
  constexpr bool operator==(const Name&) const = default;
};

constexpr Name name_of(std::string_view name) {
  return {pack_name(name.substr(0, 8)),
          pack_name(name.substr(std::min<size_t>(8, name.size()))),
          static_cast<uint8_t>(name.size())};
}

struct Element {
  Name name;
  uint16_t flags = 0;
};

constexpr Element element(std::string_view name, uint16_t flags) {
  return {name_of(name), flags};
}

constexpr Element kElements[] = {
    element("a", kScopeEnd | kFormatting),
    element("address", kSpecial | kScopeEnd | kNoReopen | kClosesP),
    element("applet", kSpecial | kScopeEnd | kScopeBoundary | kMarker),
    element("area", kVoid | kSpecial),
    element("article", kSpecial | kScopeEnd | kNoReopen | kClosesP),
    element("aside", kSpecial | kScopeEnd | kNoReopen | kClosesP),
    element("b", kScopeEnd | kFormatting | kLeavesForeign),
    element("base", kVoid | kInHead | kSpecial | kNoReopen),
    element("basefont", kVoid | kInHead | kSpecial | kNoReopen),
    element("bgsound", kVoid | kInHead | kSpecial | kNoReopen),
    element("big", kScopeEnd | kFormatting | kLeavesForeign),
    element("blockquote", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("body", kBeforeBody | kSpecial | kLeavesForeign | kNoReopen),
    element("br", kVoid | kSpecial | kLeavesForeign),
    element("button", kSpecial | kScopeEnd),
    element("caption", kCell | kSpecial | kScopeBoundary | kMarker | kNoReopen),
    element("center", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("code", kScopeEnd | kFormatting | kLeavesForeign),
    element("col", kVoid | kSpecial | kNoReopen),
    element("colgroup", kSpecial | kNoReopen),
    element("datalist", kFormList),
    element("dd", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("details", kSpecial | kScopeEnd | kNoReopen | kClosesP),
    element("dialog", kScopeEnd | kNoReopen | kClosesP),
    element("dir", kSpecial | kScopeEnd | kNoReopen | kClosesP),
    element("div", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("dl", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("dt", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("em", kScopeEnd | kFormatting | kLeavesForeign),
    element("embed", kVoid | kSpecial | kLeavesForeign),
    element("fieldset", kSpecial | kScopeEnd | kNoReopen | kClosesP),
    element("figcaption", kSpecial | kScopeEnd | kNoReopen | kClosesP),
    element("figure", kSpecial | kScopeEnd | kNoReopen | kClosesP),
    element("font", kScopeEnd | kFormatting),
    element("footer", kSpecial | kScopeEnd | kNoReopen | kClosesP),
    element("form", kSpecial | kScopeEnd | kNoReopen | kClosesP),
    element("frame", kVoid | kBeforeBody | kSpecial | kNoReopen),
    element("frameset", kBeforeBody | kSpecial | kNoReopen),
    element("h1", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("h2", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("h3", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("h4", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("h5", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("h6", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("head", kInHead | kSpecial | kLeavesForeign | kNoReopen),
    element("header", kSpecial | kScopeEnd | kNoReopen | kClosesP),
    element("hgroup", kSpecial | kScopeEnd | kNoReopen | kClosesP),
    element("hr", kVoid | kSpecial | kLeavesForeign | kNoReopen | kClosesP),
    element("html", kInHead | kSpecial | kScopeBoundary | kNoReopen),
    element("i", kScopeEnd | kFormatting | kLeavesForeign),
    element("iframe", kRawText | kSpecial | kNoReopen),
    element("image", kVoid),
    element("img", kVoid | kSpecial | kLeavesForeign),
    element("input", kVoid | kSpecial),
    element("keygen", kVoid | kSpecial),
    element("li", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("link", kVoid | kInHead | kSpecial | kNoReopen),
    element("listing", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("main", kSpecial | kScopeEnd | kNoReopen | kClosesP),
    element("marquee", kSpecial | kScopeEnd | kScopeBoundary | kMarker),
    element("menu", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("meta", kVoid | kInHead | kSpecial | kLeavesForeign | kNoReopen),
    element("nav", kSpecial | kScopeEnd | kNoReopen | kClosesP),
    element("nobr", kScopeEnd | kFormatting | kLeavesForeign),
    element("noembed", kRawText | kSpecial | kNoReopen),
    element("noframes", kRawText | kBeforeBody | kSpecial | kNoReopen),
    element("noscript", kInHead | kSpecial),
    element("object", kSpecial | kScopeEnd | kScopeBoundary | kMarker),
    element("ol", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("optgroup", kFormList),
    element("option", kFormList),
    element("p", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("param", kVoid | kSpecial | kNoReopen),
    element("plaintext", kSpecial | kNoReopen | kClosesP),
    element("pre", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("rb", kNoReopen),
    element("rp", kNoReopen),
    element("rt", kNoReopen),
    element("rtc", kNoReopen),
    element("ruby", kLeavesForeign),
    element("s", kScopeEnd | kFormatting | kLeavesForeign),
    element("script", kInHead | kRawText | kSpecial | kNoReopen),
    element("search", kSpecial | kScopeEnd | kNoReopen | kClosesP),
    element("section", kSpecial | kScopeEnd | kNoReopen | kClosesP),
    element("select", kFormList | kSpecial),
    element("small", kScopeEnd | kFormatting | kLeavesForeign),
    element("source", kVoid | kSpecial | kNoReopen),
    element("span", kLeavesForeign),
    element("strike", kScopeEnd | kFormatting | kLeavesForeign),
    element("strong", kScopeEnd | kFormatting | kLeavesForeign),
    element("style", kInHead | kRawText | kSpecial | kNoReopen),
    element("sub", kLeavesForeign),
    element("summary", kSpecial | kScopeEnd | kNoReopen | kClosesP),
    element("sup", kLeavesForeign),
    element("table", kTableText | kSpecial | kScopeBoundary | kLeavesForeign | kNoReopen |
                         kClosesP),
    element("tbody", kTableText | kSpecial | kNoReopen),
    element("td", kCell | kSpecial | kScopeBoundary | kMarker | kNoReopen),
    element("template", kInHead | kSpecial | kScopeBoundary | kMarker | kNoReopen),
    element("textarea", kRawText | kSpecial | kNoReopen),
    element("tfoot", kTableText | kSpecial | kNoReopen),
    element("th", kCell | kSpecial | kScopeBoundary | kMarker | kNoReopen),
    element("thead", kTableText | kSpecial | kNoReopen),
    element("title", kInHead | kRawText | kSpecial | kNoReopen),
    element("tr", kTableText | kSpecial | kNoReopen),
    element("track", kVoid | kSpecial | kNoReopen),
    element("tt", kScopeEnd | kFormatting | kLeavesForeign),
    element("u", kScopeEnd | kFormatting | kLeavesForeign),
    element("ul", kSpecial | kScopeEnd | kLeavesForeign | kNoReopen | kClosesP),
    element("var", kLeavesForeign),
    element("wbr", kVoid | kSpecial),
    element("xmp", kRawText | kSpecial | kClosesP),
};

// An open-addressing hash table of the elements, built when compiling: a
// tag's name is found with a multiplication and a probe or two.
constexpr int kSlotBits = 8;
constexpr size_t slot_of(const Name& name) {
  return ((name.head ^ name.tail * 31) * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits);
}
constexpr auto kSlots = [] {
  std::array<Element, size_t{1} << kSlotBits> slots = {};
  for (const Element& element : kElements) {
    size_t slot = slot_of(element.name);
    while (slots[slot].name.length != 0) slot = (slot + 1) % slots.size();
    slots[slot] = element;
  }
  return slots;
}();

// name_of() with loads of fixed sizes.
Name load_name(std::string_view name) {
  if constexpr (std::endian::native != std::endian::little) return name_of(name);
  const size_t head = std::min<size_t>(8, name.size());
  return {scan::pack_bytes(name.data(), head),
          name.size() > 8 ? scan::pack_bytes(name.data() + 8, name.size() - 8) : 0,
          static_cast<uint8_t>(name.size())};
}

}  // namespace

uint16_t element_flags(std::string_view name) {
  if (name.empty() || name.size() > kLongestElementName) return 0;
  const Name key = load_name(name);
  for (size_t slot = slot_of(key);; slot = (slot + 1) % kSlots.size()) {
    const Element& e = kSlots[slot];
    if (e.name.length == 0) return 0;
    if (e.name == key) return e.flags;
  }
}

}  // namespace sulvaro
