// The Gurmukhi letters whose reading in ISCII text depends on the letter
// before, as ICU's ISCII converter reads and writes them: IsciiDecoder and
// IsciiEncoder hold the same rules.
//
//   doubles_with_addak(U'\u0A15') == true    // KA halant KA: ADDAK KA
//   takes_tippi(U'\u0A3F') == true           // vowel sign I: a bindi after
//                                            // it is read as a tippi
#ifndef SULVARO_ISCII_GURMUKHI_RULES_H_
#define SULVARO_ISCII_GURMUKHI_RULES_H_

namespace sulvaro::gurmukhi {

inline constexpr char32_t kBindi = 0x0A02;
inline constexpr char32_t kVirama = 0x0A4D;
inline constexpr char32_t kTippi = 0x0A70;
inline constexpr char32_t kAddak = 0x0A71;

// The consonants that a halant and the same consonant make ADDAK + the
// consonant of (LA and LLA are not among them).
constexpr bool doubles_with_addak(char32_t c) {
  if (c < 0x0A15 || c > 0x0A39) return false;
  return c != 0x0A29 && (c < 0x0A31 || c > 0x0A34) && c != 0x0A37;
}

// The letters after which a bindi is read as a tippi: the vowels A and I,
// the vowel signs I, U and UU, and those consonants.
constexpr bool takes_tippi(char32_t c) {
  return c == 0x0A05 || c == 0x0A07 || c == 0x0A3F || c == 0x0A41 || c == 0x0A42 ||
         doubles_with_addak(c);
}

}  // namespace sulvaro::gurmukhi

#endif  // SULVARO_ISCII_GURMUKHI_RULES_H_
