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
#include <random>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "temp_file.h"

namespace sulvaro {
namespace {

using testing::read_file;
using testing::TempFile;

const char* const kScripts[] = {"devanagari", "bengali", "gurmukhi",
                                "gujarati",   "oriya",   "tamil",
                                "telugu",     "kannada", "malayalam"};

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
bool icu_convert(int version, const std::string& iscii,
                 icu::UnicodeString& out) {
  UErrorCode error = U_ZERO_ERROR;
  std::string name = "ISCII,version=" + std::to_string(version);
  UConverter* converter = ucnv_open(name.c_str(), &error);
  ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr,
                      nullptr, &error);
  std::vector<UChar> buffer(iscii.size() * 4 + 8);
  int32_t length =
      ucnv_toUChars(converter, buffer.data(), buffer.size(), iscii.data(),
                    static_cast<int32_t>(iscii.size()), &error);
  ucnv_close(converter);
  if (U_FAILURE(error)) return false;
  out = icu::UnicodeString(buffer.data(), length);
  return true;
}

// How the program's documented output for a known difference is found.
enum class Documented {
  kEachByte,    // each byte's own glyph text: the cut separates them
  kTableEntry,  // the table's glyph text for the whole key
  kText,        // the text given
};

// Where the program's output is not ICU's, and why.  These rows are the
// README's table of known differences; keep the two in step.
struct KnownDifference {
  const char* scripts;  // ISCII script numbers, "0" Devanagari ... "8"
  std::string iscii;
  Documented documented;
  const char* text = "";  // UTF-8, for Documented::kText
};

const KnownDifference kKnownDifferences[] = {
    // Double danda: the cut never joins two dandas; ICU writes U+0965.
    {"012345678", "\xea\xea", Documented::kEachByte},
    // A halant or vowel sign that no consonant precedes is cut from the
    // byte after it; ICU reads explicit or soft halant, or the nukta form.
    {"012345678", "\xe8\xe8", Documented::kEachByte},
    {"012345678", "\xe8\xe9", Documented::kEachByte},
    {"0135678", "\xdb\xe9", Documented::kEachByte},
    {"0135678", "\xdc\xe9", Documented::kEachByte},
    {"0135678", "\xdf\xe9", Documented::kEachByte},
    // A soft halant inside a conjunct: the fallback writes virama and nukta;
    // ICU writes virama and ZWJ.
    {"012345678", "\xb3\xe8\xe9\xb3", Documented::kEachByte},
    // INV is ZWJ; ICU rejects it at the end of the text and writes a blank
    // for it before a halant.
    {"012345678", "\xd9", Documented::kTableEntry},
    {"012345678", "\xd9\xe8", Documented::kEachByte},
    // Vowel A with vowel sign short E: ICU writes U+0904; the cut keeps
    // the vowel apart from the sign.
    {"0", "\xa4\xe0", Documented::kEachByte},
    // Gurmukhi: ICU writes a doubled consonant (consonant, halant, the same
    // consonant) as ADDAK + consonant, and drops a consonant that a halant
    // ends the text with.
    {"2", "\xb3\xe8\xb3", Documented::kEachByte},
    {"2", "\xc6\xe8\xc6\xda", Documented::kEachByte},
    {"2", "\xb3\xe8", Documented::kEachByte},
    // Oriya vowel signs vocalic L, LL and RR (sign + nukta) are letters of
    // the Unicode block; ICU writes the sign and the nukta.
    {"4", "\xb3\xdb\xe9", Documented::kText, "\u0B15\u0B62"},
    {"4", "\xb3\xdc\xe9", Documented::kText, "\u0B15\u0B63"},
    {"4", "\xb3\xdf\xe9", Documented::kText, "\u0B15\u0B44"},
};

// Keys that ICU writes as their parts, kept out of the corpus (see the
// Oriya rows above).
const std::vector<std::string> kIcuWritesParts[9] = {
    {}, {}, {}, {}, {"\xdb\xe9", "\xdc\xe9", "\xdf\xe9"}, {}, {}, {}, {},
};

// Keys for letters of the Unicode block (and the danda that all nine
// scripts share) for which ICU's converter has no mapping.
const std::vector<std::string> kIcuHasNoMapping[9] = {
    {},
    {"\xea", "\xea\xe9"},
    {"\xea"},
    {"\xa6\xe9", "\xa7\xe9", "\xe9", "\xea", "\xea\xe9"},
    {"\xea", "\xea\xe9"},
    {"\xa1\xe9", "\xd5", "\xea"},
    {"\xa1", "\xd3", "\xe9", "\xea", "\xea\xe9"},
    {"\xa1", "\xd0", "\xe9", "\xea", "\xea\xe9"},
    {"\xa1", "\xc7", "\xea", "\xea\xe9"},
};

// A glyph map table read back from its file.
using Table = std::map<std::string, std::string>;

Table read_table(const std::string& contents) {
  Table table;
  for (size_t pos = 0; pos < contents.size();) {
    size_t colon = contents.find(':', pos), end = contents.find('\n', pos);
    table[contents.substr(pos, colon - pos)] =
        contents.substr(colon + 1, end - colon - 1);
    pos = end + 1;
  }
  return table;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// The single bytes of a script that combine freely in the corpus: those
// ICU maps, by class.
struct Alphabet {
  std::vector<std::string> consonants, vowels, signs, modifiers, digits;
  std::set<std::string> sign_nukta;  // vowel signs with a nukta letter
  bool nukta = false, danda = false;
};

Alphabet make_alphabet(const Table& table,
                       const std::vector<std::string>& excluded) {
  Alphabet a;
  for (const auto& [key, glyphs] : table) {
    if (contains(excluded, key)) continue;
    if (key.size() == 2 && key[1] == '\xe9' &&
        static_cast<unsigned char>(key[0]) >= 0xDA)
      a.sign_nukta.insert(key.substr(0, 1));
    if (key.size() != 1) continue;
    unsigned char c = key[0];
    if (c >= 0xA1 && c <= 0xA3) {
      a.modifiers.push_back(key);
    } else if (c >= 0xA4 && c <= 0xB2) {
      a.vowels.push_back(key);
    } else if (c >= 0xB3 && c <= 0xD8) {
      a.consonants.push_back(key);
    } else if (c >= 0xDA && c <= 0xE7) {
      a.signs.push_back(key);
    } else if (c >= 0xF1 && c <= 0xFA) {
      a.digits.push_back(key);
    } else {
      a.nukta |= c == 0xE9;
      a.danda |= c == 0xEA;
    }
  }
  return a;
}

// Combinations of the alphabet and random words and lines, none of them
// a known difference.
std::vector<std::string> make_corpus(const Alphabet& a, bool gurmukhi,
                                     unsigned seed) {
  const std::string H = "\xe8", N = "\xe9", D = "\xea";
  std::vector<std::string> corpus;
  for (const std::string& c : a.consonants) {
    if (!gurmukhi) corpus.push_back(c + H);
    corpus.push_back(c + H + H);
    if (a.nukta) {
      corpus.push_back(c + H + N);
      corpus.push_back(c + N);
      for (const std::string& s : a.signs) {
        corpus.push_back(c + N + s);
        if (a.sign_nukta.count(s)) corpus.push_back(c + s + N);
      }
    }
    for (const std::string& s : a.signs) {
      corpus.push_back(c + s);
      for (const std::string& m : a.modifiers) corpus.push_back(c + s + m);
    }
    for (const std::string& m : a.modifiers) corpus.push_back(c + m);
    for (const std::string& c2 : a.consonants) {
      if (c2 != c || !gurmukhi) corpus.push_back(c + H + c2);
      corpus.push_back(c + H + H + c2);
    }
  }
  for (const std::string& v : a.vowels)
    for (const std::string& m : a.modifiers) corpus.push_back(v + m);
  std::string digits;
  for (const std::string& d : a.digits) digits += d;
  corpus.push_back(digits);

  std::mt19937 random(seed);
  auto pick = [&](const std::vector<std::string>& v) {
    return v[random() % v.size()];
  };
  auto conjunct = [&](int consonants) {
    std::string s = pick(a.consonants), last = s;
    while (--consonants > 0) {
      std::string next;
      do next = pick(a.consonants); while (next == last);  // no doubling
      s += H + next;
      last = next;
    }
    return s;
  };
  auto syllable = [&] {
    if (random() % 8 == 0) return pick(a.vowels);
    std::string s = conjunct(1 + random() % 3);
    if (random() % 3 != 0) s += pick(a.signs);
    if (random() % 5 == 0) s += pick(a.modifiers);
    return s;
  };
  auto word = [&] {
    std::string w;
    for (int i = 1 + random() % 4; i > 0; --i) w += syllable();
    return w;
  };
  for (int i = 0; i < 300; ++i) {
    corpus.push_back(conjunct(3) + pick(a.signs));
    std::string line = word();
    for (int w = 1 + random() % 8; w > 0; --w) line += " " + word();
    if (a.danda) line += " " + D;
    corpus.push_back(line);
  }
  return corpus;
}

// The program's output for each case, each on a line of its own.
std::vector<std::string> run_sulvaro(const std::string& table_path,
                                     const std::vector<std::string>& cases) {
  // Two-font mode: one FONT element spans all the lines.
  TempFile fontspec("F\nR\n" + table_path + "\n\n\n");
  std::string input;
  for (const std::string& c : cases) input += c + "\n";
  TempFile in(input), out("");
  std::string command = std::string("'") + SULVARO_BINARY + "' '" +
                        fontspec.path() + "' < '" + in.path() + "' > '" +
                        out.path() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::string output = read_file(out.path());
  const std::string head = "<FONT FACE=\"F\">", tail = "</FONT>";
  std::vector<std::string> lines;
  if (output.size() < head.size() + tail.size() ||
      output.compare(0, head.size(), head) != 0 ||
      output.compare(output.size() - tail.size(), tail.size(), tail) != 0) {
    ADD_FAILURE() << "unexpected output framing";
    return lines;
  }
  output = output.substr(head.size(), output.size() - head.size() - tail.size());
  for (size_t pos = 0; pos < output.size();) {
    size_t end = output.find('\n', pos);
    lines.push_back(output.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

TEST(IcuCompareTest, TablesAgreeWithIcu) {
  size_t total_compared = 0, total_known = 0;
  for (int version = 0; version < 9; ++version) {
    SCOPED_TRACE(kScripts[version]);
    std::string table_path = std::string(SULVARO_SOURCE_DIR) + "/tables/" +
                             kScripts[version] + ".table";
    Table table = read_table(read_file(table_path));
    const std::vector<std::string>& no_icu = kIcuHasNoMapping[version];

    // What each case must give when it is a known difference.
    std::map<std::string, std::string> documented;
    for (const KnownDifference& k : kKnownDifferences) {
      if (std::string(k.scripts).find('0' + version) == std::string::npos)
        continue;
      std::string out = k.text;
      if (k.documented == Documented::kTableEntry) {
        out = table.at(k.iscii);
      } else if (k.documented == Documented::kEachByte) {
        for (char b : k.iscii) {
          auto it = table.find(std::string(1, b));
          if (it != table.end()) out += it->second;
        }
      }
      documented[k.iscii] = out;
    }
    for (const std::string& key : no_icu)
      if (!documented.count(key)) documented[key] = table.at(key);

    std::vector<std::string> cases;
    for (const auto& [key, glyphs] : table) cases.push_back(key);
    for (const auto& [iscii, out] : documented)
      if (!table.count(iscii)) cases.push_back(iscii);
    std::vector<std::string> excluded = no_icu;
    excluded.insert(excluded.end(), kIcuWritesParts[version].begin(),
                    kIcuWritesParts[version].end());
    std::vector<std::string> corpus =
        make_corpus(make_alphabet(table, excluded), version == 2, 17 + version);
    cases.insert(cases.end(), corpus.begin(), corpus.end());

    std::vector<std::string> outputs = run_sulvaro(table_path, cases);
    ASSERT_EQ(outputs.size(), cases.size());
    size_t compared = 0, known = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
      const std::string& iscii = cases[i];
      icu::UnicodeString ours = nfc(icu::UnicodeString::fromUTF8(outputs[i]));
      icu::UnicodeString theirs;
      bool converted = icu_convert(version, iscii, theirs);
      if (converted) theirs = nfc(theirs);
      auto doc = documented.find(iscii);
      if (doc != documented.end()) {
        ++known;
        EXPECT_EQ(hex(ours), hex(nfc(icu::UnicodeString::fromUTF8(doc->second))))
            << hex_bytes(iscii) << ": not the documented output";
        EXPECT_TRUE(!converted || ours != theirs)
            << hex_bytes(iscii) << ": listed as a difference, but agrees";
        if (contains(no_icu, iscii)) {
          EXPECT_FALSE(converted) << hex_bytes(iscii);
        }
        continue;
      }
      ++compared;
      ASSERT_TRUE(converted) << hex_bytes(iscii) << ": ICU has no mapping";
      EXPECT_EQ(hex(ours), hex(theirs)) << hex_bytes(iscii);
    }
    std::printf("%-10s %6zu cases compared with ICU, %2zu known differences\n",
                kScripts[version], compared, known);
    total_compared += compared;
    total_known += known;
  }
  std::printf("all       %7zu cases compared with ICU, %2zu known differences\n",
              total_compared, total_known);
}

// The bundled example pages were made from Unicode sources: converting
// them must give the sources back, but for the markup the program adds.
TEST(ExamplePagesTest, ConvertBackToTheirUnicodeSources) {
  const std::string root = SULVARO_SOURCE_DIR;
  for (const char* script : kScripts) {
    SCOPED_TRACE(script);
    const std::string page = root + "/examples/" + script;
    TempFile out("");
    std::string command = "cd '" + root + "' && '" + SULVARO_BINARY + "' '" +
                          page + ".fontspec' < '" + page + ".html' > '" +
                          out.path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string output = read_file(out.path());

    std::string face = read_file(page + ".fontspec");
    face = face.substr(0, face.find('\n'));
    for (const std::string& added : {
             "\n<FONT FACE=\"" + face + "\">\n",
             "\n<FONT FACE = \"" + face + "\">\n",
             std::string("\n</FONT>\n"),
             "<INPUT  TYPE=  \"HIDDEN\"  NAME =\"font\"  SIZE =20 VALUE =\"" +
                 face + "\" MAXLENGTH=\"25\"><BR>",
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
