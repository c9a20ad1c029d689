// ISCII character classes (IS 13194:1991 code table).
#ifndef SULVARO_ISCII_CATEGORY_H_
#define SULVARO_ISCII_CATEGORY_H_

#include <array>

namespace sulvaro {

// The class numbers `category` returns.
enum Category : int {
  kOther = 0,      // ASCII, unassigned, INV, danda, digits, ATR, EXT
  kModifier = 1,   // candrabindu, anusvara, visarga
  kVowel = 2,      // independent vowels
  kConsonant = 3,
  kMAwrA = 4,      // dependent vowel signs
  kHalaMwa = 5,    // halant
  kNukta = 6,
  kEnd = 999,      // the NUL that ends a string
};

namespace detail {
constexpr std::array<unsigned char, 256> make_classes() {
  std::array<unsigned char, 256> classes{};  // everything else is kOther
  for (int c = 0xA1; c <= 0xA3; ++c) classes[c] = kModifier;
  for (int c = 0xA4; c <= 0xB2; ++c) classes[c] = kVowel;
  for (int c = 0xB3; c <= 0xD8; ++c) classes[c] = kConsonant;
  for (int c = 0xDA; c <= 0xE7; ++c) classes[c] = kMAwrA;
  classes[0xE8] = kHalaMwa;
  classes[0xE9] = kNukta;
  return classes;
}
inline constexpr std::array<unsigned char, 256> kClasses = make_classes();
}  // namespace detail

// The class of byte `c`.
constexpr int category(unsigned char c) {
  return c == 0 ? int{kEnd} : int{detail::kClasses[c]};
}

// True for the bytes that a following nukta turns into another letter:
// candrabindu (OM), vowels I, II and vocalic R (vocalic L, LL, RR) and
// danda (avagraha).
constexpr bool exceptional(unsigned char c) {
  return c == 0xA1 || c == 0xA6 || c == 0xA7 || c == 0xAA || c == 0xEA;
}

// True for the vowel signs that a following nukta turns into another:
// I, II and vocalic R (vocalic L, LL and RR).
constexpr bool exceptional_mAwrA(unsigned char c) {
  return c == 0xDB || c == 0xDC || c == 0xDF;
}

}  // namespace sulvaro

#endif  // SULVARO_ISCII_CATEGORY_H_
