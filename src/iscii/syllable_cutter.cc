#include "iscii/syllable_cutter.h"

#include <cassert>

#include "iscii/byte_class.h"
#include "iscii/syllable.h"

namespace sulvaro {

size_t SyllableCutter::cut(std::string_view run, bool run_ended) {
  // A syllable under way is asked for again with its bytes and more.
  assert(run.size() >= length_);
  // Whether the byte at `i` is not known yet.
  auto unknown = [&](size_t i) { return i >= run.size() && !run_ended; };
  auto class_at = [&](size_t i) {
    return i < run.size() ? byte_class(run[i]) : ByteClass::kEnd;
  };
  auto done = [&](size_t length) {
    length_ = 0;
    after_halant_ = after_sign_ = false;
    return length;
  };

  if (length_ == 0) {  // a syllable begins
    if (run.empty()) return 0;
    const unsigned char first = run[0];
    const ByteClass first_class = byte_class(first);
    if (has_nukta_form(first)) {
      if (unknown(1)) return 0;
      ByteClass next = class_at(1);
      return next == ByteClass::kNukta || next == ByteClass::kModifier ? 2 : 1;
    }
    if (first_class == ByteClass::kVowel || first_class == ByteClass::kVowelSign) {
      if (unknown(1)) return 0;
      return class_at(1) == ByteClass::kModifier ? 2 : 1;
    }
    if (first_class != ByteClass::kConsonant) return 1;
    length_ = 1;
  }

  // A consonant syllable: consonants joined by halants, nuktas, and at
  // most one vowel sign or modifier at the end.
  for (;;) {
    if (unknown(length_)) return 0;
    const ByteClass next = class_at(length_);
    if (after_sign_) {
      const unsigned char sign = run[length_ - 1];
      return done(next == ByteClass::kModifier ||
                          (next == ByteClass::kNukta && vowel_sign_has_nukta_form(sign))
                      ? length_ + 1
                      : length_);
    }
    switch (next) {
      case ByteClass::kConsonant:
        if (!after_halant_) return done(length_);  // starts the next one
        after_halant_ = false;
        ++length_;
        break;
      case ByteClass::kHalant:
        ++length_;
        after_halant_ = true;
        break;
      case ByteClass::kNukta: ++length_; break;
      case ByteClass::kModifier: return done(length_ + 1);
      case ByteClass::kVowelSign:
        ++length_;
        after_sign_ = true;
        break;
      default:  // a vowel starts the next syllable; other bytes end this one
        return done(length_);
    }
  }
}

size_t syllable_length(std::string_view run) { return SyllableCutter().cut(run, true); }

void append_run_glyphs(std::string_view run, const GlyphTable& table, ByteBuffer& out) {
  while (!run.empty()) {
    size_t length = syllable_length(run);
    append_syllable_glyphs(run.substr(0, length), table, out);
    run.remove_prefix(length);
  }
}

}  // namespace sulvaro
