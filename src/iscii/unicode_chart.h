// How ISCII's code chart lines up with the Unicode Indic blocks: the one
// place that knows, for the bundled Unicode tables, the table tools and
// the proof sheet alike.
//
// The nine blocks from Devanagari (U+0900) to Malayalam (U+0D00) share one
// layout, 0x80 code points apart, and ISCII's chart follows it, so KA
// (0xB3) is U+0915 in Devanagari, U+0995 in Bengali and U+0D15 in
// Malayalam.  Each block lacks some of ISCII's letters:
//
//   UnicodeChart tamil(*find_script("tamil"));
//   tamil.letter(0xB3) == U'\u0B95'      // KA
//   tamil.letter(0xB4) == 0              // no KHA in Tamil
//   tamil.letter(0xEA) == U'\u0964'      // the danda all nine share
//
// A nukta (0xE9) after some bytes makes another letter:
//
//   UnicodeChart devanagari(*find_script("devanagari"));
//   devanagari.nukta_letter(0xA1) == U'\u0950'   // candrabindu: OM
//   devanagari.nukta_letter(0xB3) == U'\u0958'   // KA: QA
#ifndef SULVARO_ISCII_UNICODE_CHART_H_
#define SULVARO_ISCII_UNICODE_CHART_H_

#include <array>
#include <string>
#include <string_view>

namespace sulvaro {

// One of ISCII's nine scripts.
struct Script {
  std::string_view name;       // "devanagari", as in tables/NAME.table
  int number;                  // 0 Devanagari ... 8 Malayalam
  std::string_view font_face;  // a Unicode font that suits the script
};

// The nine scripts, in the order of their numbers.
const std::array<Script, 9>& iscii_scripts();

// The script named `name`, or nullptr.
const Script* find_script(std::string_view name);

// Characters outside the blocks that ISCII text needs.
inline constexpr char32_t kDevanagariDanda = 0x0964;  // shared by all nine
inline constexpr char32_t kZeroWidthNonJoiner = 0x200C;
inline constexpr char32_t kZeroWidthJoiner = 0x200D;

// One script's block, seen through the ISCII chart.
class UnicodeChart {
 public:
  explicit UnicodeChart(const Script& script);

  const Script& script() const { return script_; }

  // The block's letter or sign for ISCII byte `b` (the danda is U+0964 in
  // every script), or 0 when the block has none: a letter the block
  // lacks, INV, ATR, EXT, and unassigned bytes.
  char32_t letter(unsigned char b) const;

  // The letter that `b` followed by a nukta stands for, or 0: OM, the
  // vocalic L, LL and RR vowels and vowel signs, avagraha, and the
  // consonants whose nukta form is a letter of the block (QA, RRA, ...).
  char32_t nukta_letter(unsigned char b) const;

  // The text of `b` followed by a nukta, where nukta_letter() has a
  // letter: the letter, or consonant + nukta where Unicode decomposes it
  // so (QA is U+0915 U+093C: the form normalisation keeps).  Empty where
  // there is no letter.
  std::u32string nukta_form(unsigned char b) const;

  // Whether the block has a nukta sign.
  bool has_nukta() const;

  // The ISCII bytes of `text`, written in this script: each letter its
  // byte, a nukta letter its byte and the nukta (QA: KA nukta), virama +
  // ZWJ the soft halant (halant nukta), virama + ZWNJ the explicit halant
  // (halant halant), any other ZWJ INV, the double danda two dandas;
  // Gurmukhi ADDAK + a consonant the consonant doubled, tippi the
  // anusvara.  False, with `bad` at the first character that has no
  // ISCII, when there is one.
  bool to_iscii(std::u32string_view text, std::string& out, size_t& bad) const;

  // Unicode text for ISCII bytes, byte by byte as to_iscii() reads it:
  // to_iscii(to_unicode(x)) gives x back for most keys, but not all (a
  // halant before INV).  False when a byte has no letter in the block.
  bool to_unicode(std::string_view iscii, std::u32string& out) const;

 private:
  bool bytes_of(char32_t c, std::string& bytes) const;
  bool is_addak_before_consonant(char32_t c, char32_t next, std::string& bytes) const;

  const Script& script_;
  char32_t block_;  // the block's first code point
};

}  // namespace sulvaro

#endif  // SULVARO_ISCII_UNICODE_CHART_H_
