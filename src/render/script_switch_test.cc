/*
 * Checks ScriptSwitch on two fixture tables: ATR codes switching scripts until a line end, and the
 * per-page list of scripts without a table. Also checks that CharsetSniffer finds a declared ISCII
 * charset the same way whether it is fed a byte at a time or whole.
 */
#include "render/script_switch.h"

#include "fixture_table.h"
#include "gtest/gtest.h"
#include "iscii/script_names.h"
#include "render/charset_sniffer.h"

namespace sulvaro {
namespace {

// A Devanagari table writing KA as "k", a Bengali one writing it "K".
struct TwoTables {
  Config devanagari, bengali;
  ScriptConfigs configs;
  TwoTables() {
    devanagari.table = testing::make_table({{"\xb3", "k"}});
    bengali.table = testing::make_table({{"\xb3", "K"}, {"\xf0\xb8", "x"}});
    configs.page_table = &devanagari;
    // Only Bengali gets a table of its own; every other script, Devanagari included, falls back to
    // page_table.
    configs.by_script[1] = &bengali;
  }
};

std::string convert(ScriptSwitch& scripts, std::string_view run) {
  ByteBuffer out;
  scripts.runs().append(run, out);
  return out.str();
}

TEST(ScriptSwitchTest, AtrCodesSwitchUntilTheLineEnds) {
  TwoTables tables;
  ScriptSwitch scripts(tables.configs);
  scripts.start_page(*script_named("devanagari"));
  EXPECT_EQ(convert(scripts, "\xb3"), "k");
  EXPECT_FALSE(scripts.switch_to('A'));  // names no script
  EXPECT_TRUE(scripts.switch_to('C'));   // Bengali
  EXPECT_TRUE(scripts.switched());
  EXPECT_EQ(convert(scripts, "\xb3"), "K");
  EXPECT_EQ(convert(scripts, "\xf0\xb8"), "x");  // an extended code, one syllable
  EXPECT_TRUE(scripts.line_end());
  // Already back in the page's script, a second line end changes nothing.
  EXPECT_FALSE(scripts.line_end());
  EXPECT_EQ(convert(scripts, "\xb3"), "k");
  // Devanagari has no table here, but as the page's script it is never listed.
  EXPECT_TRUE(scripts.missing().empty());
}

TEST(ScriptSwitchTest, ScriptsWithoutATableAreSaidOncePerPage) {
  TwoTables tables;
  ScriptSwitch scripts(tables.configs);
  scripts.start_page(*script_named("bengali"));
  EXPECT_EQ(convert(scripts, "\xb3"), "K");
  // Switching to Tamil twice in one page must still list it once.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(scripts.switch_to('D'));  // Tamil: the page's table converts it
    EXPECT_EQ(convert(scripts, "\xb3"), "k");
    // This returns to Bengali, so the next switch to Tamil counts as a change again.
    scripts.line_end();
  }
  scripts.switch_to('B');  // Devanagari: no table of its own either
  ASSERT_EQ(scripts.missing().size(), 2u);
  EXPECT_EQ(scripts.missing()[0]->name, "tamil");
  EXPECT_EQ(scripts.missing()[1]->name, "devanagari");
  scripts.start_page(*script_named("bengali"));
  EXPECT_TRUE(scripts.missing().empty());
}

TEST(CharsetSnifferTest, Declarations) {
  // Found with no script is a declaration naming no ISCII script, as when a UTF-8 one comes first.
  // Markup comments, scripts, other meta content and body text declare nothing.
  struct Case {
    std::string page;
    bool found;
    const char* script;  // nullptr: none
  } cases[] = {
      {"<html><head><META CHARSET=\"x-iscii-be\">", true, "bengali"},
      {"<meta charset=iscii-tml>", true, "tamil"},
      {"<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; Charset=WINDOWS-57011\">",
       true, "gurmukhi"},
      {"<meta charset=\"utf-8\"><meta charset=\"x-iscii-de\">", true, nullptr},
      {"<!-- <meta charset=x-iscii-be> --><script>'<meta charset=x-iscii-ta>'</script>",
       false, nullptr},
      {"<meta http-equiv=refresh content=\"5; charset=x-iscii-be\">", false, nullptr},
      {"<p>charset=x-iscii-be</p>", false, nullptr},
  };
  for (const Case& c : cases) {
    // One-byte pieces make every declaration straddle feed() calls, and the result must match
    // feeding the page whole.
    for (size_t piece : {1u, 1000u}) {
      CharsetSniffer sniffer;
      for (size_t pos = 0; pos < c.page.size(); pos += piece)
        sniffer.feed(std::string_view(c.page).substr(pos, piece));
      EXPECT_EQ(sniffer.found(), c.found) << c.page;
      if (c.script == nullptr) {
        EXPECT_EQ(sniffer.script(), nullptr) << c.page;
      } else {
        ASSERT_NE(sniffer.script(), nullptr) << c.page;
        EXPECT_EQ(sniffer.script()->name, c.script) << c.page;
      }
    }
  }
}

}  // namespace
}  // namespace sulvaro
