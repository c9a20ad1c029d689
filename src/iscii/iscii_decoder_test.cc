#include "iscii/iscii_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "iscii/script_names.h"

namespace sulvaro {
namespace {

using namespace std::string_view_literals;

// Decodes `bytes` whole, in pieces of `piece` bytes (0: at once), with
// U+FFFD for each error, as ICU's substitution does.
std::string decode(std::string_view bytes, std::string_view script = "devanagari",
                   size_t piece = 0) {
  IsciiDecoder decoder(*find_script(script));
  std::string out;
  IsciiDecoder::Error error;
  size_t pos = 0;
  do {
    const size_t n = piece == 0 ? bytes.size() : std::min(piece, bytes.size() - pos);
    std::string_view rest = bytes.substr(pos, n);
    pos += n;
    while (!decoder.decode(rest, pos == bytes.size(), out, error)) {
      out += "\uFFFD";
      rest.remove_prefix(error.end);
    }
  } while (pos < bytes.size());
  return out;
}

struct Case {
  const char* what;
  std::string_view script;
  std::string_view iscii;
  std::string_view text;
};

// Each expected text is uconv's (-f 'ISCII,version=N' --from-callback
// substitute), but for the last case.
const Case kCases[] = {
    {"letters and signs", "devanagari", "\xb3\xda\xcf \xc6\xdb\xa2", "कार निं"},
    {"nukta letters", "devanagari", "\xb3\xe9\xa1\xe9\xea\xe9", "\u0958\u0950\u093d"},
    {"a nukta on its own", "devanagari", "\xcc\xe9 \xe9\xe9",
     "\u092e\u093c \u093c\u093c"},
    {"explicit and soft halant", "devanagari", "\xb3\xe8\xe8\xb7\xe8\xe9",
     "\u0915\u094d\u200c\u0919\u094d\u200d"},
    {"double danda", "devanagari", "\xea\xea\xea", "\u0965\u0964"},
    {"short A", "devanagari", "\xa4\xe0", "\u0904"},
    {"INV", "devanagari", "\xd9\xb3\xd9\xe8", "\u200d\u0915 \u094d"},
    {"EXT", "devanagari", "\xf0\xb8\xf0\xbf", "\u0952\u0970"},
    {"ATR switches until the line ends", "devanagari",
     "\xef\x43\xb3\xda \xb3\n\xb3\r\xb3", "\u0995\u09be \u0995\n\u0915\r\u0915"},
    {"ATR back to the first script", "bengali", "\xef\x4b\xb3\xef\x40\xb3",
     "\u0a15\u0995"},
    {"ATR display attributes", "devanagari", "\xef\x30\xb3", "\u0915"},
    {"Latin-1 below the letters", "devanagari", "\x80\xa0", "\u0080\u00a0"},
    // (Found by the library's fuzz target: a NUL went missing in pieces.)
    {"NUL bytes", "devanagari", "a\0b\xb3\0\0"sv, "a\0b\u0915\0\0"sv},
    {"Gurmukhi ADDAK", "gurmukhi", "\xb3\xe8\xb3\xe8\xb4", "\u0a71\u0a15\u0a4d\u0a16"},
    {"Gurmukhi tippi", "gurmukhi", "\xb3\xa2\xb3\xda\xa2\xa4\xa2",
     "\u0a15\u0a70\u0a15\u0a3e\u0a02\u0a05\u0a70"},
    {"Gurmukhi DDHA nukta", "gurmukhi", "\xc0\xe9", "\u0a5c\u0a4d\u0a39"},
    {"Gurmukhi EXT", "gurmukhi", "\xf0\xbf", "\u0a70"},
    {"letters a script lacks", "tamil", "\xb4\xd5\xea", "\uFFFD\uFFFD\uFFFD"},
    {"unassigned bytes", "devanagari", "\xeb\xff", "\uFFFD\uFFFD"},
    {"ATR without a script code", "devanagari", "\xef\x41\xb3\xef\xb3",
     "\uFFFD\u0915\uFFFD"},
    {"EXT without an extended code goes on", "devanagari", "\xf0\xb3\xb3\x41\xb3",
     "\uFFFD\uFFFD\uFFFD\u0915"},
    {"a code left open at the end", "devanagari", "\xb3\xd9", "\u0915\uFFFD"},
    {"a danda outside Devanagari", "bengali", "\xea\xea", "\uFFFD\u0965"},
    // ICU's converter loses the consonant here; it is kept.
    {"Gurmukhi consonant and halant at the end", "gurmukhi", "\xb3\xe8", "\u0a15\u0a4d"},
};

TEST(IsciiDecoderTest, DecodesAsIcuDoes) {
  for (const Case& c : kCases) {
    EXPECT_EQ(decode(c.iscii, c.script), c.text) << c.what;
    for (size_t piece = 1; piece <= 3; ++piece)
      EXPECT_EQ(decode(c.iscii, c.script, piece), c.text)
          << c.what << ", in pieces of " << piece;
  }
}

TEST(IsciiDecoderTest, ErrorsSayWhereAndWhy) {
  IsciiDecoder decoder(*find_script("tamil"));
  std::string out;
  IsciiDecoder::Error error;
  ASSERT_FALSE(decoder.decode("\xb3\xb4\xb3", true, out, error));
  EXPECT_EQ(out, "\u0b95");
  EXPECT_EQ(error.start, 1u);
  EXPECT_EQ(error.end, 2u);
  EXPECT_EQ(error.bytes, "\xb4");
  EXPECT_STREQ(error.reason, "a letter the script lacks");
  EXPECT_TRUE(decoder.decode("\xb3", true, out, error));
  EXPECT_EQ(out, "\u0b95\u0b95");
}

TEST(IsciiDecoderTest, AnAtrLeftFromAnEarlierCallIsReportedAtTheEnd) {
  IsciiDecoder decoder(*find_script("devanagari"));
  std::string out;
  IsciiDecoder::Error error;
  ASSERT_TRUE(decoder.decode("\xb3\xef", false, out, error));
  ASSERT_FALSE(decoder.decode("", true, out, error));
  EXPECT_EQ(error.start, 0u);
  EXPECT_EQ(error.end, 0u);
  EXPECT_EQ(error.bytes, "\xef");
  EXPECT_STREQ(error.reason, "ATR at the end of the text");
  EXPECT_EQ(out, "\u0915");
  // The text ended: the next starts afresh, in the first script.
  ASSERT_TRUE(decoder.decode("\xef\x43\xb3", true, out, error));
  ASSERT_TRUE(decoder.decode("\xb3", true, out, error));
  EXPECT_EQ(out, "\u0915\u0995\u0915");
}

// Decodes `bytes` with `decoder`, U+FFFD for each error, onto `out`.
void decode_with(IsciiDecoder& decoder, std::string_view bytes, bool last,
                 std::string& out) {
  IsciiDecoder::Error error;
  while (!decoder.decode(bytes, last, out, error)) {
    out += "\uFFFD";
    bytes.remove_prefix(error.end);
  }
}

// A decoder given another's state at any point of a text decodes the
// rest as that one would: the cases, and random bytes of the letters, the
// signs, ATR, EXT and INV codes and line ends, in every script.
TEST(IsciiDecoderTest, AStateTakenAnywhereDecodesOnTheSame) {
  std::vector<std::pair<std::string_view, std::string>> texts;
  for (const Case& c : kCases) texts.emplace_back(c.script, c.iscii);
  std::mt19937 random(5);
  const std::string bytes =
      "\xa1\xa4\xb3\xb4\xba\xbf\xc0\xc9\xcf\xd9\xda\xdb\xe0\xe8"
      "\xe9\xea\xef\xf0\x42\x40\x4b\xb8\n a";
  for (const Script& script : iscii_scripts()) {
    for (int i = 0; i < 30; ++i) {
      std::string text;
      for (int n = 0; n < 12; ++n) text += bytes[random() % bytes.size()];
      texts.emplace_back(script.name, text);
    }
  }
  for (const auto& [script, text] : texts) {
    const std::string whole = decode(text, script);
    for (size_t cut = 0; cut <= text.size(); ++cut) {
      IsciiDecoder first(*find_script(script)), second(*find_script(script));
      std::string out;
      decode_with(first, text.substr(0, cut), false, out);
      const uint32_t state = first.state();
      EXPECT_LT(state, uint32_t{1} << 29);
      ASSERT_TRUE(second.set_state(state)) << state;
      EXPECT_EQ(second.state(), state);
      decode_with(second, text.substr(cut), true, out);
      EXPECT_EQ(out, whole) << script << " " << ::testing::PrintToString(text)
                            << " cut at " << cut;
    }
  }
  IsciiDecoder fresh(*find_script("tamil"));
  EXPECT_EQ(fresh.state(), 0u);
  EXPECT_FALSE(fresh.set_state(15));  // no tenth script
  EXPECT_FALSE(fresh.set_state(uint32_t{1} << 30));
}

// Long random text goes the quick way where it can; a byte at a time it
// never does (the last byte of a call waits for the next): the two agree.
TEST(IsciiDecoderTest, TheQuickWayDecodesAsByteByByte) {
  std::mt19937 random(8);
  for (const Script& script : iscii_scripts()) {
    for (int i = 0; i < 20; ++i) {
      std::string text;
      for (int n = 0; n < 400; ++n) {
        const unsigned r = random() % 10;
        text += r < 5   ? static_cast<char>(0xA1 + random() % 0x5F)  // ISCII
                : r < 8 ? "ab <p>x\n"[random() % 9]                  // ASCII
                        : "\xe8\xe9\xea\xe0\xd9\xef\x43\xa4"[random() % 8];
      }
      EXPECT_EQ(decode(text, script.name), decode(text, script.name, 1))
          << script.name << " " << ::testing::PrintToString(text);
    }
  }
}

}  // namespace
}  // namespace sulvaro
