/*
 * Tests element lookup by name: chosen names must carry some flags and lack others, while unknown,
 * wrongly cased or NUL-bearing names get none. Every listed name must also map to its own
 * ElementName, with the same flags from element_kind(), the table and element_flags(ElementName).
 */
#include "render/html_elements.h"

#include <set>
#include <string_view>

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

TEST(ElementFlagsTest, KnowsTheElementsThatMatter) {
  struct Case {
    const char* name;
    // Every bit of has must be set and every bit of lacks clear.
    int has, lacks;
  } cases[] = {
      {"br", kVoid | kSpecial | kLeavesForeign, kNoReopen},
      {"basefont", kVoid | kInHead, 0},
      {"script", kInHead | kRawText | kSpecial | kNoReopen, kLeavesForeign},
      {"noframes", kBeforeBody | kRawText, 0},
      {"textarea", kRawText | kNoReopen, 0},
      {"xmp", kRawText, kNoReopen},  // its start tag re-opens formatting
      {"tr", kTableText | kSpecial, kCell},
      {"td", kCell | kMarker | kScopeBoundary, kTableText},
      {"caption", kCell | kMarker, 0},
      {"option", kFormList, 0},
      {"b", kFormatting | kScopeEnd | kLeavesForeign, kSpecial | kNoReopen},
      {"font", kFormatting, kLeavesForeign},  // only with COLOR, FACE or SIZE
      {"span", kLeavesForeign, kSpecial | kNoReopen},
      {"p", kSpecial | kScopeEnd | kNoReopen, 0},
      {"h6", kScopeEnd, 0},
      {"blockquote", kSpecial | kScopeEnd | kLeavesForeign, 0},  // longer than a word
      {"figcaption", kSpecial | kScopeEnd, 0},
      {"plaintext", kSpecial | kNoReopen, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(element_flags(c.name) & c.has, c.has) << c.name;
    EXPECT_EQ(element_flags(c.name) & c.lacks, 0) << c.name;
  }
  // foreignobject is listed but has no flags, so it also yields 0 here.
  for (const char* unknown :
       {"Br", "foo", "blockquotes", "foreignobject", "", "x-widget"})
    EXPECT_EQ(element_flags(unknown), 0) << unknown;
  // A NUL byte in a name makes another name.
  EXPECT_EQ(element_flags(std::string_view("br\0", 3)), 0);
  // A NUL packs as no byte, so this name packs like "blockquote"; only the stored length (11
  // against 10) keeps it from matching.
  EXPECT_EQ(element_flags(std::string_view("blockquote\0", 11)), 0);
}

// Every name of the list is found as its own ElementName, with the flags
// that element_flags() gives the ElementName.
TEST(ElementFlagsTest, GivesEachNameItsOwnElementName) {
  struct Listed {
    ElementName id;
    std::string_view name;
    uint16_t flags;
  };
  const Listed listed[] = {
#define SULVARO_LISTED(identifier, name, flags) {ElementName::identifier, name, flags},
      SULVARO_HTML_ELEMENTS(SULVARO_LISTED)
#undef SULVARO_LISTED
  };
  std::set<ElementName> seen;
  for (const Listed& l : listed) {
    const ElementKind kind = element_kind(l.name);
    EXPECT_EQ(kind.name, l.id) << l.name;
    EXPECT_EQ(kind.flags, l.flags) << l.name;
    EXPECT_EQ(element_flags(l.id), l.flags) << l.name;
    EXPECT_NE(l.id, ElementName::kUnknown) << l.name;
    // insert() reports false for an ElementName already seen, so two names sharing one fails here.
    EXPECT_TRUE(seen.insert(l.id).second) << l.name;
    EXPECT_LE(l.name.size(), kLongestElementName) << l.name;
  }
  // The +1 is kUnknown, which no name lists; so every other ElementName is some listed name's.
  EXPECT_EQ(seen.size() + 1, kElementNames);
  EXPECT_EQ(element_kind("svg").name, ElementName::kSvg);
  EXPECT_EQ(element_kind("annotation-xml").name, ElementName::kAnnotationXml);
  // Lookup is case-sensitive ("SVG"), and a known name with bytes added ("tbodyx") is another
  // name.
  for (const char* unknown : {"foo", "x-widget", "SVG", "h7", "tbodyx"})
    EXPECT_EQ(element_kind(unknown).name, ElementName::kUnknown) << unknown;
}

}  // namespace
}  // namespace sulvaro
