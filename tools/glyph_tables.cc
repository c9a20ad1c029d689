#include "glyph_tables.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "iscii/iscii.h"

namespace sulvaro::tables {
namespace {

using namespace iscii;  // the bytes by their code chart names

constexpr char32_t kDevanagari = 0x0900;  // the other blocks follow at 0x80
constexpr char32_t kDevanagariDanda = 0x0964;  // shared by all nine scripts
constexpr char32_t kZwnj = 0x200C;
constexpr char32_t kZwj = 0x200D;
constexpr int kGurmukhi = 2;
constexpr char32_t kGurmukhiTippi = 0x0A70;
constexpr char32_t kGurmukhiRra = 0x0A5C;

// The code chart: the offset in the Devanagari block (and so in every
// Indic block) of each letter and sign, 0 for unassigned bytes.
constexpr unsigned char kChart[0x100 - 0xA0] = {
    // A0: -, candrabindu, anusvara, visarga, vowels A ... AU, candra O
    0x00, 0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0E,
    0x0F, 0x10, 0x0D, 0x12, 0x13, 0x14, 0x11,
    // B3: consonants KA ... HA (CE is YYA)
    0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20,
    0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C,
    0x2D, 0x2E, 0x2F, 0x5F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39,
    // D9: INV (no letter), vowel signs AA ... AU, candra O
    0x00, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x46, 0x47, 0x48, 0x45, 0x4A,
    0x4B, 0x4C, 0x49,
    // E8: halant, nukta, danda (its own code point), EB-F0 unassigned, ATR,
    // EXT
    0x4D, 0x3C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // F1: digits 0-9
    0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    // FB-FF unassigned
    0x00, 0x00, 0x00, 0x00, 0x00};

// Letters that ISCII codes as a byte followed by a nukta, with their
// Devanagari offsets.
struct NuktaLetter {
  unsigned char base;
  unsigned char offset;
};
constexpr NuktaLetter kNuktaLetters[] = {
    {kCandrabindu, 0x50},    // OM
    {kVowelI, 0x0C},         // vocalic L
    {kVowelII, 0x61},        // vocalic LL
    {kVowelVocalicR, 0x60},  // vocalic RR
    {kSignI, 0x62},          // vowel sign vocalic L
    {kSignII, 0x63},         // vowel sign vocalic LL
    {kSignVocalicR, 0x44},   // vowel sign vocalic RR
    {kDanda, 0x3D},          // avagraha
};

// What each Unicode block holds of the parallel layout.
struct Layout {
  // ISCII letters and signs at a place the block leaves empty, or has
  // filled with an unrelated character (Malayalam 0D3C is a virama and
  // 0D5F an archaic vowel, not a nukta and YYA).
  std::string_view absent;
  // The letters of kNuktaLetters that the block has, by base byte.
  std::string_view nukta_letters;
  // Consonants that, followed by the nukta, are a letter of the block
  // (Unicode gives these a canonical decomposition into the two).
  std::string_view nukta_consonants;
};

const Layout kLayouts[9] = {
    // Devanagari: NNNA, RRA, LLLA, QA, KHHA, GHHA, ZA, DDDHA, RHA, FA, YYA.
    {"", "\xA1\xA6\xA7\xAA\xDB\xDC\xDF\xEA",
     "\xC6\xCF\xD2\xB3\xB4\xB5\xBA\xBF\xC0\xC9\xCD"},
    // Bengali: RRA, RHA, YYA.
    {"\xAB\xAE\xAF\xB2\xC7\xD0\xD2\xD3\xD4\xE0\xE3\xE4\xE7",
     "\xA6\xA7\xAA\xDB\xDC\xDF\xEA", "\xBF\xC0\xCD"},
    // Gurmukhi: LLA, SHA, KHHA, GHHA, ZA, FA.
    {"\xAA\xAB\xAE\xAF\xB2\xC7\xCE\xD0\xD3\xD6\xDF\xE0\xE3\xE4\xE7", "",
     "\xD1\xD7\xB4\xB5\xBA\xC9"},
    // Gujarati.
    {"\xAB\xAF\xC7\xCE\xD0\xD3\xE0\xE4", "\xA1\xA6\xA7\xAA\xDB\xDC\xDF\xEA",
     ""},
    // Oriya: RRA, RHA.
    {"\xAB\xAE\xAF\xB2\xC7\xD0\xD3\xE0\xE3\xE4\xE7",
     "\xA6\xA7\xAA\xDB\xDC\xDF\xEA", "\xBF\xC0"},
    // Tamil.
    {"\xA1\xAA\xAE\xB2\xB4\xB5\xB6\xB9\xBB\xBE\xBF\xC0\xC3\xC4\xC5\xC9\xCA"
     "\xCB\xCE\xDF\xE3\xE7\xE9",
     "\xA1", ""},
    // Telugu.
    {"\xAE\xB2\xC7\xCE\xE3\xE7", "\xA6\xA7\xAA\xDB\xDC\xDF\xEA", ""},
    // Kannada.
    {"\xAE\xB2\xC7\xCE\xD3\xE3\xE7", "\xA6\xA7\xAA\xDB\xDC\xDF\xEA", ""},
    // Malayalam.
    {"\xAE\xB2\xCE\xE3\xE7\xE9", "\xA6\xA7\xAA\xDB\xDC\xDF\xEA", ""},
};

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string utf8(std::initializer_list<char32_t> text) {
  std::string out;
  for (char32_t c : text) append_utf8(out, c);
  return out;
}

bool contains(std::string_view bytes, unsigned char b) {
  return bytes.find(static_cast<char>(b)) != std::string_view::npos;
}

// The letters of one script's Unicode block, by ISCII byte.
struct Letters {
  explicit Letters(int version)
      : layout(kLayouts[version]), block(kDevanagari + 0x80 * version) {}

  // Whether the block has the letter or sign of ISCII byte `b`.
  bool has(unsigned char b) const {
    return b >= 0xA0 && kChart[b - 0xA0] != 0 && !contains(layout.absent, b);
  }
  char32_t of(unsigned char b) const { return block + kChart[b - 0xA0]; }

  const Layout& layout;
  const char32_t block;
};

// The table's records, ordered by key bytes as the program's binary
// search needs.
using Records = std::map<std::string, std::string>;

void add(Records& records, std::initializer_list<unsigned char> key,
         std::string text) {
  records[std::string(key.begin(), key.end())] = std::move(text);
}

// Gurmukhi's own spellings, as ICU's converter has them.
void add_gurmukhi_records(const Letters& letters, Records& records) {
  // The anusvara is tippi after a consonant (with its inherent vowel), the
  // vowels A and I, and the vowel signs I, U and UU; LA and LLA keep the
  // bindi.
  for (int b = kFirstConsonant; b <= kLastConsonant; ++b) {
    auto consonant = static_cast<unsigned char>(b);
    if (letters.has(consonant) && consonant != kLa && consonant != kLla)
      add(records, {consonant, kAnusvara},
          utf8({letters.of(consonant), kGurmukhiTippi}));
  }
  for (unsigned char b : {kVowelA, kVowelI, kSignI, kSignU, kSignUU})
    add(records, {b, kAnusvara}, utf8({letters.of(b), kGurmukhiTippi}));

  // DDA and DDHA with a nukta are RRA, and RRA + subjoined HA.  To Unicode
  // RRA is no DDA + nukta, so the fallback cannot build it from its bytes:
  // the syllables it starts with are keys of their own.
  const std::string rra = utf8({kGurmukhiRra});
  const std::string rra_ha =
      utf8({kGurmukhiRra, letters.of(kHalant), letters.of(kHa)});
  const unsigned char modifiers[] = {kCandrabindu, kAnusvara, kVisarga};
  for (auto [consonant, text] : {std::pair{kDda, rra}, {kDdha, rra_ha}}) {
    add(records, {consonant, kNukta}, text);
    for (unsigned char modifier : modifiers)
      add(records, {consonant, kNukta, modifier},
          text + utf8({letters.of(modifier)}));
    for (int b = kFirstVowelSign; b <= kLastVowelSign; ++b) {
      auto sign = static_cast<unsigned char>(b);
      if (!letters.has(sign)) continue;
      add(records, {consonant, kNukta, sign}, text + utf8({letters.of(sign)}));
      for (unsigned char modifier : modifiers) {
        // The sign with the modifier as its own key spells it (tippi).
        auto known = records.find({static_cast<char>(sign),
                                   static_cast<char>(modifier)});
        add(records, {consonant, kNukta, sign, modifier},
            text + (known != records.end()
                        ? known->second
                        : utf8({letters.of(sign), letters.of(modifier)})));
      }
    }
  }
}

}  // namespace

const std::vector<Script>& scripts() {
  static const std::vector<Script> all = {
      {"devanagari", 0, "Noto Sans Devanagari"},
      {"bengali", 1, "Noto Sans Bengali"},
      {"gurmukhi", 2, "Noto Sans Gurmukhi"},
      {"gujarati", 3, "Noto Sans Gujarati"},
      {"oriya", 4, "Noto Sans Oriya"},
      {"tamil", 5, "Noto Sans Tamil"},
      {"telugu", 6, "Noto Sans Telugu"},
      {"kannada", 7, "Noto Sans Kannada"},
      {"malayalam", 8, "Noto Sans Malayalam"},
  };
  return all;
}

std::string glyph_map_table(const Script& script) {
  const Letters letters{script.version};
  Records records;
  for (int b = 0xA1; b <= 0xFF; ++b) {
    auto byte = static_cast<unsigned char>(b);
    if (byte == kDanda) {
      add(records, {byte}, utf8({kDevanagariDanda}));
    } else if (byte == kInv) {
      add(records, {byte}, utf8({kZwj}));  // the invisible consonant
    } else if (letters.has(byte)) {
      add(records, {byte}, utf8({letters.of(byte)}));
    }
  }
  for (const NuktaLetter& n : kNuktaLetters) {
    if (contains(letters.layout.nukta_letters, n.base))
      add(records, {n.base, kNukta}, utf8({letters.block + n.offset}));
  }
  for (unsigned char consonant : letters.layout.nukta_consonants) {
    add(records, {consonant, kNukta},
        utf8({letters.of(consonant), letters.of(kNukta)}));
  }
  if (script.version == kGurmukhi) add_gurmukhi_records(letters, records);
  const char32_t virama = letters.of(kHalant);
  add(records, {kHalant, kHalant}, utf8({virama, kZwnj}));  // explicit
  add(records, {kHalant, kNukta}, utf8({virama, kZwj}));    // soft

  std::string table;
  for (const auto& [key, text] : records) table += key + ":" + text + "\n";
  return table;
}

}  // namespace sulvaro::tables
