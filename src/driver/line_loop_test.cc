/*
 * Checks how my_getline cuts input into pieces of at most 999 bytes, each ending at its LF, and
 * where it stops.
 */
#include "driver/line_loop.h"

#include <string>

#include "gtest/gtest.h"
#include "temp_file.h"

namespace sulvaro {
namespace {

// The pieces my_getline delivers for `input`, each followed by '|'.
std::string pieces(const std::string& input) {
  testing::TempStream stream(input);
  TextReader reader(stream.file());
  std::string line, out;
  while (size_t count = my_getline(reader, line, kLineLimit)) {
    // Every count returned must equal the size of the piece it delivered.
    EXPECT_EQ(count, line.size());
    out += line + "|";
  }
  return out;
}

TEST(MyGetlineTest, CutsLongLinesIntoPieces) {
  // 999 bytes fill one piece exactly, so an LF after them comes as a piece of its own. The CR case
  // shows a CR before LF dropped and a 0x1A byte ending the input there; NUL and 0xFF bytes pass
  // through.
  std::string a(999, 'a'), b(999, 'b');
  struct Case {
    std::string input, pieces;
  } cases[] = {
      {"", ""},
      {"one\ntwo", "one\n|two|"},
      {"\n\n", "\n|\n|"},
      {a + b + "cd\n", a + "|" + b + "|cd\n|"},  // 2,000 bytes: three pieces
      {a + "\n", a + "|\n|"},                    // the LF comes alone
      {std::string(998, 'a') + "\n", std::string(998, 'a') + "\n|"},
      {"x\r\ny\x1az\n", "x\n|y|"},
      {std::string("a\0b\n", 4), std::string("a\0b\n|", 5)},
      {"\xff\xff\n", "\xff\xff\n|"},
  };
  for (const Case& c : cases) EXPECT_EQ(pieces(c.input), c.pieces);
}

}  // namespace
}  // namespace sulvaro
