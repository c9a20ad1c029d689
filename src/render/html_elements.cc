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
  ElementKind kind;
};

constexpr Element kElements[] = {
#define SULVARO_ELEMENT(identifier, name, flags) \
  {name_of(name), {ElementName::identifier, static_cast<uint16_t>(flags)}},
    SULVARO_HTML_ELEMENTS(SULVARO_ELEMENT)
#undef SULVARO_ELEMENT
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

ElementKind element_kind(std::string_view name) {
  if (name.empty() || name.size() > kLongestElementName) return {};
  const Name key = load_name(name);
  for (size_t slot = slot_of(key);; slot = (slot + 1) % kSlots.size()) {
    const Element& e = kSlots[slot];
    if (e.name.length == 0) return {};
    if (e.name == key) return e.kind;
  }
}

}  // namespace sulvaro
