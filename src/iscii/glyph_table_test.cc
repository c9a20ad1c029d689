/*
 * Tests for GlyphTable: records read back whole and in the order added, a large sorted table finds
 * each key checked through its index, records an out-of-order table cannot find are counted, and
 * an empty table finds nothing. The last test checks that, for random tables, lookups with and
 * without the index, and in a copied indexed table, give exactly the record the C library's
 * bsearch gives under strcmp.
 */
#include "iscii/glyph_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

TEST(GlyphTableTest, KeepsRecordsWholeAndInOrder) {
  GlyphTable table;
  table.add("b", "2");
  // A 300-byte key and a 5000-byte glyph string between short records, and an empty glyph string
  // last, check that each record's span is cut from the shared bytes at the right offsets.
  table.add(std::string(300, '\xb3'), std::string(5000, 'g'));
  table.add("a", "");
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table.key(0), "b");
  EXPECT_EQ(table.glyphs(0), "2");
  EXPECT_EQ(table.key(1), std::string(300, '\xb3'));
  EXPECT_EQ(table.glyphs(1), std::string(5000, 'g'));
  EXPECT_EQ(table.key(2), "a");
  EXPECT_EQ(table.glyphs(2), "");
  EXPECT_EQ(table.longest_key(), 300u);
}

TEST(GlyphTableTest, FindsEveryKeyOfALargeSortedTable) {
  const int kRecords = 30000;
  GlyphTable table;
  for (int i = 0; i < kRecords; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "k%06d", i);
    table.add(key, "v" + std::to_string(i));
  }
  std::string long_key(300, '\xb3');  // sorts after every ASCII key
  table.add(long_key, "long");
  table.build_index();
  EXPECT_EQ(table.find(long_key), size_t{kRecords});
  // One byte shorter or longer than a stored key must miss: a lookup matches whole keys, never a
  // prefix.
  EXPECT_EQ(table.find(long_key.substr(1)), GlyphTable::kNotFound);
  EXPECT_EQ(table.find(long_key + "\xb3"), GlyphTable::kNotFound);
  for (int i : {0, 1, 12499, 12500, 12501, kRecords - 1}) {
    char key[16];
    std::snprintf(key, sizeof key, "k%06d", i);
    EXPECT_EQ(table.find(key), size_t(i)) << key;
  }
}

TEST(GlyphTableTest, CountsTheRecordsNoLookupFinds) {
  GlyphTable sorted, unsorted;
  // The duplicate "b" is still found, so a sorted table with duplicates leaves no record unfound.
  for (const char* key : {"a", "b", "b", "c", "d"}) sorted.add(key, "x");
  sorted.build_index();
  EXPECT_EQ(sorted.unfound_records(), 0u);
  // The probes for "c" meet "a", then "b": "c" cannot be found.
  for (const char* key : {"c", "a", "b"}) unsorted.add(key, "x");
  unsorted.build_index();
  EXPECT_EQ(unsorted.find("c"), GlyphTable::kNotFound);
  EXPECT_EQ(unsorted.unfound_records(), 1u);
}

TEST(GlyphTableTest, EmptyTableFindsNothing) {
  GlyphTable table;
  EXPECT_EQ(table.find("a"), GlyphTable::kNotFound);
  table.build_index();
  EXPECT_EQ(table.find("a"), GlyphTable::kNotFound);
  EXPECT_EQ(table.find(""), GlyphTable::kNotFound);
}

// The C library's own answer, for comparison.
size_t c_bsearch(const std::vector<std::string>& keys, const std::string& key) {
  if (keys.empty()) return GlyphTable::kNotFound;  // bsearch takes no null
  std::vector<const char*> pointers;
  for (const std::string& k : keys) pointers.push_back(k.c_str());
  const char* wanted = key.c_str();
  auto compare = [](const void* a, const void* b) {
    // strcmp compares bytes as unsigned char, so high ISCII bytes sort after ASCII, the order the
    // table's search uses; the test keys hold no zero byte, so c_str() loses nothing.
    return std::strcmp(*static_cast<const char* const*>(a),
                       *static_cast<const char* const*>(b));
  };
  void* found = std::bsearch(&wanted, pointers.data(), pointers.size(),
                             sizeof(const char*), compare);
  if (found == nullptr) return GlyphTable::kNotFound;
  // Among duplicate keys this is whichever one the probes meet, which the table must match.
  return static_cast<const char**>(found) - pointers.data();
}

TEST(GlyphTableTest, ProbesExactlyAsBsearchDoes) {
  // A fixed seed makes any failing round repeatable.
  std::mt19937 random(11);
  // Short and long keys over a small alphabet with high bytes: many
  // duplicates and many prefixes.
  const char alphabet[] = {'a', 'b', '\x80', '\xb3', '\xe8', '\xff'};
  auto random_key = [&] {
    std::string key;
    size_t length = 1 + random() % 4;
    for (size_t i = 0; i < length; ++i) key.push_back(alphabet[random() % 6]);
    return key;
  };
  for (int round = 0; round < 400; ++round) {
    // The size can be 0, so some rounds cover the empty table.
    std::vector<std::string> keys(random() % 60);
    for (std::string& key : keys) key = random_key();
    // Even rounds are sorted; odd rounds stay unsorted, where a lookup may miss keys the table
    // holds.
    if (round % 2 == 0) std::sort(keys.begin(), keys.end());
    GlyphTable table;
    for (size_t i = 0; i < keys.size(); ++i) table.add(keys[i], std::to_string(i));
    // Without the index, with it, and in a copy of the indexed table.
    GlyphTable indexed = table;
    indexed.build_index();
    // Copying and assigning back checks that the index, built of record numbers, stays right in a
    // copy.
    GlyphTable copy = indexed;
    indexed = copy;
    for (int probe = 0; probe < 40; ++probe) {
      // Often a key the table holds, so that duplicates are looked up.
      std::string key =
          keys.empty() || random() % 2 == 0 ? random_key() : keys[random() % keys.size()];
      size_t expected = c_bsearch(keys, key);
      ASSERT_EQ(table.find(key), expected) << "round " << round << ", " << key;
      ASSERT_EQ(table.search(key), expected) << "round " << round;
      ASSERT_EQ(indexed.find(key), expected)
          << "indexed, round " << round << ", key " << key;
    }
  }
}

}  // namespace
}  // namespace sulvaro
