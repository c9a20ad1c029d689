// Named ISCII bytes (IS 13194:1991), for the code that reads ISCII text,
// the table generator and the tests alike.
//
// Bytes below 0x80 are ASCII; everything from 0x80 up is ISCII:
//
//   A1-A3  modifiers: candrabindu, anusvara, visarga
//   A4-B2  independent vowels
//   B3-D8  consonants (KA ... HA)
//   D9     INV, the invisible consonant
//   DA-E7  vowel signs
//   E8     halant      E9  nukta      EA  danda
//   EF     ATR, a script code follows   F0  EXT, an extended code follows
//   F1-FA  digits 0-9
#ifndef SULVARO_ISCII_ISCII_H_
#define SULVARO_ISCII_ISCII_H_

namespace sulvaro::iscii {

// The first ISCII byte; every byte from here up is ISCII.
inline constexpr unsigned char kFirstByte = 0x80;

inline constexpr unsigned char kCandrabindu = 0xA1;
inline constexpr unsigned char kAnusvara = 0xA2;
inline constexpr unsigned char kVisarga = 0xA3;

inline constexpr unsigned char kVowelA = 0xA4;
inline constexpr unsigned char kVowelI = 0xA6;
inline constexpr unsigned char kVowelII = 0xA7;
inline constexpr unsigned char kVowelVocalicR = 0xAA;
inline constexpr unsigned char kLastVowel = 0xB2;

inline constexpr unsigned char kKa = 0xB3;
inline constexpr unsigned char kFirstConsonant = kKa;
inline constexpr unsigned char kDda = 0xBF;
inline constexpr unsigned char kDdha = 0xC0;
inline constexpr unsigned char kTa = 0xC2;
inline constexpr unsigned char kNa = 0xC6;
inline constexpr unsigned char kRa = 0xCF;
inline constexpr unsigned char kLa = 0xD1;
inline constexpr unsigned char kLla = 0xD2;
inline constexpr unsigned char kSsa = 0xD6;
inline constexpr unsigned char kHa = 0xD8;
inline constexpr unsigned char kLastConsonant = kHa;

inline constexpr unsigned char kInv = 0xD9;

inline constexpr unsigned char kSignAA = 0xDA;
inline constexpr unsigned char kFirstVowelSign = kSignAA;
inline constexpr unsigned char kSignI = 0xDB;
inline constexpr unsigned char kSignII = 0xDC;
inline constexpr unsigned char kSignU = 0xDD;
inline constexpr unsigned char kSignUU = 0xDE;
inline constexpr unsigned char kSignVocalicR = 0xDF;
inline constexpr unsigned char kLastVowelSign = 0xE7;

inline constexpr unsigned char kHalant = 0xE8;
inline constexpr unsigned char kNukta = 0xE9;
inline constexpr unsigned char kDanda = 0xEA;
inline constexpr unsigned char kAtr = 0xEF;
inline constexpr unsigned char kExt = 0xF0;
inline constexpr unsigned char kDigitZero = 0xF1;
inline constexpr unsigned char kDigitNine = 0xFA;

// Whether `c` is an ISCII byte rather than ASCII.
constexpr bool is_iscii(unsigned char c) { return c >= kFirstByte; }

}  // namespace sulvaro::iscii

#endif  // SULVARO_ISCII_ISCII_H_
