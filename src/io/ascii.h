// The ASCII byte classes, letter case and hex digits that the readers,
// the renderers, the checker and the command line share.  Bytes from 0x80
// up belong to no class here: they are never letters, digits or blanks.
//
//   ascii::lower('Q') == 'q'
//   ascii::equal_ignoring_case("BODY", "body")
//   ascii::is_html_space('\f') && !ascii::is_blank('\f')
//   ascii::hex_value('b') == 11
//   ascii::hex_byte(0xB3) == "B3"
//   ascii::trim_blanks("  Noto Sans\t") == "Noto Sans"
#ifndef SULVARO_IO_ASCII_H_
#define SULVARO_IO_ASCII_H_

#include <string>
#include <string_view>

namespace sulvaro::ascii {

constexpr bool is_letter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// A blank inside a configuration line: a space or a tab.
constexpr bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }

// What HTML counts as white space between the parts of a tag and in
// text: space, tab, LF, FF and CR.
constexpr bool is_html_space(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

constexpr char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower(c);
  return out;
}

constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Where `wanted`, which is in lower case, first stands in `text`, in any
// letter case; npos when it does not.
constexpr size_t find_ignoring_case(std::string_view text, std::string_view wanted) {
  for (size_t i = 0; i + wanted.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < wanted.size() && lower(text[i + k]) == wanted[k]) ++k;
    if (k == wanted.size()) return i;
  }
  return std::string_view::npos;
}

// `text` without the blanks (spaces and tabs) at its ends.
constexpr std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// The value of the hex digit `c`, in either case, or -1.
constexpr int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// `value` in upper-case hex digits, at least `min_digits` of them (as
// printf's "%0*X" writes it).
inline std::string hex(unsigned value, int min_digits) {
  std::string out;
  for (; value != 0 || static_cast<int>(out.size()) < min_digits; value >>= 4)
    out.insert(out.begin(), "0123456789ABCDEF"[value & 15]);
  return out;
}

// Byte `b` as two upper-case hex digits, as reports show bytes.
inline std::string hex_byte(unsigned char b) { return hex(b, 2); }

}  // namespace sulvaro::ascii

#endif  // SULVARO_IO_ASCII_H_
