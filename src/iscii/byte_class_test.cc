/*
 * Checks byte_class against a list of byte ranges that must cover 0x00 to 0xFF in order with no
 * gap or overlap. It then checks the two nukta-form tests byte by byte against their exact sets:
 * five bytes for has_nukta_form, and three for vowel_sign_has_nukta_form, which must all be vowel
 * signs.
 */
#include "iscii/byte_class.h"

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

TEST(ByteClassTest, ClassifiesEveryByte) {
  using C = ByteClass;
  struct Range {
    int first, last;
    ByteClass byte_class;
  } ranges[] = {
      {0x00, 0x00, C::kEnd},    {0x01, 0x7F, C::kOther},
      {0x80, 0xA0, C::kOther},  {0xA1, 0xA3, C::kModifier},
      {0xA4, 0xB2, C::kVowel},  {0xB3, 0xD8, C::kConsonant},
      {0xD9, 0xD9, C::kOther},  {0xDA, 0xE7, C::kVowelSign},
      {0xE8, 0xE8, C::kHalant}, {0xE9, 0xE9, C::kNukta},
      {0xEA, 0xFF, C::kOther},
  };
  // next is the first byte no range has reached yet; each range must start there, and the final
  // check that it ends at 0x100 catches a list that stops short of 0xFF.
  int next = 0;
  for (const Range& range : ranges) {
    ASSERT_EQ(range.first, next);  // the ranges cover every byte once
    for (int c = range.first; c <= range.last; ++c)
      EXPECT_EQ(byte_class(static_cast<unsigned char>(c)), range.byte_class)
          << std::hex << c;
    next = range.last + 1;
  }
  ASSERT_EQ(next, 0x100);
}

TEST(ByteClassTest, BytesWithANuktaForm) {
  for (int c = 0; c < 256; ++c) {
    auto b = static_cast<unsigned char>(c);
    bool expected = c == 0xA1 || c == 0xA6 || c == 0xA7 || c == 0xAA || c == 0xEA;
    EXPECT_EQ(has_nukta_form(b), expected) << std::hex << c;
    expected = c == 0xDB || c == 0xDC || c == 0xDF;
    EXPECT_EQ(vowel_sign_has_nukta_form(b), expected) << std::hex << c;
    // Ties the two tables together, so that a vowel sign with a nukta form can never be classed as
    // anything else.
    if (vowel_sign_has_nukta_form(b)) { EXPECT_EQ(byte_class(b), ByteClass::kVowelSign); }
  }
  // A modifier with a nukta form; danda too, though it is of no class.
  EXPECT_EQ(byte_class(0xA1), ByteClass::kModifier);
  EXPECT_EQ(byte_class(0xEA), ByteClass::kOther);
}

}  // namespace
}  // namespace sulvaro
