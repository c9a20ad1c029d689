#include "glyph_tables.h"

#include <string>

#include "gtest/gtest.h"
#include "temp_file.h"

namespace sulvaro::tables {
namespace {

// The committed tables are the generator's output: regenerate them with
// `make_tables tables` after changing the generator.
TEST(GlyphTablesTest, CommittedTablesAreTheGeneratorsOutput) {
  for (const Script& script : scripts()) {
    std::string path =
        std::string(SULVARO_SOURCE_DIR) + "/tables/" + script.name + ".table";
    EXPECT_EQ(testing::read_file(path), glyph_map_table(script)) << path;
  }
}

TEST(GlyphTablesTest, KeysAreSortedAndUnique) {
  for (const Script& script : scripts()) {
    std::string table = glyph_map_table(script);
    std::string previous;
    size_t records = 0;
    for (size_t pos = 0; pos < table.size();) {
      size_t end = table.find('\n', pos);
      std::string line = table.substr(pos, end - pos);
      std::string key = line.substr(0, line.find(':'));
      EXPECT_LT(previous, key) << script.name;  // unsigned byte order
      EXPECT_EQ(line.find(':', key.size() + 1), std::string::npos);
      previous = key;
      ++records;
      pos = end + 1;
    }
    EXPECT_GT(records, 60u) << script.name;
  }
}

TEST(GlyphTablesTest, DevanagariSamples) {
  std::string table = glyph_map_table(scripts()[0]);
  for (const char* record : {
           "\xb3:\xe0\xa4\x95\n",                  // KA
           "\xce:\xe0\xa5\x9f\n",                  // YYA
           "\xe8\xe8:\xe0\xa5\x8d\xe2\x80\x8c\n",  // explicit halant
           "\xe8\xe9:\xe0\xa5\x8d\xe2\x80\x8d\n",  // soft halant
           "\xea\xe9:\xe0\xa4\xbd\n",              // avagraha
           "\xb3\xe9:\xe0\xa4\x95\xe0\xa4\xbc\n",  // KA + nukta
           "\xf1:\xe0\xa5\xa6\n",                  // digit zero
       })
    EXPECT_NE(table.find(record), std::string::npos) << record;
}

}  // namespace
}  // namespace sulvaro::tables
