// UTF-8, for the table tools and the proof sheet (the converter itself
// never decodes text), and for telling a page converted already.
#ifndef SULVARO_ISCII_UTF8_H_
#define SULVARO_ISCII_UTF8_H_

#include <string>
#include <string_view>

namespace sulvaro {

// Appends the UTF-8 form of `c` to `out`.
void append_utf8(std::string& out, char32_t c);

// The code points of `text`, or false, with `bad` at the offset of the
// first byte that is not UTF-8, when it is not all UTF-8.
bool decode_utf8(std::string_view text, std::u32string& out, size_t& bad);

// Whether `text` is UTF-8.
bool is_utf8(std::string_view text);

// The character whose UTF-8 sequence begins at `at` in `text`, for
// readers that take text in pieces:
//   read_utf8("\xe0\xa4\x95", 0)  ->  {U'\u0915', 3, kWhole}
//   read_utf8("\xe0\xa4", 0)      ->  {0, 2, kCutShort}: the rest may follow
//   read_utf8("\xe0\xa4x", 0)     ->  {0, 2, kNotUtf8}
// Bytes that are no UTF-8 come as their maximal subpart (the longest
// start of a sequence that could have gone on), as Unicode counts them,
// so each is one error.
struct Utf8Char {
  enum Kind { kWhole, kCutShort, kNotUtf8 };
  char32_t c;
  size_t length;
  Kind kind;
};
Utf8Char read_utf8(std::string_view text, size_t at);

// Whether text that arrives in pieces reads as UTF-8 with some letters
// beyond ASCII, as a page converted with the Unicode tables does; an
// ISCII page does not (its bytes from 0x80 up are no UTF-8 sequences).
// Only the first kProbeLimit bytes are looked at.
//   Utf8Probe probe;
//   probe.feed("\xe0\xa4");  probe.feed("\x95 x");
//   probe.looks_like_utf8() == true
class Utf8Probe {
 public:
  static constexpr size_t kProbeLimit = 64 * 1024;

  void feed(std::string_view bytes);
  bool looks_like_utf8() const { return sequences_ > 0 && !broken_ && pending_ == 0; }

 private:
  size_t seen_ = 0;
  size_t sequences_ = 0;  // complete sequences of two bytes or more
  int pending_ = 0;       // continuation bytes still due
  bool broken_ = false;   // a byte that no UTF-8 has where it stands
};

}  // namespace sulvaro

#endif  // SULVARO_ISCII_UTF8_H_
