#include "render/text_renderer.h"

#include "fixture_table.h"
#include "gtest/gtest.h"
#include "iscii/script_names.h"
#include "render/page_converter.h"

namespace sulvaro {
namespace {

// KA AA is "kA" in Devanagari, "KA" in Bengali.
struct Tables {
  Config devanagari, bengali;
  ScriptConfigs configs;
  Tables() {
    devanagari.indian_face = devanagari.roman_face = "D";
    devanagari.table =
        testing::make_table({{"\xb3", "k"}, {"\xb3\xda", "kA"}, {"\xda", "A"}});
    bengali.indian_face = bengali.roman_face = "B";
    bengali.table =
        testing::make_table({{"\xb3", "K"}, {"\xb3\xda", "KA"}, {"\xda", "A"}});
    configs.by_script[0] = &devanagari;
    configs.by_script[1] = &bengali;
  }
};

// The page in Devanagari, fed in pieces of `piece` bytes, as blocks are
// cut anywhere; twice, since each page starts afresh.
std::string render(const Tables& tables, const std::string& page, size_t piece) {
  ScriptSwitch scripts(tables.configs);
  TextRenderer renderer(scripts);
  ByteBuffer out;
  for (int round = 0; round < 2; ++round) {
    out.clear();
    scripts.start_page(*script_named("devanagari"));
    renderer.begin_page();
    for (size_t pos = 0; pos < page.size(); pos += piece)
      EXPECT_TRUE(renderer.feed(std::string_view(page).substr(pos, piece), out));
    renderer.finish(out);
  }
  return out.str();
}

// The page converted whole, with `script` for the page's.
std::string convert(const Tables& tables, const std::string& page,
                    const Script* script = nullptr) {
  ConvertOptions options;
  options.text = true;
  options.script = script;
  PageConverter converter(tables.configs, options);
  std::string output;
  OutputSink out(output);
  TextReader in(page);
  EXPECT_EQ(converter.convert(in, out), ConvertStatus::kOk);
  return output;
}

TEST(TextRendererTest, Cases) {
  const Tables tables;
  struct Case {
    const char* what;
    std::string page, text;
  } cases[] = {
      {"ISCII runs converted, every other byte copied", "<p>\xb3\xda x\r\n\xb3",
       "<p>kA x\r\nk"},
      {"ATR switches to the end of the line", "\xb3\xda \xef\x43\xb3\xda \xb3\n\xb3",
       "kA KA K\nk"},
      {"ATR at a line start; a code naming no script changes nothing",
       "\xef\x43\xb3\xda\xef\x41\xb3\n", "KAK\n"},
      {"ATR in a word ends its run", "\xb3\xef\x43\xda\xb3", "kAK"},
      {"a lone ATR at the end", "\xb3\xef", "k"},
      {"blanks between words, before ASCII, before ATR and at the end",
       "\xb3\xda \xb3 x \xb3  \xb3 \xef\x43\xb3 \n\xb3 ", "kA k x k  k K \nk "},
  };
  for (const Case& c : cases) {
    for (size_t piece : {1u, 2u, 3u, 1000u})
      EXPECT_EQ(render(tables, c.page, piece), c.text) << c.what << ", " << piece;
    EXPECT_EQ(convert(tables, c.page), c.text) << c.what;
  }
}

TEST(TextRendererTest, ThePagesScriptFromTheOptionsAndEveryByteKept) {
  const Tables tables;
  EXPECT_EQ(convert(tables, "\xb3\xda\xef\x42\xb3\n\xb3", script_named("x-iscii-be")),
            "KAk\nK");
  // Plain text declares nothing: a META tag in it is text.
  EXPECT_EQ(convert(tables, "<meta charset=x-iscii-be>\xb3"),
            "<meta charset=x-iscii-be>k");
  // Nor is it read by the DOS rules: CR and 0x1A bytes are text.
  EXPECT_EQ(convert(tables, "a\r\n\x1a\xb3\r"), "a\r\n\x1ak\r");
}

}  // namespace
}  // namespace sulvaro
