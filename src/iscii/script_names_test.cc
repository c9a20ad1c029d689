/*
 * Checks that names, in any letter case, lead to the right script and that near misses give
 * nullptr. Checks that ATR codes 0x42 to 0x4B follow the table order and that codes on either side
 * are rejected. Also checks that each script's ATR code and charset name lead back to that same
 * script.
 */
#include "iscii/script_names.h"

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

TEST(ScriptNamesTest, CharsetAndScriptNames) {
  struct Case {
    std::string_view name, script;
  } cases[] = {
      {"x-iscii-de", "devanagari"}, {"X-ISCII-BE", "bengali"},
      {"x-iscii-as", "bengali"},    {"x-iscii-pa", "gurmukhi"},
      {"iscii-guj", "gujarati"},    {"iscii-ori", "oriya"},
      {"iscii-tml", "tamil"},       {"iscii-tlg", "telugu"},
      {"iscii-knd", "kannada"},     {"iscii-mlm", "malayalam"},
      {"x-ISCII91", "devanagari"},  {"windows-57002", "devanagari"},
      {"windows-57006", "bengali"}, {"windows-57011", "gurmukhi"},
      {"Malayalam", "malayalam"},   {"punjabi", "gurmukhi"},
  };
  for (const Case& c : cases) {
    const Script* script = script_named(c.name);
    ASSERT_NE(script, nullptr) << c.name;
    EXPECT_EQ(script->name, c.script) << c.name;
  }
  // The trailing space shows that the comparison is exact apart from case. 57012 lies just past
  // the last code page listed.
  for (std::string_view other : {"utf-8", "x-iscii", "windows-57012", "", "x-iscii-de "})
    EXPECT_EQ(script_named(other), nullptr) << other;
}

TEST(ScriptNamesTest, AtrCodes) {
  const char* by_code[] = {"devanagari", "bengali", "tamil",     "telugu",   "bengali",
                           "oriya",      "kannada", "malayalam", "gujarati", "gurmukhi"};
  for (int i = 0; i < 10; ++i) {
    const Script* script = script_of_atr_code(0x42 + i);
    ASSERT_NE(script, nullptr) << i;
    EXPECT_EQ(script->name, by_code[i]);
  }
  // 0x41 and 0x4C are the codes just outside the range. 0xB3 is an ISCII letter byte, not a code.
  EXPECT_EQ(script_of_atr_code(0x41), nullptr);
  EXPECT_EQ(script_of_atr_code(0x4C), nullptr);
  EXPECT_EQ(script_of_atr_code(0xB3), nullptr);
  // Each script's own code and charset name lead back to it (Bengali's is
  // 'C', not Assamese's 'F').
  for (const Script& script : iscii_scripts()) {
    EXPECT_EQ(script_of_atr_code(atr_code_of(script)), &script);
    EXPECT_EQ(script_named(charset_name_of(script)), &script);
  }
  // Bengali sits at index 1, so its code is 0x42 + 1.
  EXPECT_EQ(atr_code_of(*find_script("bengali")), 0x43);
  EXPECT_EQ(charset_name_of(*find_script("gurmukhi")), "x-iscii-pa");
}

}  // namespace
}  // namespace sulvaro
