/*
 * Maps each ISCII byte from 0xA1 up to its chart name through one table indexed by b - 0xA1, and
 * builds the report form of a glyph-table key. In that form, runs of printable ASCII are quoted
 * and other bytes are shown in hex; only when every byte is ISCII is the result put in angle
 * brackets with the names after it.
 */
#include "iscii/byte_names.h"

#include "io/ascii.h"
#include "iscii/iscii.h"

namespace sulvaro {
namespace {

// From 0xA1 up.
constexpr std::string_view kNames[] = {
    "candrabindu", "anusvara", "visarga",
    // A4: vowels
    "vowel A", "vowel AA", "vowel I", "vowel II", "vowel U", "vowel UU",
    "vowel vocalic R", "vowel short E", "vowel E", "vowel AI", "vowel candra E",
    "vowel short O", "vowel O", "vowel AU", "vowel candra O",
    // B3: consonants
    "KA", "KHA", "GA", "GHA", "NGA", "CA", "CHA", "JA", "JHA", "NYA", "TTA", "TTHA",
    "DDA", "DDHA", "NNA", "TA", "THA", "DA", "DHA", "NA", "NNNA", "PA", "PHA", "BA",
    "BHA", "MA", "YA", "YYA", "RA", "RRA", "LA", "LLA", "LLLA", "VA", "SHA", "SSA", "SA",
    "HA",
    // D9
    "INV",
    // DA: vowel signs
    "vowel sign AA", "vowel sign I", "vowel sign II", "vowel sign U", "vowel sign UU",
    "vowel sign vocalic R", "vowel sign short E", "vowel sign E", "vowel sign AI",
    "vowel sign candra E", "vowel sign short O", "vowel sign O", "vowel sign AU",
    "vowel sign candra O",
    // E8
    "halant", "nukta", "danda", "", "", "", "", "ATR", "EXT",
    // F1: digits
    "digit 0", "digit 1", "digit 2", "digit 3", "digit 4", "digit 5", "digit 6",
    "digit 7", "digit 8", "digit 9"};

}  // namespace

std::string_view iscii_name(unsigned char b) {
  // Below 0xA1 the unsigned subtraction wraps, but the b >= 0xA1 test rejects those bytes first;
  // bytes past the table's end, and its empty entries, give "".
  size_t index = b - 0xA1u;
  return b >= 0xA1 && index < std::size(kNames) ? kNames[index] : "";
}

std::string describe_key(std::string_view key) {
  std::string shown, names;
  bool in_quotes = false, all_iscii = true;
  for (char c : key) {
    const unsigned char b = c;
    // A space, a double quote, a control byte or any high byte closes the quotes and is shown in
    // hex: "\xb3 x" gives B3, then 20, then "x" in quotes.
    if (b >= 0x21 && b <= 0x7E && b != '"') {
      if (!in_quotes) shown += shown.empty() ? "\"" : " \"";
      in_quotes = true;
      shown += c;
      all_iscii = false;
      continue;
    }
    if (in_quotes) shown += '"';
    in_quotes = false;
    if (!shown.empty()) shown += ' ';
    shown += ascii::hex_byte(b);
    // A quoted byte, or one that is_iscii rejects, clears all_iscii, and the names gathered so far
    // are then dropped.
    all_iscii &= iscii::is_iscii(b);
    if (!iscii_name(b).empty())
      names += (names.empty() ? "" : ", ") + std::string(iscii_name(b));
  }
  if (in_quotes) shown += '"';
  if (!all_iscii) return shown;
  return "<" + shown + ">" + (names.empty() ? "" : " (" + names + ")");
}

}  // namespace sulvaro
