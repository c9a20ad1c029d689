/*
 * Tests the map table code against the C library. split_map_line must split a line into its first
 * two fields as strtok would. load_map_table must keep records in file order, return how many it
 * took, and return -1 with a perror-style line when a file cannot be opened or read. map_lookup
 * must return the very entry that bsearch returns, with or without the index build_index makes,
 * and in copied or assigned tables; c_bsearch supplies that reference answer.
 */
#include "config/map_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "temp_file.h"

namespace sulvaro {
namespace {

using testing::TempFile;

TEST(SplitMapLineTest, SplitsAsStrtokDoes) {
  // Each case gives a line, a delimiter set, whether it splits, and the two fields expected; the
  // fields are checked only when it splits.
  struct Case {
    const char* line;
    const char* dlmt;
    bool split;
    const char* key;
    const char* glyphs;
  } cases[] = {
      {"\xb3:ka", ":", true, "\xb3", "ka"},
      {"::\xb3::ka::", ":", true, "\xb3", "ka"},
      {"\xb3:ka:third", ":", true, "\xb3", "ka"},
      {"  \xb3 \t\t ka \tthird", " \t", true, "\xb3", "ka"},
      {"\xb3\tka", " \t", true, "\xb3", "ka"},
      {"   ", ":", false, "", ""},  // blanks are a key, but no second token
      {":::", ":", false, "", ""},
      {"\xb3", ":", false, "", ""},
      {"\xb3:", ":", false, "", ""},
      {"\xb3:ka", "", false, "", ""},  // an empty set never splits
      {"a:b;c", ":;", true, "a", "b"},
  };
  for (const Case& c : cases) {
    std::string_view key, glyphs;
    // ASSERT ends the test at the first wrong answer, since the fields mean nothing after a wrong
    // split; the line is streamed so that the failing case is named.
    ASSERT_EQ(split_map_line(c.line, c.dlmt, key, glyphs), c.split) << c.line;
    if (c.split) {
      EXPECT_EQ(key, c.key) << c.line;
      EXPECT_EQ(glyphs, c.glyphs) << c.line;
    }
  }
}

// Copies each entry's key and glyphs in table order, so that a whole table compares with one
// EXPECT_EQ.
std::vector<std::pair<std::string, std::string>> records(const MapTable& t) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const MapEntry& e : t.entries()) out.emplace_back(e.key, e.glyphs);
  return out;
}

TEST(LoadMapTableTest, LoadsRecordsInFileOrderAndSkipsEmptyLines) {
  // Only "b:2", "a:1:x" and "c:3" split. The CR before LF must not reach the glyphs, "x" after a's
  // second field is dropped, the empty lines, ":::" and "lonely" are skipped, and the last line
  // needs no LF.
  TempFile file("b:2\r\n\r\na:1:x\n\n:::\nlonely\nc:3");
  MapTable table;
  // Three records, kept in the unsorted order b, a, c.
  EXPECT_EQ(load_map_table(file.path(), ":", table), 3);
  std::vector<std::pair<std::string, std::string>> expected = {
      {"b", "2"}, {"a", "1"}, {"c", "3"}};
  EXPECT_EQ(records(table), expected);
}

TEST(LoadMapTableTest, EmptyFileLoadsNothing) {
  TempFile file("");
  MapTable table;
  EXPECT_EQ(load_map_table(file.path(), ":", table), 0);
  // A lookup in an empty table gives nullptr.
  EXPECT_EQ(map_lookup(table, "a"), nullptr);
}

TEST(LoadMapTableTest, TakesLongFieldsAndManyRecordsWhole) {
  // Zero-padded six-digit keys such as "k000042" already sort in file order, as the binary search
  // needs.
  const int kRecords = 30000;
  std::string contents;
  for (int i = 0; i < kRecords; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "k%06d", i);
    contents += std::string(key) + ":v" + std::to_string(i) + "\n";
  }
  // Sorts after every ASCII key.
  std::string long_key(300, '\xb3');
  // The 300-byte key and 5000-byte glyph field check that neither is cut at a fixed length;
  // longest_key must then be 300.
  std::string long_glyphs(5000, 'g');
  contents += long_key + ":" + long_glyphs + "\n";
  TempFile file(contents);
  MapTable table;
  ASSERT_EQ(load_map_table(file.path(), ":", table), kRecords + 1);
  EXPECT_EQ(table.longest_key(), long_key.size());
  const MapEntry* entry = map_lookup(table, long_key);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->glyphs, long_glyphs);
  // Dropping one byte leaves a 299-byte prefix of the stored key, which must not match.
  EXPECT_EQ(map_lookup(table, long_key.substr(1)), nullptr);
  for (int i : {0, 1, 12499, 12500, 12501, kRecords - 1}) {
    char key[16];
    std::snprintf(key, sizeof key, "k%06d", i);
    entry = map_lookup(table, key);
    ASSERT_NE(entry, nullptr) << key;
    EXPECT_EQ(entry->glyphs, "v" + std::to_string(i));
  }
}

TEST(LoadMapTableTest, ReportsAFileThatCannotBeOpened) {
  MapTable table;
  ::testing::internal::CaptureStderr();
  int count = load_map_table("/nonexistent/table", ":", table);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(count, -1);
  EXPECT_EQ(err, "/nonexistent/table: No such file or directory\n");
}

TEST(LoadMapTableTest, ReportsAFileThatCannotBeRead) {
  MapTable table;
  ::testing::internal::CaptureStderr();
  // The root folder exists but is no file of text, so the expected report is the system text for a
  // directory.
  int count = load_map_table("/", ":", table);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(count, -1);
  EXPECT_EQ(err, "/: Is a directory\n");
}

// The C library's own answer, for comparison.
const MapEntry* c_bsearch(const MapTable& table, const std::string& key) {
  const std::vector<MapEntry>& entries = table.entries();
  if (entries.empty()) return nullptr;  // bsearch takes no null array
  std::vector<const char*> keys;
  for (const MapEntry& e : entries) keys.push_back(e.key.c_str());
  const char* wanted = key.c_str();
  // The array holds const char* pointers, so bsearch hands the comparator pointers to them; wanted
  // is passed by address for the same reason.
  auto compare = [](const void* a, const void* b) {
    return std::strcmp(*static_cast<const char* const*>(a),
                       *static_cast<const char* const*>(b));
  };
  void* found = std::bsearch(&wanted, keys.data(), keys.size(),
                             sizeof(const char*), compare);
  if (found == nullptr) return nullptr;
  // The offset into keys is also the entry's index, since keys was filled in entry order.
  return &entries[static_cast<const char**>(found) - keys.data()];
}

TEST(MapLookupTest, ProbesExactlyAsBsearchDoes) {
  // Seed 11 gives every run the same tables and probes.
  std::mt19937 random(11);
  // Short keys over a small alphabet with high bytes: many duplicates and
  // many prefixes.
  const char alphabet[] = {'a', 'b', '\x80', '\xb3', '\xe8', '\xff'};
  auto random_key = [&] {
    std::string key;
    size_t length = 1 + random() % 3;
    for (size_t i = 0; i < length; ++i) key.push_back(alphabet[random() % 6]);
    return key;
  };
  for (int round = 0; round < 400; ++round) {
    // Between 0 and 59 keys, so empty tables are tried; odd rounds stay unsorted, and both
    // searches must still probe alike there.
    std::vector<std::string> keys(random() % 60);
    for (std::string& key : keys) key = random_key();
    if (round % 2 == 0) std::sort(keys.begin(), keys.end());
    MapTable table;
    for (size_t i = 0; i < keys.size(); ++i)
      table.add(keys[i], std::to_string(i));
    // With the index and without it, and in a copy of the indexed table.
    MapTable indexed = table;
    indexed.build_index();
    MapTable copy = indexed;
    // Assigning back from the copy checks that assignment, as well as copying, keeps a working
    // index.
    indexed = copy;
    for (int probe = 0; probe < 40; ++probe) {
      // Often a key the table holds, so that duplicates are looked up.
      std::string key = keys.empty() || random() % 2 == 0
                            ? random_key()
                            : keys[random() % keys.size()];
      const MapEntry* expected = c_bsearch(table, key);
      ASSERT_EQ(map_lookup(table, key), expected)
          << "round " << round << ", key " << key;
      const MapEntry* found = map_lookup(indexed, key);
      // The indexed table is another object, so entries compare by index, -1 for not found; with
      // duplicate keys the very same duplicate must be found.
      ASSERT_EQ(found == nullptr ? -1 : found - indexed.entries().data(),
                expected == nullptr ? -1 : expected - table.entries().data())
          << "indexed, round " << round << ", key " << key;
    }
  }
}

}  // namespace
}  // namespace sulvaro
