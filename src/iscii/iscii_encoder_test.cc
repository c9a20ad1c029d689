#include "iscii/iscii_encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "iscii/iscii_decoder.h"
#include "iscii/script_names.h"

namespace sulvaro {
namespace {

using ScriptCodes = IsciiEncoder::ScriptCodes;

// Encodes `pieces` one after the other, writing 0x1A for each fault as
// ICU's substitute callback does.
std::string encode_pieces(IsciiEncoder& encoder, const std::vector<std::string>& pieces) {
  std::string out;
  IsciiEncoder::Error error;
  for (size_t n = 0; n < pieces.size(); ++n) {
    std::string_view rest = pieces[n];
    while (!encoder.encode(rest, n + 1 == pieces.size(), out, error)) {
      out += '\x1a';
      rest.remove_prefix(error.end);
    }
  }
  return out;
}

std::string encode(std::string_view script, const std::string& text,
                   ScriptCodes codes = ScriptCodes::kEveryLine) {
  IsciiEncoder encoder(*script_named(script), codes);
  return encode_pieces(encoder, {text});
}

struct Case {
  const char* script;
  const char* text;
  const char* iscii;
};

TEST(IsciiEncoderTest, WritesWhatIcuWrites) {
  const Case cases[] = {
      {"devanagari", "कार", "\xEF\x42\xB3\xDA\xCF"},
      {"devanagari", "abc\ndef",
       "abc\n\xEF\x42"
       "def"},
      {"devanagari", "क\nक\n", "\xEF\x42\xB3\n\xEF\x42\xB3\n"},
      {"devanagari", "कार কার", "\xEF\x42\xB3\xDA\xCF \xEF\x43\xB3\xDA\xCF"},
      {"bengali", "ক\nx", "\xEF\x43\xB3\n\xEF\x43x"},
      {"devanagari", "क्\u200cष क्\u200dष \u200d",
       "\xEF\x42\xB3\xE8\xE8\xD6 \xB3\xE8\xE9\xD6 \xD9"},
      {"devanagari", "\u0958\u0915\u093c\u0904\u0950\u090c\u0952\u0970",
       "\xEF\x42\xB3\xE9\xB3\xE9\xA4\xE0\xA1\xE9\xA6\xE9\xF0\xB8\xF0\xBF"},
      {"devanagari", "।॥", "\xEA\xEA\xEA"},
      {"gurmukhi", "ਕੱਕ ਕਿੰ", "\xEF\x4B\xB3\xB3\xE8\xB3 \xB3\xDB\xA2"},
      {"devanagari", "\u00a0\u0080", "\xA0\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(encode(c.script, c.text), c.iscii) << c.text;
}

// Where ICU writes what does not decode to the text, or drops a character
// unsaid, the text comes back.
TEST(IsciiEncoderTest, KeepsWhatIcuLoses) {
  const Case cases[] = {
      // The danda outside Devanagari (ICU: an error).
      {"devanagari", "কা।ক॥", "\xEF\x43\xB3\xDA\xEF\x42\xEA\xEF\x43\xB3\xEF\x42\xEA\xEA"},
      // A tippi after a letter that takes none (ICU: a bindi).
      {"gurmukhi", "ਲੰ", "\xEF\x4B\xD1\xF0\xBF"},
      // ASCII ends a virama's hold (ICU: halant, space, nukta).
      {"devanagari", "क् \u200d", "\xEF\x42\xB3\xE8 \xD9"},
      // A lone CR is a line end to the decoders (ICU: no code after it).
      {"devanagari", "ক\rক", "\xEF\x43\xB3\r\xEF\x43\xB3"},
  };
  for (const Case& c : cases) EXPECT_EQ(encode(c.script, c.text), c.iscii) << c.text;
}

TEST(IsciiEncoderTest, WritesScriptCodesOnlyWhereNeededWhenAsked) {
  EXPECT_EQ(encode("devanagari", "कार\nকার\nকা\nक", ScriptCodes::kWhereNeeded),
            "\xB3\xDA\xCF\n\xEF\x43\xB3\xDA\xCF\n\xEF\x43\xB3\xDA\n\xB3");
  EXPECT_EQ(encode("bengali", "<p class=\"x\">\nক</p>", ScriptCodes::kWhereNeeded),
            "<p class=\"x\">\n\xB3</p>");
}

struct Fault {
  const char* script;
  const char* text;
  size_t start, end;
  const char* reason;
};

TEST(IsciiEncoderTest, SaysWhereAndWhyTextCannotBeCarried) {
  const Fault faults[] = {
      {"devanagari", "a€b", 1, 4, "a character ISCII does not have"},
      {"devanagari", "a\u200cb", 1, 4, "a ZWNJ after no virama"},
      {"tamil", "க\u0b96", 3, 6, "a letter the script lacks"},
      {"gurmukhi", "ੱ ", 0, 3, "an ADDAK before no consonant"},
      {"gurmukhi", "aੱ", 1, 4, "an ADDAK at the end of the text"},
      {"devanagari", "\xe0\xa4x", 0, 2, "bytes that are not UTF-8"},
      {"devanagari", "\xc0\x80", 0, 1, "bytes that are not UTF-8"},
  };
  for (const Fault& f : faults) {
    IsciiEncoder encoder(*script_named(f.script));
    std::string out;
    IsciiEncoder::Error error;
    ASSERT_FALSE(encoder.encode(f.text, true, out, error)) << f.text;
    EXPECT_EQ(error.start, f.start) << f.text;
    EXPECT_EQ(error.end, f.end) << f.text;
    EXPECT_EQ(error.held, 0u) << f.text;
    EXPECT_STREQ(error.reason, f.reason) << f.text;
  }
}

TEST(IsciiEncoderTest, FaultsThatBeganInAnEarlierCallAreHeld) {
  IsciiEncoder encoder(*script_named("gurmukhi"));
  std::string out;
  IsciiEncoder::Error error;
  ASSERT_TRUE(encoder.encode("ਕੱ", false, out, error));
  ASSERT_FALSE(encoder.encode(" x", true, out, error));
  EXPECT_EQ(error.start, 0u);
  EXPECT_EQ(error.end, 0u);
  EXPECT_EQ(error.held, 3u);
  EXPECT_EQ(error.bytes, "ੱ");
  // An ADDAK cut between calls: its last byte is this call's.
  ASSERT_TRUE(encoder.encode(" x", true, out, error));
  ASSERT_TRUE(encoder.encode("\xE0\xA9", false, out, error));
  ASSERT_FALSE(encoder.encode("\xB1 ", true, out, error));
  EXPECT_EQ(error.end, 1u);
  EXPECT_EQ(error.held, 2u);
  // A character cut short by the end of the text: its bytes of this call,
  // and those held.
  ASSERT_FALSE(encoder.encode("ab\xE0\xA4", true, out, error));
  EXPECT_EQ(error.start, 2u);
  EXPECT_EQ(error.end, 4u);
  EXPECT_EQ(error.held, 0u);
  EXPECT_STREQ(error.reason, "a UTF-8 sequence cut short by the end of the text");
  ASSERT_TRUE(encoder.encode("ab\xE0", false, out, error));
  ASSERT_FALSE(encoder.encode("\xA4", true, out, error));
  EXPECT_EQ(error.start, 0u);
  EXPECT_EQ(error.end, 1u);
  EXPECT_EQ(error.held, 1u);
  EXPECT_EQ(error.bytes, "\xE0\xA4");
}

// Texts with every rule that looks at the character before or after.
const std::vector<std::pair<const char*, std::string>> kMixedTexts = {
    {"devanagari", "कार কার\nक्\u200cष। ক্\u200dষ ॥\r\nकाa€\u200cक़ ਕੱਕ ਲੰ ੱ x"},
    {"gurmukhi", "ਕੱਕ ਲੰ ਕਿੰ\n\xe0\xa4x ੱ\n\n।ੱਕ"},
    {"malayalam", "മലയാളം\nகுறள் తెలుగు ಕನ್ನಡ ଓଡ଼ିଆ ગુજરાતી\r\rক"},
};

TEST(IsciiEncoderTest, TextCutAnywhereEncodesAsWhole) {
  for (const auto& [script, text] : kMixedTexts) {
    const std::string whole = encode(script, text);
    for (size_t cut = 0; cut <= text.size(); ++cut) {
      IsciiEncoder encoder(*script_named(script));
      EXPECT_EQ(encode_pieces(encoder, {text.substr(0, cut), text.substr(cut)}), whole)
          << script << " cut at " << cut;
    }
  }
}

TEST(IsciiEncoderTest, StateCarriesTheEncodingOn) {
  for (const ScriptCodes codes : {ScriptCodes::kEveryLine, ScriptCodes::kWhereNeeded}) {
    for (const auto& [script, text] : kMixedTexts) {
      const std::string whole = encode(script, text, codes);
      for (size_t cut = 0; cut <= text.size(); ++cut) {
        IsciiEncoder first(*script_named(script), codes);
        std::string out = encode_pieces(first, {text.substr(0, cut), ""});
        // (The empty last piece ended the text; encode the first part
        // again without ending it.)
        IsciiEncoder again(*script_named(script), codes);
        out.clear();
        IsciiEncoder::Error error;
        std::string_view head = std::string_view(text).substr(0, cut);
        while (!again.encode(head, false, out, error)) {
          out += '\x1a';
          head.remove_prefix(error.end);
        }
        IsciiEncoder second(*script_named(script), codes);
        ASSERT_TRUE(second.set_state(again.state()));
        EXPECT_EQ(second.state(), again.state());
        EXPECT_EQ(out + encode_pieces(second, {text.substr(cut)}), whole)
            << script << " cut at " << cut;
      }
    }
  }
  IsciiEncoder encoder(*script_named("devanagari"));
  EXPECT_EQ(encoder.state(), 0u);
  EXPECT_FALSE(encoder.set_state(0xA));         // a reader's script past the nine
  EXPECT_FALSE(encoder.set_state(3u << 13));    // three cut bytes that start nothing
  EXPECT_FALSE(encoder.set_state(1ull << 20));  // cut bytes beyond the count
}

// Decoding what was encoded gives the text back, for text ISCII carries.
TEST(IsciiEncoderTest, DecodingGivesTheTextBack) {
  const std::vector<std::pair<const char*, std::string>> texts = {
      {"devanagari",
       "हिन्दी में \u0958लम, \u095b्यादा। क्\u200cष क्\u200dष \u0904 ॐ ॥\nनया\r\nपुराना"},
      {"bengali", "বাংলা ভাষা। র্য কী? \u09dc"},
      {"gurmukhi", "ਪੰਜਾਬੀ ਸ਼ਬਦ ਪੱਕਾ। ਲੰ ਕਿੰ \u0a59"},
      {"tamil", "தமிழ் மொழி। கு"},
      {"malayalam", "മലയാളം ഭാഷ\nകന്\u200dനട"},
      {"devanagari", "मिश्रित বাংলা ਪੰਜਾਬੀ ગુજરાતી ଓଡ଼ିଆ தமிழ் తెలుగు ಕನ್ನಡ മലയാളം।\nx"},
  };
  for (const auto& [script, text] : texts) {
    const std::string iscii = encode(script, text);
    ASSERT_EQ(iscii.find('\x1a'), std::string::npos) << text;
    IsciiDecoder decoder(*script_named(script));
    std::string back;
    IsciiDecoder::Error error;
    ASSERT_TRUE(decoder.decode(iscii, true, back, error)) << text << ": " << error.reason;
    EXPECT_EQ(back, text);
  }
}

// Long random text goes the quick way where it can; a byte at a time it
// never does (it needs the bytes after a character): the two agree.
TEST(IsciiEncoderTest, TheQuickWayEncodesAsByteByByte) {
  std::mt19937 random(4);
  const std::vector<std::string> pieces = {
      "क",   "ा",  "्",   "़",       "।",      "॥", "ক",        "া", "্",
      "ਕ",   "ਿ",  "ੰ",   "ੱ",       "ਲ",      "க", "ு",        " ", "a",
      "<p>", "\n", "\r", "\u200c", "\u200d", "€", "\xe0\xa4", "ॐ", "क़"};
  for (const Script& script : iscii_scripts()) {
    for (const ScriptCodes codes : {ScriptCodes::kEveryLine, ScriptCodes::kWhereNeeded}) {
      for (int i = 0; i < 20; ++i) {
        std::string text;
        // Runs of one script's letters, as words are.
        for (int n = 0; n < 300; ++n)
          text += pieces[random() % (random() % 3 ? 6 : pieces.size())];
        IsciiEncoder whole(script, codes), bytewise(script, codes);
        std::vector<std::string> bytes;
        for (char c : text) bytes.emplace_back(1, c);
        EXPECT_EQ(encode_pieces(whole, {text}), encode_pieces(bytewise, bytes))
            << script.name << " " << ::testing::PrintToString(text);
      }
    }
  }
}

}  // namespace
}  // namespace sulvaro
