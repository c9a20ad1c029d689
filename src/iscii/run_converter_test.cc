#include "iscii/run_converter.h"

#include <random>
#include <string>
#include <vector>

#include "fixture_table.h"
#include "gtest/gtest.h"

namespace sulvaro {
namespace {

// Syllables with glyph strings of many lengths, one of them longer than
// any cache slot, and bytes the table lacks (the fallback's pieces).
const GlyphTable& table() {
  static const GlyphTable table = testing::make_table({
      {"\xb3", "k"},
      {"\xb3\xda", "kA"},
      {"\xb3\xda\xa2", "kAM"},
      {"\xb3\xe8", "k-"},
      {"\xb3\xe8\xb3", "kk"},
      {"\xb3\xe8\xb3\xe8\xb3\xda", "[three ks and a long A]"},
      {"\xc2", std::string(70, 't')},
      {"\xa4", "a"},
      {"\xa2", "M"},
      {"\xe8", "H"},
  });
  return table;
}

// Runs drawn from a few bytes, so that they repeat and syllables recur in
// different runs: many are met again, some are too long for the cache.
std::vector<std::string> random_runs(size_t count) {
  const char bytes[] = "\xb3\xb3\xb3\xda\xa2\xe8\xc2\xa4\xe9\xdb";
  std::mt19937 random(5);
  std::vector<std::string> runs;
  for (size_t i = 0; i < count; ++i) {
    std::string run(1 + random() % (i % 10 == 0 ? 40 : 6), ' ');
    for (char& c : run) c = bytes[random() % (sizeof bytes - 1)];
    runs.push_back(run);
  }
  return runs;
}

TEST(RunConverterTest, GivesWhatTheSyllablesGive) {
  RunConverter converter(table());
  for (int pass = 0; pass < 2; ++pass) {  // the second from the caches
    for (const std::string& run : random_runs(20000)) {
      ByteBuffer expected, out;
      expected += "x";
      out += "x";
      append_run_glyphs(run, table(), expected);
      converter.append(run, out);
      ASSERT_EQ(out, expected.view()) << ::testing::PrintToString(run);
    }
  }
}

// Glyph strings may be empty, and the output buffer may not have any
// memory yet (found by fuzzing).
TEST(RunConverterTest, KeepsEmptyGlyphStrings) {
  const GlyphTable empty = testing::make_table({{"\xb3", ""}, {"\xc2", "t"}});
  RunConverter converter(empty);
  for (const std::string run :
       {"\xb3", "\xb3\xb3\xb3\xb3\xb3\xb3\xb3\xb3\xb3\xb3", "\xb3\xc2"}) {
    for (int pass = 0; pass < 2; ++pass) {
      ByteBuffer out;
      converter.append(run, out);
      EXPECT_EQ(out, run.size() == 2 ? "t" : "");
    }
  }
}

// A run found in text ends at the first byte below 0x80; a short one
// comes with its key.
TEST(RunConverterTest, FindsRunsAndTheirKeys) {
  const std::string bytes = "\xb3\xda\xa2\xe8\xc2\xa4\xe9\xff\xb3\xda\xb3";
  for (size_t length = 1; length <= bytes.size(); ++length) {
    for (const std::string& after :
         {std::string(" 1234567"), std::string(1, '\0'), std::string()}) {
      const std::string text = bytes.substr(0, length) + after;
      const FoundRun run = RunConverter::find_run(text.data(), text.data() + text.size());
      EXPECT_EQ(run.bytes, bytes.substr(0, length));
      if (run.short_key != 0) {
        EXPECT_EQ(run.short_key, RunConverter::pack_short_run(run.bytes));
      } else {
        EXPECT_TRUE(length >= 8 || text.size() < 8) << length;
      }
    }
  }
}

// A run fed in pieces of any size gives the glyphs of the whole run,
// whether it is held whole or too long to hold.
TEST(RunStreamTest, PiecesGiveWhatTheWholeRunGives) {
  std::vector<std::string> runs = random_runs(40);
  runs.push_back(std::string(3000, '\xb3'));  // syllables of one byte
  std::string conjunct = "\xb3";              // one syllable of 4001 bytes
  for (int i = 0; i < 2000; ++i) conjunct += "\xe8\xb3";
  runs.push_back(conjunct);
  for (size_t length : {63u, 64u, 65u, 200u})
    runs.push_back(std::string(length, '\xb3').replace(length - 2, 1, "\xe8"));
  RunConverter converter(table());
  RunStream stream(converter);
  for (const std::string& run : runs) {
    ByteBuffer whole;
    append_run_glyphs(run, table(), whole);
    for (size_t piece : {1u, 2u, 3u, 7u, 64u, 5000u}) {
      ByteBuffer out;
      for (size_t pos = 0; pos < run.size(); pos += piece)
        stream.add(std::string_view(run).substr(pos, piece), out);
      stream.end(out);
      EXPECT_EQ(out, whole.view())
          << "pieces of " << piece << " of " << ::testing::PrintToString(run);
    }
  }
}

}  // namespace
}  // namespace sulvaro
