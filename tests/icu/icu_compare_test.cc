// Runs the built sulvaro binary with each Unicode glyph map table over a
// generated corpus of ISCII text and compares its glyph text with ICU's
// ISCII converter, both normalised to NFC.
#include <unicode/normalizer2.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "corpus.h"
#include "gtest/gtest.h"
#include "iscii/unicode_chart.h"
#include "temp_file.h"

namespace sulvaro {
namespace {

using testing::read_file;
using testing::TempFile;

const char* const kScripts[] = {"devanagari", "bengali", "gurmukhi", "gujarati", "oriya",
                                "tamil",      "telugu",  "kannada",  "malayalam"};

std::string hex(const icu::UnicodeString& s) {
  std::string out;
  char buf[8];
  for (int i = 0; i < s.length(); ++i) {
    std::snprintf(buf, sizeof buf, "%s%04X", i ? " " : "", s[i]);
    out += buf;
  }
  return out;
}

std::string hex_bytes(const std::string& s) {
  std::string out;
  char buf[4];
  for (unsigned char c : s) {
    std::snprintf(buf, sizeof buf, "%02X", c);
    out += buf;
  }
  return out;
}

icu::UnicodeString nfc(const icu::UnicodeString& s) {
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(error);
  icu::UnicodeString out = normalizer->normalize(s, error);
  EXPECT_TRUE(U_SUCCESS(error));
  return out;
}

// ICU's conversion of `iscii`, or false where ICU has no mapping.
bool icu_convert(int version, const std::string& iscii, icu::UnicodeString& out) {
  UErrorCode error = U_ZERO_ERROR;
  std::string name = "ISCII,version=" + std::to_string(version);
  UConverter* converter = ucnv_open(name.c_str(), &error);
  ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                      &error);
  std::vector<UChar> buffer(iscii.size() * 4 + 8);
  int32_t length = ucnv_toUChars(converter, buffer.data(), buffer.size(), iscii.data(),
                                 static_cast<int32_t>(iscii.size()), &error);
  ucnv_close(converter);
  if (U_FAILURE(error)) return false;
  out = icu::UnicodeString(buffer.data(), length);
  return true;
}

// Where the program's output is not ICU's, and why.  These rows are the
// README's table of known differences; keep the two in step.  The
// program's output is the glyph text of `pieces`, keys of the table, one
// after the other; or the text given.
struct KnownDifference {
  const char* scripts;  // ISCII script numbers, "0" Devanagari ... "8"
  std::string iscii;
  std::vector<std::string> pieces;
  const char* text = nullptr;  // UTF-8, instead of pieces
};

// Each byte of `iscii` alone: the cut separates them.
std::vector<std::string> each_byte(const std::string& iscii) {
  std::vector<std::string> pieces;
  for (char b : iscii) pieces.emplace_back(1, b);
  return pieces;
}

const KnownDifference kKnownDifferences[] = {
    // Double danda: the cut never joins two dandas; ICU writes U+0965.
    {"012345678", "\xea\xea", each_byte("\xea\xea")},
    // A nukta that follows nothing it combines with (no consonant, no
    // halant, no vowel sign, no byte with a nukta form) is a joiner: the
    // nukta alone must be one, for the soft halant inside a syllable.  ICU
    // writes a nukta.  (The cut of text that follows the page's scripts,
    // which this test converts, keeps a nukta with a vowel sign before it,
    // and a halant with the halant after it, as ICU does.)
    {"0124", "\xe9", {"\xe9"}},
    {"0124", "\xa4\xe9", each_byte("\xa4\xe9")},
    // A soft halant followed by a halant: the nukta + halant pair that a
    // nukta consonant needs inside a conjunct; ICU writes virama, ZWJ,
    // virama.  No Unicode text encodes to it.
    {"012345678", "\xb3\xe8\xe9\xe8\xb3", {"\xb3", "\xe8", "\xe9\xe8", "\xb3"}},
    // An explicit halant after a nukta consonant inside a conjunct: the
    // pair takes the first halant, the second is a virama of its own.
    {"0124", "\xb3\xe9\xe8\xe8\xc2", {"\xb3", "\xe9\xe8", "\xe8", "\xc2"}},
    // INV is ZWJ; ICU rejects it at the end of the text and writes a blank
    // for it before a halant.
    {"012345678", "\xd9", {"\xd9"}},
    {"012345678", "\xd9\xe8", each_byte("\xd9\xe8")},
    // Vowel A with vowel sign short E: ICU writes U+0904; the cut keeps
    // the vowel apart from the sign.
    {"0", "\xa4\xe0", each_byte("\xa4\xe0")},
    // Gurmukhi: a consonant that a halant ends the text with, which ICU
    // drops; a doubled consonant in front of another consonant, which the
    // longest known tail, the last two, takes; RRA with a consonant other
    // than HA; a doubled consonant with a nukta whose nukta form is a
    // letter (RRA, KHHA, ...), where ICU writes ADDAK, the consonant, and
    // the letter.
    {"2", "\xb3\xe8", each_byte("\xb3\xe8")},
    {"2", "\xb3\xe8\xb3\xe8\xc2", each_byte("\xb3\xe8\xb3\xe8\xc2")},
    {"2", "\xbf\xe9\xe8\xb3", {"\xbf", "\xe9\xe8", "\xb3"}},
    {"2", "\xbf\xe8\xbf\xe9", {"\xbf\xe8\xbf\xe9"}},
    {"2", "\xb4\xe8\xb4\xe9", {"\xb4\xe8\xb4\xe9"}},
    // Oriya vowel signs vocalic L, LL and RR (sign + nukta) are letters of
    // the Unicode block; ICU writes the sign and the nukta.
    {"4", "\xb3\xdb\xe9", {}, "\u0B15\u0B62"},
    {"4", "\xb3\xdc\xe9", {}, "\u0B15\u0B63"},
    {"4", "\xb3\xdf\xe9", {}, "\u0B15\u0B44"},
};

// Keys that ICU writes as their parts, kept out of the corpus (see the
// Oriya rows above).
const std::vector<std::string> kIcuWritesParts[9] = {
    {}, {}, {}, {}, {"\xdb\xe9", "\xdc\xe9", "\xdf\xe9"}, {}, {}, {}, {},
};

// Keys for which ICU's converter has no mapping: letters of the Unicode
// block, the danda that all nine scripts share, the nukta alone, and
// Gurmukhi danda + nukta (no avagraha: the danda and the nukta).
const std::vector<std::string> kIcuHasNoMapping[9] = {
    {},
    {"\xea", "\xea\xe9"},
    {"\xea", "\xea\xe9"},
    {"\xa6\xe9", "\xa7\xe9", "\xe9", "\xea", "\xea\xe9"},
    {"\xea", "\xea\xe9"},
    {"\xa1\xe9", "\xd5", "\xe9", "\xea"},
    {"\xa1", "\xd3", "\xe9", "\xea", "\xea\xe9"},
    {"\xa1", "\xd0", "\xe9", "\xea", "\xea\xe9"},
    {"\xa1", "\xc7", "\xe9", "\xea", "\xea\xe9"},
};

// The program's output for each case, each on a line of its own: the
// plain-text mode, in `script`, as an ISCII text file is converted.
std::vector<std::string> run_sulvaro(const std::string& table_path, const char* script,
                                     const std::vector<std::string>& cases) {
  TempFile fontspec("F\nR\n" + table_path + "\n\n\n");
  std::string input;
  for (const std::string& c : cases) input += c + "\n";
  TempFile in(input), out("");
  std::string command = std::string("'") + SULVARO_BINARY + "' --text --script " +
                        script + " '" + fontspec.path() + "' < '" + in.path() + "' > '" +
                        out.path() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::string output = read_file(out.path());
  std::vector<std::string> lines;
  for (size_t pos = 0; pos < output.size();) {
    size_t end = output.find('\n', pos);
    lines.push_back(output.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

// Where the tables come from: the committed ones, or those in the folder
// SULVARO_ICU_TABLES names, to measure other tables against the same
// corpus (their known differences may then be wrong).
std::string tables_folder() {
  const char* folder = std::getenv("SULVARO_ICU_TABLES");
  return folder != nullptr ? folder : SULVARO_SOURCE_DIR "/tables";
}

// Where each case's result goes, a line each, when SULVARO_ICU_RESULTS
// names a file: for telling which cases a change of the tables changed.
class Results {
 public:
  Results() {
    if (const char* path = std::getenv("SULVARO_ICU_RESULTS"))
      file_ = std::fopen(path, "w");
  }
  ~Results() {
    if (file_ != nullptr) std::fclose(file_);
  }
  void add(const char* script, const std::string& iscii, const char* result) {
    if (file_ != nullptr)
      std::fprintf(file_, "%s %s %s\n", script, hex_bytes(iscii).c_str(), result);
  }

 private:
  std::FILE* file_ = nullptr;
};

// The program's documented output for the known differences of a script.
std::map<std::string, std::string> documented_output(int version,
                                                     const testing::TableRecords& table) {
  std::map<std::string, std::string> documented;
  for (const KnownDifference& k : kKnownDifferences) {
    if (std::string(k.scripts).find('0' + version) == std::string::npos) continue;
    std::string out = k.text != nullptr ? k.text : "";
    for (const std::string& piece : k.pieces) {
      auto it = table.find(piece);
      if (it != table.end()) out += it->second;
    }
    documented[k.iscii] = out;
  }
  for (const std::string& key : kIcuHasNoMapping[version]) {
    auto it = table.find(key);
    if (!documented.count(key) && it != table.end()) documented[key] = it->second;
  }
  return documented;
}

TEST(IcuCompareTest, TablesAgreeWithIcu) {
  Results results;
  size_t total_agree = 0, total_known = 0;
  for (int version = 0; version < 9; ++version) {
    SCOPED_TRACE(kScripts[version]);
    const std::string table_path = tables_folder() + "/" + kScripts[version] + ".table";
    const testing::TableRecords table = testing::read_table(read_file(table_path));
    const std::vector<std::string>& no_icu = kIcuHasNoMapping[version];
    const std::map<std::string, std::string> documented =
        documented_output(version, table);

    icu::UnicodeString ignored;
    const bool icu_reads_nukta = icu_convert(version, "\xb3\xe9", ignored);
    testing::Alphabet alphabet = testing::make_alphabet(
        table, no_icu, kIcuWritesParts[version], icu_reads_nukta, version == 2);
    const UnicodeChart chart(iscii_scripts()[version]);
    for (int c = 0xB3; c <= 0xD8; ++c)
      if (chart.nukta_letter(c) != 0)
        alphabet.consonants_with_nukta_letter += static_cast<char>(c);
    alphabet.consonants_with_nukta_letter += "\xc0";  // Gurmukhi RRA + HA
    std::vector<std::string> cases = testing::make_corpus(table, alphabet, 17 + version);
    for (const auto& [iscii, out] : documented) cases.push_back(iscii);
    std::sort(cases.begin(), cases.end());
    cases.erase(std::unique(cases.begin(), cases.end()), cases.end());

    const std::vector<std::string> outputs =
        run_sulvaro(table_path, kScripts[version], cases);
    ASSERT_EQ(outputs.size(), cases.size());
    size_t agree = 0, known = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
      const std::string& iscii = cases[i];
      icu::UnicodeString ours = nfc(icu::UnicodeString::fromUTF8(outputs[i]));
      icu::UnicodeString theirs;
      bool converted = icu_convert(version, iscii, theirs);
      if (converted) theirs = nfc(theirs);
      results.add(kScripts[version], iscii,
                  !converted       ? "no-icu"
                  : ours == theirs ? "agree"
                                   : "differ");
      auto doc = documented.find(iscii);
      if (doc != documented.end()) {
        ++known;
        EXPECT_EQ(hex(ours), hex(nfc(icu::UnicodeString::fromUTF8(doc->second))))
            << hex_bytes(iscii) << ": not the documented output";
        EXPECT_TRUE(!converted || ours != theirs)
            << hex_bytes(iscii) << ": listed as a difference, but agrees";
        if (std::find(no_icu.begin(), no_icu.end(), iscii) != no_icu.end()) {
          EXPECT_FALSE(converted) << hex_bytes(iscii);
        }
        continue;
      }
      EXPECT_TRUE(converted) << hex_bytes(iscii) << ": ICU has no mapping";
      EXPECT_EQ(hex(ours), hex(theirs)) << hex_bytes(iscii);
      if (converted && ours == theirs) ++agree;
    }
    std::printf("%-10s %6zu cases: %6zu agree with ICU, %2zu known differences\n",
                kScripts[version], cases.size(), agree, known);
    total_agree += agree;
    total_known += known;
  }
  std::printf("all       %6zu cases agree with ICU, %2zu known differences\n",
              total_agree, total_known);
}

// The bundled example pages were made from Unicode sources: converting
// them must give the sources back, but for the markup the program adds.
TEST(ExamplePagesTest, ConvertBackToTheirUnicodeSources) {
  const std::string root = SULVARO_SOURCE_DIR;
  for (const char* script : kScripts) {
    SCOPED_TRACE(script);
    const std::string page = root + "/examples/" + script + ".html";
    const std::string fontspec = root + "/tables/" + script + ".fontspec";
    TempFile out("");
    // From another folder: the table is found beside the fontspec.
    std::string command = "cd / && '" + std::string(SULVARO_BINARY) + "' '" + fontspec +
                          "' < '" + page + "' > '" + out.path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string output = read_file(out.path());

    std::string face = read_file(fontspec);
    face = face.substr(0, face.find('\n'));
    for (const std::string& added : {
             "\n<FONT FACE=\"" + face + "\">\n",
             "\n<FONT FACE = \"" + face + "\">\n",
             std::string("\n</FONT>\n"),
             "<INPUT  TYPE=  \"HIDDEN\"  NAME =\"font\"  SIZE =20 VALUE =\"" + face +
                 "\" MAXLENGTH=\"25\"><BR>",
             "<FONT FACE=\"" + face + "\">",
         }) {
      for (size_t at; (at = output.find(added)) != std::string::npos;)
        output.erase(at, added.size());
    }
    const std::string close = "</FONT>";
    if (output.size() >= close.size() &&
        output.compare(output.size() - close.size(), close.size(), close) == 0)
      output.resize(output.size() - close.size());

    std::string source = read_file(root + "/examples/source/" + script + ".html");
    EXPECT_EQ(hex(nfc(icu::UnicodeString::fromUTF8(output))),
              hex(nfc(icu::UnicodeString::fromUTF8(source))));
  }
}

}  // namespace
}  // namespace sulvaro
