/*
 * Checks chart names for a consonant, halant and an ASCII byte, and how describe_key shows an
 * all-ISCII key, a printable key, a mixed key without names and an unassigned byte.
 */
#include "iscii/byte_names.h"

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

TEST(ByteNamesTest, Names) {
  EXPECT_EQ(iscii_name(0xB3), "KA");
  EXPECT_EQ(iscii_name(0xE8), "halant");
  EXPECT_EQ(iscii_name('a'), "");
}

TEST(ByteNamesTest, DescribeKey) {
  struct Case {
    std::string key, shown;
  } cases[] = {
      {"\xb3\xe8", "<B3 E8> (KA, halant)"},
      {"B3", "\"B3\""},
      {"\xb3 x", "B3 20 \"x\""},  // not all ISCII: no names
      {"\xff", "<FF>"},           // unassigned: no name
  };
  for (const Case& c : cases) EXPECT_EQ(describe_key(c.key), c.shown) << c.shown;
}

}  // namespace
}  // namespace sulvaro
