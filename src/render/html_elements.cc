#include "render/html_elements.h"

#include <array>
#include <bit>

#include "io/byte_scan.h"

namespace sulvaro {
namespace {

// A name of up to eight bytes in a word, the first byte the lowest.
constexpr uint64_t pack_name(std::string_view name) {
  uint64_t key = 0;
  for (size_t i = name.size(); i-- > 0;)
    key = key << 8 | static_cast<unsigned char>(name[i]);
  return key;
}

struct Element {
  uint64_t name;   // pack_name() of it
  uint8_t length;  // of the name: a NUL byte packs as no byte at all
  uint8_t flags;
};

constexpr Element element(std::string_view name, uint8_t flags) {
  return {pack_name(name), static_cast<uint8_t>(name.size()), flags};
}

constexpr Element kElements[] = {
    element("area", kVoid),
    element("base", kVoid | kInHead),
    element("basefont", kVoid | kInHead),
    element("bgsound", kVoid | kInHead),
    element("body", kBeforeBody),
    element("br", kVoid),
    element("caption", kCell),
    element("col", kVoid),
    element("datalist", kNoFont),
    element("embed", kVoid),
    element("frame", kVoid | kBeforeBody),
    element("frameset", kBeforeBody),
    element("head", kInHead),
    element("hr", kVoid),
    element("html", kInHead),
    element("iframe", kRawText),
    element("img", kVoid),
    element("input", kVoid),
    element("keygen", kVoid),
    element("link", kVoid | kInHead),
    element("meta", kVoid | kInHead),
    element("noembed", kRawText),
    element("noframes", kBeforeBody | kRawText),
    element("noscript", kInHead),
    element("optgroup", kNoFont),
    element("option", kNoFont),
    element("param", kVoid),
    element("script", kInHead | kRawText),
    element("select", kNoFont),
    element("source", kVoid),
    element("style", kInHead | kRawText),
    element("table", kNoFont),
    element("tbody", kNoFont),
    element("td", kCell),
    element("template", kInHead),
    element("textarea", kRawText),
    element("tfoot", kNoFont),
    element("th", kCell),
    element("thead", kNoFont),
    element("title", kInHead | kRawText),
    element("tr", kNoFont),
    element("track", kVoid),
    element("wbr", kVoid),
    element("xmp", kRawText),
};

// An open-addressing hash table of the elements, built when compiling: a
// tag's name is found with a multiplication and a probe or two.
constexpr int kSlotBits = 7;
constexpr size_t slot_of(uint64_t name) {
  return (name * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits);
}
constexpr auto kSlots = [] {
  std::array<Element, size_t{1} << kSlotBits> slots = {};
  for (const Element& element : kElements) {
    size_t slot = slot_of(element.name);
    while (slots[slot].length != 0) slot = (slot + 1) % slots.size();
    slots[slot] = element;
  }
  return slots;
}();

// pack_name() for names of one to eight bytes, with loads of fixed sizes.
uint64_t pack_short_name(std::string_view name) {
  if constexpr (std::endian::native != std::endian::little) return pack_name(name);
  return scan::pack_bytes(name.data(), name.size());
}

}  // namespace

uint8_t element_flags(std::string_view name) {
  if (name.empty() || name.size() > 8) return 0;
  const uint64_t key = pack_short_name(name);
  for (size_t slot = slot_of(key);; slot = (slot + 1) % kSlots.size()) {
    const Element& e = kSlots[slot];
    if (e.length == 0) return 0;
    if (e.name == key && e.length == name.size()) return e.flags;
  }
}

}  // namespace sulvaro
