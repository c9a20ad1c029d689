#include "render/html_elements.h"

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

TEST(ElementFlagsTest, KnowsTheElementsThatMatter) {
  struct Case {
    const char* name;
    int flags;
  } cases[] = {
      {"br", kVoid},
      {"basefont", kVoid | kInHead},  // eight letters, the longest kept
      {"script", kInHead | kRawText},
      {"noframes", kBeforeBody | kRawText},
      {"textarea", kRawText},
      {"xmp", kRawText},
      {"tr", kNoFont},
      {"td", kCell},
      {"caption", kCell},
      {"body", kBeforeBody},
      {"p", 0},
      {"b", 0},
      {"Br", 0},         // names come in lower case
      {"plaintext", 0},  // longer than any kept
      {"blockquote", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(element_flags(c.name), c.flags) << c.name;
  // A NUL byte in a name makes another name.
  EXPECT_EQ(element_flags(std::string_view("br\0", 3)), 0);
}

}  // namespace
}  // namespace sulvaro
