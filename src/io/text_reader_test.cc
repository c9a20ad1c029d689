#include "io/text_reader.h"

#include <cstdio>
#include <random>
#include <string>

#include "gtest/gtest.h"
#include "temp_file.h"

namespace sulvaro {
namespace {

using namespace std::string_literals;
using Stream = testing::TempStream;

// Everything get() delivers from `reader`.
std::string deliver(TextReader& reader) {
  std::string out;
  for (int c = reader.get(); c != TextReader::kEnd; c = reader.get())
    out.push_back(static_cast<char>(c));
  return out;
}

// Everything get() delivers of `bytes`, which must be the same whether
// they are read from a file or from memory.
std::string deliver(const std::string& bytes) {
  Stream stream(bytes);
  TextReader from_file(stream.file());
  TextReader from_memory(bytes);
  std::string delivered = deliver(from_file);
  EXPECT_EQ(deliver(from_memory), delivered);
  return delivered;
}

TEST(TextReaderTest, AppliesTheDosTextRules) {
  struct Case {
    std::string stored, delivered;
  } cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\rb", "ab"},          // a lone CR vanishes
      {"a\r\r\nb", "a\r\nb"},  // CR CR LF gives CR LF
      {"a\r\r\r\n", "a\r\n"},  // CR CR, then CR LF
      {"ab\r", "ab"},          // a CR at the very end
      {"ab\x1a"
       "cd",
       "ab"},  // 0x1A ends the data
      {"\x1a"
       "abc",
       ""},
      {"a\r\x1a"
       "b\x1a"
       "c",
       "a\x1a"
       "b"},  // after a CR, 0x1A is data
      {"a\r\x1a\x1a", "a\x1a"},
      {"\x80\xff\x00z"s, "\x80\xff\x00z"s},  // other bytes pass through
  };
  for (const Case& c : cases) {
    EXPECT_EQ(deliver(c.stored), c.delivered) << "stored: " << c.stored;
  }
}

// keep_cr() keeps CR bytes (HTML takes them as line ends) and the 0x1A
// rule; dropped_lone_cr() tells when the DOS rules ran two lines together.
TEST(TextReaderTest, KeepsCrBytesOrSaysWhenALoneOneWasDropped) {
  struct Case {
    std::string stored, with_cr;
    bool lone_cr_dropped;  // by the DOS rules
  } cases[] = {
      {"a\r\nb", "a\r\nb", false},
      {"a\rb\rc", "a\rb\rc", true},  // old Mac line ends
      {"ab\r", "ab\r", true},        // no LF after it, at the end
      {"a\r\r\nb", "a\r\r\nb", true},
      {"a\nb\x1a"
       "c\r",
       "a\nb", false},  // 0x1A still ends the data
      {"a\r\x1a"
       "b\x1a"
       "c",
       "a\r\x1a"
       "b",
       true},  // but right after a CR it is data, as after a dropped one
      {std::string(65535, 'a') + "\r\x1a" + "b", std::string(65535, 'a') + "\r\x1a" + "b",
       true},  // the CR ends a block
  };
  for (const Case& c : cases) {
    Stream stream(c.stored);
    TextReader keeping(stream.file()), dos(c.stored);
    keeping.keep_cr();
    std::string line, kept;
    while (keeping.read_line(line, 3) != 0) kept += line, line.clear();
    EXPECT_EQ(kept, c.with_cr) << c.stored.size() << " bytes";
    EXPECT_FALSE(keeping.dropped_lone_cr());
    deliver(dos);
    EXPECT_EQ(dos.dropped_lone_cr(), c.lone_cr_dropped) << c.stored.size() << " bytes";
  }
}

TEST(TextReaderTest, EofTurnsTrueOnlyWithTheReadThatMeetsTheEnd) {
  Stream stream("ab");
  TextReader reader(stream.file());
  EXPECT_EQ(reader.get(), 'a');
  EXPECT_EQ(reader.get(), 'b');
  EXPECT_FALSE(reader.eof());
  EXPECT_EQ(reader.get(), TextReader::kEnd);
  EXPECT_TRUE(reader.eof());
  EXPECT_EQ(reader.get(), TextReader::kEnd);  // sticky
  EXPECT_EQ(reader.error(), 0);
}

TEST(TextReaderTest, EndAtCtrlZIsSticky) {
  Stream stream(
      "a\x1a"
      "b");
  TextReader reader(stream.file());
  EXPECT_EQ(reader.get(), 'a');
  EXPECT_EQ(reader.get(), TextReader::kEnd);
  EXPECT_EQ(reader.get(), TextReader::kEnd);
  std::string line;
  EXPECT_EQ(reader.read_line(line, 100), 0u);
}

// A 0x1A byte that ends the data while bytes follow it says where it is.
TEST(TextReaderTest, TellsWhereA0x1AByteCutTheData) {
  const std::string block(65535, 'a');
  struct Case {
    std::string bytes;
    int64_t cut_at;
  } cases[] = {
      {"ab", -1},
      {"ab\x1a", -1},  // the DOS mark at the very end loses nothing
      {"ab\x1a"
       "cd",
       2},
      {"a\r\x1a"
       "b",
       -1},  // after a CR it is data
      {"a\r\x1a\x1a"
       "b",
       3},
      {"a\nb\x1a\n", 3},
      {block + "\x1a"
               "x",
       65535},  // the last byte of the first block
      {block + "a\x1a"
               "x",
       65536},  // the first of the second
      {block + "\x1a", -1},
  };
  for (const Case& c : cases) {
    Stream stream(c.bytes);
    TextReader from_file(stream.file()), from_memory(c.bytes);
    for (TextReader* reader : {&from_file, &from_memory}) {
      std::string line;
      while (reader->read_line(line, 1000) != 0) line.clear();
      EXPECT_EQ(reader->cut_at(), c.cut_at)
          << ::testing::PrintToString(c.bytes.substr(0, 8));
    }
  }
}

TEST(TextReaderTest, CrAtTheEndOfABlockAppliesToTheNextBlock) {
  for (size_t cr_at : {65535u, 65536u, 65534u}) {
    std::string stored(cr_at, 'x');
    stored += "\r\r\nyz";
    std::string expected(cr_at, 'x');
    expected += "\r\nyz";
    EXPECT_EQ(deliver(stored), expected) << cr_at;
  }
}

// read_line and next_line must deliver exactly what get() does, cut at LF
// and at max; read and next_bytes the same bytes.
TEST(TextReaderTest, ReadLineAgreesWithGetOnRandomData) {
  std::mt19937 random(7);
  const char alphabet[] = {'a', 'b', '\r', '\n', '\x1a', '\x80'};
  for (int round = 0; round < 300; ++round) {
    std::string stored;
    size_t length = random() % (round < 290 ? 60 : 140000);
    for (size_t i = 0; i < length; ++i) {
      // 0x1A is rare so that most data runs to its end.
      char c = alphabet[random() % 6];
      if (c == '\x1a' && random() % 8 != 0) c = 'a';
      stored.push_back(c);
    }
    size_t max = 1 + random() % (round % 2 == 0 ? 7 : 2000);

    std::string expected;
    {
      Stream stream(stored);
      TextReader reader(stream.file());
      for (;;) {
        std::string piece;
        int c;
        while (piece.size() < max && (c = reader.get()) != TextReader::kEnd) {
          piece.push_back(static_cast<char>(c));
          if (c == '\n') break;
        }
        if (piece.empty()) break;
        expected += piece + "|";
      }
    }
    std::string got;
    {
      Stream stream(stored);
      TextReader reader(stream.file());
      std::string piece;
      while (reader.read_line(piece, max) != 0) {
        got += piece + "|";
        piece.clear();
      }
    }
    ASSERT_EQ(got, expected) << "round " << round << ", max " << max;

    // next_line() gives the same lines, from a file or from memory.
    for (bool from_file : {true, false}) {
      Stream stream(stored);
      TextReader file_reader(stream.file()), memory_reader(stored);
      TextReader& reader = from_file ? file_reader : memory_reader;
      std::string scratch, lines;
      for (std::string_view line; !(line = reader.next_line(scratch, max)).empty();)
        lines += std::string(line) + "|";
      ASSERT_EQ(lines, expected) << "round " << round << ", max " << max;
    }

    // read() delivers the same bytes, in pieces of `max` whatever the LFs.
    std::string all = deliver(stored), blocks;
    TextReader reader(stored);
    std::string piece;
    while (reader.read(piece, max) != 0) {
      EXPECT_TRUE(piece.size() == max || reader.read(piece, 1) == 0);
      blocks += piece;
      piece.clear();
    }
    ASSERT_EQ(blocks, all) << "round " << round;

    // next_bytes() gives the same bytes, in pieces of one to `max`.
    Stream stream(stored);
    TextReader file_reader(stream.file());
    std::string scratch, pieces;
    for (std::string_view bytes;
         !(bytes = file_reader.next_bytes(scratch, max)).empty();) {
      EXPECT_LE(bytes.size(), max);
      pieces += bytes;
    }
    ASSERT_EQ(pieces, all) << "round " << round;
  }
}

TEST(TextReaderTest, ReportsAReadError) {
  std::FILE* directory = std::fopen("/", "rb");
  ASSERT_NE(directory, nullptr);
  TextReader reader(directory);
  EXPECT_EQ(reader.get(), TextReader::kEnd);
  EXPECT_TRUE(reader.eof());
  EXPECT_NE(reader.error(), 0);
  std::fclose(directory);
}

}  // namespace
}  // namespace sulvaro
