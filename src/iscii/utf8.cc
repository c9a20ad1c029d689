#include "iscii/utf8.h"

namespace sulvaro {

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

// The length of the sequence that `lead` starts, or 0 when no sequence
// starts with it.
size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2 || lead >= 0xF5) return 0;
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
}

// The character of the sequence of `length` bytes at `at` in `text`;
// false when it is cut short, overlong, a surrogate or past U+10FFFF.
bool decode_sequence(std::string_view text, size_t at, size_t length, char32_t& c) {
  if (at + length > text.size()) return false;
  constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  c = static_cast<unsigned char>(text[at]) & kLeadBits[length];
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = text[at + k];
    if ((next & 0xC0) != 0x80) return false;
    c = (c << 6) | (next & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  return c >= kSmallest[length] && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
}

}  // namespace

bool decode_utf8(std::string_view text, std::u32string& out, size_t& bad) {
  out.clear();
  for (size_t i = 0; i < text.size();) {
    const size_t length = sequence_length(text[i]);
    char32_t c;
    if (length == 0 || !decode_sequence(text, i, length, c)) {
      bad = i;
      return false;
    }
    out += c;
    i += length;
  }
  return true;
}

bool is_utf8(std::string_view text) {
  std::u32string ignored;
  size_t bad;
  return decode_utf8(text, ignored, bad);
}

Utf8Char read_utf8(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const size_t length = sequence_length(lead);
  if (length == 1) return {lead, 1, Utf8Char::kWhole};
  if (length == 0) return {0, 1, Utf8Char::kNotUtf8};
  // The second byte's range rules out overlong forms, surrogates and code
  // points past U+10FFFF; the others are any continuation byte.
  unsigned char low = 0x80, high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  char32_t c = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if (at + k == text.size()) return {0, k, Utf8Char::kCutShort};
    const auto next = static_cast<unsigned char>(text[at + k]);
    if (next < low || next > high) return {0, k, Utf8Char::kNotUtf8};
    low = 0x80;
    high = 0xBF;
    c = c << 6 | (next & 0x3F);
  }
  return {c, length, Utf8Char::kWhole};
}

void Utf8Probe::feed(std::string_view bytes) {
  if (broken_ || seen_ >= kProbeLimit) return;
  bytes = bytes.substr(0, kProbeLimit - seen_);
  seen_ += bytes.size();
  for (unsigned char b : bytes) {
    if (pending_ > 0) {
      if ((b & 0xC0) != 0x80) {
        broken_ = true;
        return;
      }
      if (--pending_ == 0) ++sequences_;
      continue;
    }
    const size_t length = sequence_length(b);
    if (length == 0 || (length == 1 && b >= 0x80)) {
      broken_ = true;
      return;
    }
    pending_ = static_cast<int>(length) - 1;
  }
  // A sequence cut by the probe's limit counts as whole.
  if (seen_ >= kProbeLimit && pending_ > 0) {
    pending_ = 0;
    ++sequences_;
  }
}

}  // namespace sulvaro
