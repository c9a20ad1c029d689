#include "iscii/unicode_chart.h"

#include "iscii/iscii.h"

namespace sulvaro {
namespace {

using namespace iscii;

constexpr char32_t kDevanagariBlock = 0x0900;  // the others follow at 0x80

// The code chart: the offset in the Devanagari block (and so in every
// Indic block) of each letter and sign, 0 for bytes without one.
constexpr unsigned char kChart[0x100 - 0xA0] = {
    // A0: -, candrabindu, anusvara, visarga, vowels A ... AU, candra O
    0x00, 0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0E, 0x0F, 0x10,
    0x0D, 0x12, 0x13, 0x14, 0x11,
    // B3: consonants KA ... HA (CE is YYA)
    0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22,
    0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x5F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,
    // D9: INV (no letter), vowel signs AA ... AU, candra O
    0x00, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x46, 0x47, 0x48, 0x45, 0x4A, 0x4B, 0x4C,
    0x49,
    // E8: halant, nukta, danda (U+0964 in every script), EB-F0 unassigned,
    // ATR, EXT
    0x4D, 0x3C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // F1: digits 0-9
    0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    // FB-FF unassigned
    0x00, 0x00, 0x00, 0x00, 0x00};

// A letter that ISCII writes as a byte followed by a nukta, with its
// offset in the block.
struct NuktaLetter {
  unsigned char base;
  unsigned char offset;
};

// The letters of that kind that are not consonants, by their Devanagari
// offsets (the other blocks have them, where they do, at the same place).
constexpr NuktaLetter kNuktaSigns[] = {
    {kCandrabindu, 0x50},    // OM
    {kVowelI, 0x0C},         // vocalic L
    {kVowelII, 0x61},        // vocalic LL
    {kVowelVocalicR, 0x60},  // vocalic RR
    {kSignI, 0x62},          // vowel sign vocalic L
    {kSignII, 0x63},         // vowel sign vocalic LL
    {kSignVocalicR, 0x44},   // vowel sign vocalic RR
    {kDanda, 0x3D},          // avagraha
};

// What each block holds of the parallel layout.
struct Layout {
  // ISCII letters and signs at a place the block leaves empty, or has
  // filled with an unrelated character (Malayalam 0D3C is a virama and
  // 0D5F an archaic vowel, not a nukta and YYA).
  std::string_view absent;
  // The bases of kNuktaSigns whose letter the block has.
  std::string_view nukta_signs;
  // The consonants whose nukta form is a letter of the block, and where;
  // unused places have base 0.
  NuktaLetter nukta_consonants[11];
};

const Layout kLayouts[9] = {
    // Devanagari: NNNA, RRA, LLLA, QA, KHHA, GHHA, ZA, DDDHA, RHA, FA, YYA.
    {"",
     "\xA1\xA6\xA7\xAA\xDB\xDC\xDF\xEA",
     {{0xC6, 0x29},
      {0xCF, 0x31},
      {0xD2, 0x34},
      {0xB3, 0x58},
      {0xB4, 0x59},
      {0xB5, 0x5A},
      {0xBA, 0x5B},
      {0xBF, 0x5C},
      {0xC0, 0x5D},
      {0xC9, 0x5E},
      {0xCD, 0x5F}}},
    // Bengali: RRA, RHA, YYA.
    {"\xAB\xAE\xAF\xB2\xC7\xD0\xD2\xD3\xD4\xE0\xE3\xE4\xE7",
     "\xA6\xA7\xAA\xDB\xDC\xDF\xEA",
     {{0xBF, 0x5C}, {0xC0, 0x5D}, {0xCD, 0x5F}}},
    // Gurmukhi: LLA, SHA, KHHA, GHHA, ZA, FA, and RRA from DDA.
    {"\xAA\xAB\xAE\xAF\xB2\xC7\xCE\xD0\xD3\xD6\xDF\xE0\xE3\xE4\xE7",
     "",
     {{0xD1, 0x33},
      {0xD7, 0x36},
      {0xB4, 0x59},
      {0xB5, 0x5A},
      {0xBA, 0x5B},
      {0xC9, 0x5E},
      {0xBF, 0x5C}}},
    // Gujarati.
    {"\xAB\xAF\xC7\xCE\xD0\xD3\xE0\xE4", "\xA1\xA6\xA7\xAA\xDB\xDC\xDF\xEA", {}},
    // Oriya: RRA, RHA.
    {"\xAB\xAE\xAF\xB2\xC7\xD0\xD3\xE0\xE3\xE4\xE7",
     "\xA6\xA7\xAA\xDB\xDC\xDF\xEA",
     {{0xBF, 0x5C}, {0xC0, 0x5D}}},
    // Tamil.
    {"\xA1\xAA\xAE\xB2\xB4\xB5\xB6\xB9\xBB\xBE\xBF\xC0\xC3\xC4\xC5\xC9\xCA"
     "\xCB\xCE\xDF\xE3\xE7\xE9",
     "\xA1",
     {}},
    // Telugu.
    {"\xAE\xB2\xC7\xCE\xE3\xE7", "\xA6\xA7\xAA\xDB\xDC\xDF\xEA", {}},
    // Kannada.
    {"\xAE\xB2\xC7\xCE\xD3\xE3\xE7", "\xA6\xA7\xAA\xDB\xDC\xDF\xEA", {}},
    // Malayalam.
    {"\xAE\xB2\xCE\xE3\xE7\xE9", "\xA6\xA7\xAA\xDB\xDC\xDF\xEA", {}},
};

// Gurmukhi RRA is the one consonant letter of this kind that Unicode does
// not decompose into its consonant and the nukta.
constexpr char32_t kGurmukhiRra = 0x0A5C;

bool contains(std::string_view bytes, unsigned char b) {
  return bytes.find(static_cast<char>(b)) != std::string_view::npos;
}

}  // namespace

const std::array<Script, 9>& iscii_scripts() {
  static constexpr std::array<Script, 9> kScripts = {{
      {"devanagari", 0, "Noto Sans Devanagari"},
      {"bengali", 1, "Noto Sans Bengali"},
      {"gurmukhi", 2, "Noto Sans Gurmukhi"},
      {"gujarati", 3, "Noto Sans Gujarati"},
      {"oriya", 4, "Noto Sans Oriya"},
      {"tamil", 5, "Noto Sans Tamil"},
      {"telugu", 6, "Noto Sans Telugu"},
      {"kannada", 7, "Noto Sans Kannada"},
      {"malayalam", 8, "Noto Sans Malayalam"},
  }};
  return kScripts;
}

const Script* find_script(std::string_view name) {
  for (const Script& script : iscii_scripts())
    if (script.name == name) return &script;
  return nullptr;
}

UnicodeChart::UnicodeChart(const Script& script)
    : script_(script), block_(kDevanagariBlock + 0x80 * script.number) {}

char32_t UnicodeChart::letter(unsigned char b) const {
  if (b == kDanda) return kDevanagariDanda;
  if (b < 0xA0 || kChart[b - 0xA0] == 0) return 0;
  if (contains(kLayouts[script_.number].absent, b)) return 0;
  return block_ + kChart[b - 0xA0];
}

char32_t UnicodeChart::nukta_letter(unsigned char b) const {
  const Layout& layout = kLayouts[script_.number];
  for (const NuktaLetter& n : layout.nukta_consonants)
    if (n.base != 0 && n.base == b) return block_ + n.offset;
  if (!contains(layout.nukta_signs, b)) return 0;
  for (const NuktaLetter& n : kNuktaSigns)
    if (n.base == b) return block_ + n.offset;
  return 0;
}

std::u32string UnicodeChart::nukta_form(unsigned char b) const {
  char32_t letter = nukta_letter(b);
  if (letter == 0) return U"";
  if (b >= kFirstConsonant && b <= kLastConsonant && letter != kGurmukhiRra)
    return {this->letter(b), this->letter(kNukta)};
  return {letter};
}

bool UnicodeChart::has_nukta() const { return letter(kNukta) != 0; }

// The ISCII bytes of the letter `c`: a byte, or a byte and a nukta.
bool UnicodeChart::bytes_of(char32_t c, std::string& bytes) const {
  for (int b = 0xA1; b <= 0xFF; ++b) {
    if (letter(static_cast<unsigned char>(b)) == c) {
      bytes = std::string(1, static_cast<char>(b));
      return true;
    }
  }
  for (int b = 0xA1; b <= 0xFF; ++b) {
    if (nukta_letter(static_cast<unsigned char>(b)) == c) {
      bytes = std::string{static_cast<char>(b), static_cast<char>(kNukta)};
      return true;
    }
  }
  return false;
}

// Whether `c` is Gurmukhi's addak and `next` a consonant of one byte,
// which it doubles; `bytes` are then the consonant's.
bool UnicodeChart::is_addak_before_consonant(char32_t c, char32_t next,
                                             std::string& bytes) const {
  if (script_.number != 2 || c != 0x0A71 || !bytes_of(next, bytes) || bytes.size() != 1)
    return false;
  const unsigned char b = bytes[0];
  return b >= kFirstConsonant && b <= kLastConsonant;
}

bool UnicodeChart::to_iscii(std::u32string_view text, std::string& out,
                            size_t& bad) const {
  out.clear();
  const char32_t virama = letter(kHalant);
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    const char32_t next = i + 1 < text.size() ? text[i + 1] : 0;
    std::string bytes;
    if (c == virama && (next == kZeroWidthJoiner || next == kZeroWidthNonJoiner)) {
      out += static_cast<char>(kHalant);
      out += static_cast<char>(next == kZeroWidthJoiner ? kNukta : kHalant);
      ++i;
    } else if (c == kZeroWidthJoiner) {
      out += static_cast<char>(kInv);
    } else if (c == 0x0965) {  // double danda
      out += std::string(2, static_cast<char>(kDanda));
    } else if (script_.number == 2 && c == 0x0A70) {  // Gurmukhi tippi
      out += static_cast<char>(kAnusvara);
    } else if (is_addak_before_consonant(c, next, bytes)) {
      out += bytes;  // addak doubles the consonant
      out += static_cast<char>(kHalant);
      out += bytes;
      ++i;
    } else if (bytes_of(c, bytes)) {
      out += bytes;
    } else {
      bad = i;
      return false;
    }
  }
  return true;
}

bool UnicodeChart::to_unicode(std::string_view iscii, std::u32string& out) const {
  out.clear();
  for (size_t i = 0; i < iscii.size(); ++i) {
    const unsigned char b = iscii[i];
    const unsigned char next = i + 1 < iscii.size() ? iscii[i + 1] : 0;
    if (b == kHalant && (next == kNukta || next == kHalant)) {
      out += letter(kHalant);
      out += next == kNukta ? kZeroWidthJoiner : kZeroWidthNonJoiner;
      ++i;
    } else if (next == kNukta && !nukta_form(b).empty()) {
      out += nukta_form(b);
      ++i;
    } else if (b == kInv) {
      out += kZeroWidthJoiner;
    } else if (letter(b) != 0) {
      out += letter(b);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace sulvaro
