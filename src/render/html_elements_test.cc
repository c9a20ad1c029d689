#include "render/html_elements.h"

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

TEST(ElementFlagsTest, KnowsTheElementsThatMatter) {
  struct Case {
    const char* name;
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
  for (const char* unknown :
       {"Br", "foo", "blockquotes", "foreignobject", "", "x-widget"})
    EXPECT_EQ(element_flags(unknown), 0) << unknown;
  // A NUL byte in a name makes another name.
  EXPECT_EQ(element_flags(std::string_view("br\0", 3)), 0);
  EXPECT_EQ(element_flags(std::string_view("blockquote\0", 11)), 0);
}

}  // namespace
}  // namespace sulvaro
