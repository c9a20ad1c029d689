#include "iscii/syllable_cutter.h"

#include <cassert>

#include "iscii/byte_class.h"
#include "iscii/iscii.h"
#include "iscii/syllable.h"

namespace sulvaro {

namespace {

// The class of the byte at `i`, or kEnd past the run.
ByteClass class_at(std::string_view run, size_t i) {
  return i < run.size() ? byte_class(run[i]) : ByteClass::kEnd;
}

// The length of a syllable that is not a consonant's: its byte alone, or
// with the nukta or modifier after it; 0 when that is not known yet.
size_t other_syllable_length(std::string_view run, bool run_ended) {
  const unsigned char first = run[0];
  const ByteClass first_class = byte_class(first);
  const bool next_known = run.size() > 1 || run_ended;
  const ByteClass next = class_at(run, 1);
  if (has_nukta_form(first)) {
    if (!next_known) return 0;
    return next == ByteClass::kNukta || next == ByteClass::kModifier ? 2 : 1;
  }
  if (first_class == ByteClass::kVowel || first_class == ByteClass::kVowelSign) {
    if (!next_known) return 0;
    return next == ByteClass::kModifier ? 2 : 1;
  }
  return 1;
}

// The length of a syllable that the extended rules cut otherwise: EXT and
// its byte, a vowel sign and a nukta, a halant and a halant or nukta; 1
// for none of these, 0 when that is not known yet.
size_t extended_pair_length(std::string_view run, bool run_ended) {
  const unsigned char first = run[0];
  const ByteClass first_class = byte_class(first);
  const bool pair_start = first == iscii::kExt || first_class == ByteClass::kVowelSign ||
                          first_class == ByteClass::kHalant;
  if (!pair_start) return 1;
  if (run.size() < 2) return run_ended ? 1 : 0;
  const ByteClass next = class_at(run, 1);
  if (first == iscii::kExt) return 2;
  if (first_class == ByteClass::kVowelSign) return next == ByteClass::kNukta ? 2 : 1;
  return next == ByteClass::kHalant || next == ByteClass::kNukta ? 2 : 1;
}

}  // namespace

size_t SyllableCutter::cut(std::string_view run, bool run_ended) {
  // A syllable under way is asked for again with its bytes and more.
  assert(run.size() >= length_);
  if (length_ == 0) {  // a syllable begins
    if (run.empty()) return 0;
    if (has_nukta_form(run[0]) || byte_class(run[0]) != ByteClass::kConsonant) {
      const size_t length = other_syllable_length(run, run_ended);
      if (!extended_rules_ || length != 1) return length;
      return extended_pair_length(run, run_ended);
    }
    length_ = 1;
  }
  return consonant_syllable_length(run, run_ended);
}

size_t SyllableCutter::done(size_t length) {
  length_ = 0;
  after_halant_ = after_sign_ = false;
  return length;
}

// A consonant syllable: consonants joined by halants, nuktas, and at most
// one vowel sign or modifier at the end.
size_t SyllableCutter::consonant_syllable_length(std::string_view run, bool run_ended) {
  for (;;) {
    if (length_ == kSyllableLimit) return done(length_);
    if (length_ >= run.size() && !run_ended) return 0;  // not known yet
    const ByteClass next = class_at(run, length_);
    if (after_sign_) {
      // A modifier ends the syllable, and so does a nukta after a sign
      // that has a nukta form (after any sign, by the extended rules).
      const bool taken =
          next == ByteClass::kModifier ||
          (next == ByteClass::kNukta &&
           (extended_rules_ || vowel_sign_has_nukta_form(run[length_ - 1])));
      return done(taken ? length_ + 1 : length_);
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

size_t syllable_length(std::string_view run, bool extended_rules) {
  return SyllableCutter(extended_rules).cut(run, true);
}

void append_run_glyphs(std::string_view run, const GlyphTable& table, ByteBuffer& out,
                       bool extended_rules) {
  while (!run.empty()) {
    size_t length = syllable_length(run, extended_rules);
    append_syllable_glyphs(run.substr(0, length), table, out);
    run.remove_prefix(length);
  }
}

}  // namespace sulvaro
