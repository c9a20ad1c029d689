/*
 * Checks category, exceptional and exceptional_mAwrA against explicit byte ranges and byte lists,
 * with the class numbers written as plain ints, so 999 stands for the NUL byte.
 */
#include "iscii/category.h"

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

TEST(CategoryTest, ClassifiesEveryByte) {
  struct Range {
    int first, last, category;
  } ranges[] = {
      {0x00, 0x00, 999}, {0x01, 0x7F, 0}, {0x80, 0xA0, 0}, {0xA1, 0xA3, 1},
      {0xA4, 0xB2, 2},   {0xB3, 0xD8, 3}, {0xD9, 0xD9, 0}, {0xDA, 0xE7, 4},
      {0xE8, 0xE8, 5},   {0xE9, 0xE9, 6}, {0xEA, 0xFF, 0},
  };
  int next = 0;
  for (const Range& range : ranges) {
    // Each range must start where the last one ended, and the check after the loop that next
    // reaches 0x100 makes sure the ranges cover every byte exactly once.
    ASSERT_EQ(range.first, next);  // the ranges cover every byte once
    for (int c = range.first; c <= range.last; ++c)
      EXPECT_EQ(category(static_cast<unsigned char>(c)), range.category)
          << std::hex << c;
    next = range.last + 1;
  }
  ASSERT_EQ(next, 0x100);
}

TEST(CategoryTest, NuktaCombiningBytes) {
  for (int c = 0; c < 256; ++c) {
    auto b = static_cast<unsigned char>(c);
    bool expected = c == 0xA1 || c == 0xA6 || c == 0xA7 || c == 0xAA ||
                    c == 0xEA;
    EXPECT_EQ(exceptional(b), expected) << std::hex << c;
    expected = c == 0xDB || c == 0xDC || c == 0xDF;
    EXPECT_EQ(exceptional_mAwrA(b), expected) << std::hex << c;
    // Each vowel sign that exceptional_mAwrA accepts must also be classed kMAwrA.
    if (exceptional_mAwrA(b)) {
      EXPECT_EQ(category(b), kMAwrA);
    }
  }
  EXPECT_EQ(category(0xA1), kModifier);  // a modifier that is exceptional
  EXPECT_EQ(category(0xEA), kOther);     // danda too
}

}  // namespace
}  // namespace sulvaro
