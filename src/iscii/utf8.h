// UTF-8, for the table tools and the proof sheet (the converter itself
// never decodes text).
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

}  // namespace sulvaro

#endif  // SULVARO_ISCII_UTF8_H_
