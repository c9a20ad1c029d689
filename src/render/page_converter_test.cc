#include "render/page_converter.h"

#include <cstdio>
#include <string>
#include <thread>

#include "fixture_table.h"
#include "gtest/gtest.h"
#include "render/line_renderer.h"

namespace sulvaro {
namespace {

using namespace std::string_literals;

// The pieces the converter reads `input` in, each followed by '|'.
std::string pieces(const std::string& input) {
  TextReader reader(input);
  std::string scratch, out;
  for (std::string_view line;
       !(line = reader.next_line(scratch, LineRenderer::kPieceLimit)).empty();)
    out += std::string(line) + "|";
  return out;
}

TEST(PageConverterTest, ReadsLongLinesInPieces) {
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
      {"a\0b\n"s, "a\0b\n|"s},
      {"\xff\xff\n", "\xff\xff\n|"},
  };
  for (const Case& c : cases) EXPECT_EQ(pieces(c.input), c.pieces);
}

// KA (B3) is k; the comma is punctuation.
Config make_config(const char* roman) {
  Config config;
  config.indian_face = "F";
  config.roman_face = roman;
  config.table = testing::make_table({{"\xb3", "k"}});
  config.punctuation.set(',');
  return config;
}

std::string convert(PageConverter& converter, const std::string& page) {
  TextReader in(page);
  std::string output;
  OutputSink out(output);
  EXPECT_EQ(converter.convert(in, out), ConvertStatus::kOk);
  return output;
}

TEST(PageConverterTest, FinishesEachPageAndStartsAfresh) {
  Config two_font = make_config("R"), same_font = make_config("F");
  PageConverter two(two_font), same(same_font);
  for (int page = 0; page < 2; ++page) {
    EXPECT_EQ(convert(two, "x \xb3\r\n\xb3"), "x <FONT FACE=\"F\">k\nk</FONT>");
    EXPECT_EQ(convert(two, "\xb3 x\n"), "<FONT FACE=\"F\">k </FONT>x\n");
    EXPECT_EQ(convert(same, "<BODY>\n\xb3\n"), "<BODY>\n\n<FONT FACE = \"F\">\nk\n");
    EXPECT_EQ(convert(same, "a \xb3\n"), "a <FONT FACE=\"F\">k\n</FONT>");
  }
}

TEST(PageConverterTest, RunTooLongWritesNothingOfItsLine) {
  Config config = make_config("R");
  PageConverter converter(config);
  std::string output;
  OutputSink out(output);
  EXPECT_EQ(converter.convert_piece("\xb3\n", out), ConvertStatus::kOk);
  EXPECT_EQ(converter.convert_piece("x" + std::string(1000, '\xb3'), out),
            ConvertStatus::kRunTooLong);
  EXPECT_EQ(output, "<FONT FACE=\"F\">k\n");
}

TEST(PageConverterTest, ReportsReadAndWriteErrors) {
  Config config = make_config("R");
  PageConverter converter(config);
  {
    std::FILE* directory = std::fopen("/", "rb");
    ASSERT_NE(directory, nullptr);
    TextReader in(directory);
    std::string output;
    OutputSink out(output);
    EXPECT_EQ(converter.convert(in, out), ConvertStatus::kReadError);
    EXPECT_NE(in.error(), 0);
    std::fclose(directory);
  }
  {
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    TextReader in("\xb3\n");
    OutputSink out(full);
    EXPECT_EQ(converter.convert(in, out), ConvertStatus::kWriteError);
    EXPECT_NE(out.error(), 0);
    std::fclose(full);
  }
}

// Converters on two threads share one Config and give what one thread
// gives.
TEST(PageConverterTest, ConvertersOnTwoThreadsShareOneConfig) {
  Config config = make_config("R");
  std::string page;
  for (int i = 0; i < 20000; ++i)
    page += i % 3 ? "\xb3 \xb3, x <B>" : "<FORM>SUBMIT \xb3\xb3\n";
  PageConverter alone(config);
  const std::string expected = convert(alone, page);
  std::string results[2];
  std::thread threads[2];
  for (int t = 0; t < 2; ++t) {
    threads[t] = std::thread([&, t] {
      PageConverter converter(config);
      for (int round = 0; round < 5; ++round) results[t] = convert(converter, page);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(results[0], expected);
  EXPECT_EQ(results[1], expected);
}

}  // namespace
}  // namespace sulvaro
