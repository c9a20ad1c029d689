/*
 * Tests PageConverter end to end: how a reader cuts input into line-mode pieces, that finish()
 * resets a converter between pages, error statuses from convert_piece() and convert(), converters
 * on two threads sharing one Config, and that feeding a page in parts gives the same output as
 * convert() on the whole page.
 */
#include "render/page_converter.h"

#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "config/builtin_tables.h"
#include "fixture_table.h"
#include "gtest/gtest.h"
#include "render/line_renderer.h"

namespace sulvaro {
namespace {

using namespace std::string_literals;

// The pieces the converter reads `input` in, each followed by '|'.
std::string pieces(const std::string& input) {
  // Reads the way the line mode does, through next_line() with LineRenderer::kPieceLimit, so the
  // cases below also pin the piece size: they expect at most 999 bytes a piece.
  TextReader reader(input);
  std::string scratch, out;
  for (std::string_view line;
       !(line = reader.next_line(scratch, LineRenderer::kPieceLimit)).empty();)
    out += std::string(line) + "|";
  return out;
}

// 998 bytes plus LF fit in one 999-byte piece, while 999 bytes push the LF into a piece of its
// own; a CR before LF is dropped and 0x1A ends the input, so "z\n" never comes; NUL and 0xFF bytes
// pass through.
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
  // A roman face equal to the Indian face "F" gives the same-font output the tests expect, with
  // the FONT start after <BODY>; any other name gives a FONT element around each Indian run.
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

// Each converter takes the same pages twice. Equal output on the second pass shows that the
// previous finish() cleared the body, head and font state. In "x \xb3\r\n\xb3" the CR is dropped
// and the unterminated last line still gets its </FONT>.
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

// The second piece is 1001 bytes, over the line mode's limit. Only the first piece's text is in
// the output, and its FONT element stays open because finish() is never called.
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

// On Linux, reading a FILE opened on "/" fails with EISDIR and writing to /dev/full fails with
// ENOSPC. The same converter is used for both, which relies on it being ready after the failed
// page.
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

// A page with what makes bytes wait in feed(): long lines, CR bytes, a
// charset declaration of Bengali past the first pieces, ATR codes, a
// form, a script, and a 0x1A byte that ends it.
std::string page_for_feeding(std::mt19937& random, size_t size) {
  const char* const parts[] = {
      "<P>\xb3\xda\xcf ",
      "\xc6\xdb\xa2\r\n",
      "\r\r\n",
      "<A HREF=x>\xcb\xda</A>",
      "\xef\x43\xb3\xda ",
      "<FORM>",
      "</FORM>\n",
      "<SCRIPT>x='\xb3'</SCRIPT>",
      "\n",
      "<TABLE> \xb3\xe8\xb3 <TR>",
      "<svg><desc>\xb3</desc></svg>",
      "\r",
  };
  std::string page;
  while (page.size() < size) {
    page += parts[random() % std::size(parts)];
    // One part in 40 on average adds 1500 KA bytes, a line longer than one line-mode piece.
    if (random() % 40 == 0) page += std::string(1500, '\xb3');
  }
  // The page is already at least 6000 bytes, so inserting at 3000 is in range, and the declaration
  // comes after the first pieces that feed() holds back.
  page.insert(3000, "<META CHARSET=\"x-iscii-be\">\n");
  // On half the pages everything after the 0x1A must be dropped, in both convert() and feed().
  if (random() % 2) page += "\x1a tail";
  return page;
}

// Feeding a page in pieces of any size gives what converting it whole
// gives, in every mode, with one table and following the page's scripts.
TEST(PageConverterTest, FedPageEqualsWholePage) {
  std::vector<Config> builtin;
  ScriptConfigs scripts;
  // The vector is filled completely before any address is taken, so a later reallocation cannot
  // invalidate the pointers stored in `scripts`.
  for (const Script& script : iscii_scripts()) builtin.push_back(builtin_config(script));
  for (const Script& script : iscii_scripts())
    scripts.by_script[script.number] = &builtin[script.number];
  struct Mode {
    const char* name;
    bool follow_scripts;
    ConvertOptions options;
  } modes[] = {
      {"line", false, ConvertOptions()},
      {"line, scripts", true, ConvertOptions()},
      {"html", false, ConvertOptions{.html = true, .text = false, .charset = ""}},
      {"html, scripts, charset", true,
       ConvertOptions{.html = true, .text = false, .charset = "utf-8"}},
      {"text", true, ConvertOptions{.html = false, .text = true, .charset = ""}},
  };
  // A table where a syllable cut in two converts to other glyphs.
  Config glyphs = make_config("R");
  // A feed() that cut "\xb3\xda" or "\xb3\xe8\xb3" in two would give k rather than K or Q, so any
  // mismatch shows up in the output.
  glyphs.table =
      testing::make_table({{"\xb3", "k"}, {"\xb3\xda", "K"}, {"\xb3\xe8\xb3", "Q"}});
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    // Every fourth round uses a 150000-byte page, well past kSniffLimit.
    const std::string page = page_for_feeding(random, round % 4 ? 6000 : 150000);
    for (const Mode& mode : modes) {
      auto make = [&] {
        return mode.follow_scripts
                   ? std::make_unique<PageConverter>(scripts, mode.options)
                   : std::make_unique<PageConverter>(glyphs, mode.options);
      };
      std::unique_ptr<PageConverter> whole = make(), fed = make();
      const std::string expected = convert(*whole, page);
      // Odd rounds feed 1 to 5 bytes at a time and cut nearly every syllable and CR LF pair; even
      // rounds feed up to 3000 bytes.
      const size_t largest = round % 2 ? 5 : 3000;
      // The second pass reuses the fed converter, so end() must leave no held bytes or begun-page
      // state behind.
      for (int pass = 0; pass < 2; ++pass) {  // a converter goes on to the next page
        std::string output;
        OutputSink out(output);
        for (size_t pos = 0; pos < page.size();) {
          const size_t n = 1 + random() % largest;
          ASSERT_EQ(fed->feed(std::string_view(page).substr(pos, n), out),
                    ConvertStatus::kOk);
          pos += n;
        }
        ASSERT_EQ(fed->end(out), ConvertStatus::kOk);
        ASSERT_EQ(output, expected)
            << mode.name << ", round " << round << ", pass " << pass;
      }
    }
  }
}

}  // namespace
}  // namespace sulvaro
