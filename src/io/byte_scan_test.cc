#include "io/byte_scan.h"

#include <string>

#include "gtest/gtest.h"

namespace sulvaro::scan {
namespace {

// Each scan finds the first byte of its kind wherever it stands: in the
// words scanned eight bytes at a time or in the bytes after them, with
// bytes of the other kinds before and after it.
TEST(ByteScanTest, FindsTheFirstByteOfItsKind) {
  struct Case {
    char byte;
    bool high, high_or_zero, high_or_lt;
  } cases[] = {
      {'\0', false, true, false},    {'\x01', false, false, false},
      {'\x7f', false, false, false}, {'<', false, false, true},
      {';', false, false, false},    {'=', false, false, false},
      {'\x80', true, true, true},    {'\x81', true, true, true},
      {'\xbc', true, true, true},    {'\xff', true, true, true},
  };
  for (const Case& c : cases) {
    for (size_t at = 0; at < 40; ++at) {
      // Plain bytes, then the byte, then one of every kind.
      std::string text(at, 'a');
      text += c.byte;
      text += std::string("\x80\x01\x7f\xff", 4) + '\0' + "b";
      const char* begin = text.data();
      const char* end = begin + text.size();
      auto found = [&](const char* p) { return p - begin; };
      const size_t expected_high = c.high ? at : at + 1;
      const size_t expected_high_or_zero = c.high_or_zero ? at : at + 1;
      EXPECT_EQ(found(find_high(begin, end)), expected_high)
          << int(c.byte) << " at " << at;
      EXPECT_EQ(found(find_byte(begin, end, c.byte)), at) << int(c.byte) << " at " << at;
      EXPECT_EQ(found(find_byte(begin, begin + at, c.byte)), at);
      EXPECT_EQ(found(find_first(begin, end, has_high_or_zero)), expected_high_or_zero)
          << int(c.byte) << " at " << at;
      EXPECT_EQ(found(find_high_or(begin, end, '<')), c.high_or_lt ? at : at + 1)
          << int(c.byte) << " at " << at;
    }
  }
}

// find_first_from() reads the last few bytes in a word that begins before
// `p`: what stands before `p` or after `end` is never found.
TEST(ByteScanTest, FindsFromAPlaceAfterReadableBytes) {
  for (size_t length = 0; length < 20; ++length) {
    for (size_t from = 0; from <= length; ++from) {
      // A high byte in front and one after the end, plain bytes between.
      std::string text = "\x80" + std::string(length, 'a') + "\xff";
      const char* begin = text.data();
      const char* end = begin + 1 + length;
      const char* p = begin + 1 + from;
      EXPECT_EQ(find_first_from(begin, p, end, has_high), end)
          << length << " from " << from;
      for (size_t at = from; at < length; ++at) {
        std::string marked = text;
        marked[1 + at] = '\0';
        const char* marked_begin = marked.data();
        EXPECT_EQ(find_first_from(marked_begin, marked_begin + 1 + from,
                                  marked_begin + 1 + length, has_high_or_zero) -
                      marked_begin,
                  static_cast<ptrdiff_t>(1 + at))
            << length << " from " << from << " at " << at;
      }
    }
  }
}

TEST(ByteScanTest, TellsWhetherAnyByteIsHigh) {
  for (size_t length = 0; length < 40; ++length) {
    std::string text(length, 'a');
    text += "\x80";  // past the end: never looked at
    EXPECT_FALSE(any_high(text.data(), length)) << length;
    for (size_t at = 0; at < length; ++at) {
      std::string marked = text;
      marked[at] = '\xff';
      EXPECT_TRUE(any_high(marked.data(), length)) << length << " at " << at;
    }
  }
}

TEST(ByteScanTest, FindsTheEndOfARunOfHighBytes) {
  for (size_t length = 0; length < 20; ++length) {
    for (char after : {'\0', 'a', '\x7f'}) {
      std::string text(length, '\x80');
      text += after;
      text += "\x90\x01";
      EXPECT_EQ(find_low(text.data(), text.data() + text.size()) - text.data(),
                static_cast<ptrdiff_t>(length));
      if (text.size() >= 8) {
        const uint64_t run = short_high_run(text.data());
        EXPECT_EQ(run == 0, length >= 8) << length;
        if (run != 0) { EXPECT_EQ(static_cast<size_t>(std::bit_width(run)) / 8, length); }
      }
    }
  }
  const std::string none(10, 'a');
  EXPECT_EQ(find_high(none.data(), none.data() + none.size()), none.data() + none.size());
}

}  // namespace
}  // namespace sulvaro::scan
