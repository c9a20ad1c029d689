#include "glyph_tables.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "iscii/glyph_table.h"
#include "iscii/syllable_cutter.h"
#include "iscii/utf8.h"
#include "temp_file.h"

namespace sulvaro::tables {
namespace {

// The committed tables are the generator's output: regenerate them with
// `make_tables tables` after changing the generator.
TEST(GlyphTablesTest, CommittedTablesAreTheGeneratorsOutput) {
  for (const Script& script : iscii_scripts()) {
    std::string path = std::string(SULVARO_SOURCE_DIR) + "/tables/" +
                       std::string(script.name) + ".table";
    EXPECT_EQ(testing::read_file(path), glyph_map_table(script)) << path;
  }
}

// The table of `script` as the program loads it.
GlyphTable load(const Script& script) {
  const std::string text = glyph_map_table(script);
  GlyphTable table;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end - pos);
    size_t colon = line.find(':');
    EXPECT_EQ(line.find(':', colon + 1), std::string::npos) << line;
    table.add(line.substr(0, colon), line.substr(colon + 1));
    pos = end + 1;
  }
  table.build_index();
  return table;
}

TEST(GlyphTablesTest, KeysAreSortedAndUnique) {
  for (const Script& script : iscii_scripts()) {
    GlyphTable table = load(script);
    for (size_t i = 1; i < table.size(); ++i)
      EXPECT_LT(table.key(i - 1), table.key(i)) << script.name;
    EXPECT_GT(table.size(), 200u) << script.name;
  }
}

std::string convert(const GlyphTable& table, const std::string& run) {
  ByteBuffer out;
  append_run_glyphs(run, table, out);
  return out.str();
}

TEST(GlyphTablesTest, Samples) {
  struct Case {
    const char* script;
    std::string run, text;
  } cases[] = {
      {"devanagari", "\xb3", "\u0915"},                      // KA
      {"devanagari", "\xce", "\u095f"},                      // YYA
      {"devanagari", "\xb3\xe8\xe8", "\u0915\u094d\u200c"},  // explicit
      {"devanagari", "\xb3\xe8\xe9", "\u0915\u094d\u200d"},  // soft
      {"devanagari", "\xea\xe9", "\u093d"},                  // avagraha
      {"devanagari", "\xb3\xe9", "\u0915\u093c"},            // QA
      {"devanagari", "\xf1", "\u0966"},                      // zero
      // A soft halant before a cluster with a sign: the joiner, no nukta.
      {"kannada", "\xb3\xe8\xd7\xe8\xe9\xbd\xe8\xcf\xda",
       "\u0c95\u0ccd\u0cb8\u0ccd\u200d\u0c9f\u0ccd\u0cb0\u0cbe"},
      {"malayalam", "\xd2\xe8\xe9\xb3\xe8\xb3", "\u0d33\u0d4d\u200d\u0d15\u0d4d\u0d15"},
      // A nukta consonant inside a conjunct keeps its nukta.
      {"devanagari", "\xba\xe9\xe8\xcd\xda", "\u091c\u093c\u094d\u092f\u093e"},
      // Gurmukhi: ADDAK for a doubled consonant; RRA + subjoined HA.
      {"gurmukhi", "\xc2\xe8\xc2\xe1", "\u0a71\u0a24\u0a47"},
      {"gurmukhi", "\xb3\xe8\xb3\xa2", "\u0a71\u0a15\u0a02"},
      {"gurmukhi", "\xbf\xe9\xe8\xd8\xdb\xa2", "\u0a5c\u0a4d\u0a39\u0a3f\u0a70"},
  };
  for (const Case& c : cases) {
    GlyphTable table = load(*find_script(c.script));
    EXPECT_EQ(convert(table, c.run), c.text) << c.script;
  }
}

// Normalisation moves a nukta in front of a virama that it follows, onto
// the consonant, where it makes another letter: no run may give one.
// Every run of up to five bytes over letters of each kind is tried.  The
// one exception is a soft halant followed by a halant (halant, nukta,
// halant), which no Unicode text encodes: there the nukta + halant pair
// that a nukta consonant needs inside a conjunct follows the virama.
TEST(GlyphTablesTest, NoNuktaAfterAVirama) {
  const std::string alphabet = "\xb3\xbf\xd1\xd8\xe8\xe9\xda\xdb\xa2\xa6\xd9";
  for (const Script& script : iscii_scripts()) {
    const UnicodeChart chart(script);
    if (!chart.has_nukta()) continue;
    std::string virama_nukta;
    append_utf8(virama_nukta, chart.letter(0xE8));
    append_utf8(virama_nukta, chart.letter(0xE9));
    const GlyphTable table = load(script);
    std::vector<std::string> runs = {""};
    size_t checked = 0;
    for (int length = 1; length <= 5; ++length) {
      std::vector<std::string> longer;
      for (const std::string& run : runs)
        for (char b : alphabet) longer.push_back(run + b);
      runs.swap(longer);
      for (const std::string& run : runs) {
        if (run.find("\xe8\xe9\xe8") != std::string::npos) continue;
        ++checked;
        ASSERT_EQ(convert(table, run).find(virama_nukta), std::string::npos)
            << script.name << " " << ::testing::PrintToString(run);
      }
    }
    EXPECT_GT(checked, 100000u);
  }
}

}  // namespace
}  // namespace sulvaro::tables
