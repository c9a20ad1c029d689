// The classes of ISCII bytes that the syllable cut works with.
//
//   byte_class(0xB3) == ByteClass::kConsonant    (KA)
//   byte_class(0xDA) == ByteClass::kVowelSign    (vowel sign AA)
//   byte_class(0xD9) == ByteClass::kOther        (INV is no consonant)
//   byte_class('a')  == ByteClass::kOther        (every ASCII byte)
//   byte_class(0)    == ByteClass::kEnd
#ifndef SULVARO_ISCII_BYTE_CLASS_H_
#define SULVARO_ISCII_BYTE_CLASS_H_

#include <array>

#include "iscii/iscii.h"

namespace sulvaro {

enum class ByteClass : unsigned char {
  kOther,      // ASCII, unassigned, INV, danda, digits, ATR, EXT
  kModifier,   // candrabindu, anusvara, visarga
  kVowel,      // independent vowels
  kConsonant,  // KA ... HA
  kVowelSign,  // dependent vowel signs
  kHalant,
  kNukta,
  kEnd,  // the NUL byte
};

namespace detail {
constexpr std::array<ByteClass, 256> make_byte_classes() {
  using namespace iscii;
  std::array<ByteClass, 256> classes{};  // everything else is kOther
  classes[0] = ByteClass::kEnd;
  for (int c = kCandrabindu; c <= kVisarga; ++c) classes[c] = ByteClass::kModifier;
  for (int c = kVowelA; c <= kLastVowel; ++c) classes[c] = ByteClass::kVowel;
  for (int c = kFirstConsonant; c <= kLastConsonant; ++c)
    classes[c] = ByteClass::kConsonant;
  for (int c = kFirstVowelSign; c <= kLastVowelSign; ++c)
    classes[c] = ByteClass::kVowelSign;
  classes[kHalant] = ByteClass::kHalant;
  classes[kNukta] = ByteClass::kNukta;
  return classes;
}
inline constexpr std::array<ByteClass, 256> kByteClasses = make_byte_classes();
}  // namespace detail

// The class of byte `c`.
constexpr ByteClass byte_class(unsigned char c) { return detail::kByteClasses[c]; }

// True for the bytes that a following nukta turns into another letter or
// sign: candrabindu (OM), vowels I, II and vocalic R (vocalic L, LL and
// RR) and danda (avagraha).  Such a byte takes a following nukta or
// modifier into its syllable.
constexpr bool has_nukta_form(unsigned char c) {
  using namespace iscii;
  return c == kCandrabindu || c == kVowelI || c == kVowelII || c == kVowelVocalicR ||
         c == kDanda;
}

// True for the vowel signs that a following nukta turns into another:
// I, II and vocalic R (vowel signs vocalic L, LL and RR).
constexpr bool vowel_sign_has_nukta_form(unsigned char c) {
  using namespace iscii;
  return c == kSignI || c == kSignII || c == kSignVocalicR;
}

}  // namespace sulvaro

#endif  // SULVARO_ISCII_BYTE_CLASS_H_
