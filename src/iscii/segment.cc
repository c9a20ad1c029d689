#include "iscii/segment.h"

#include "iscii/byte_class.h"
#include "iscii/syllable.h"

namespace sulvaro {

size_t syllable_length(std::string_view run) {
  if (run.empty()) return 0;
  auto class_at = [&](size_t i) {
    return i < run.size() ? byte_class(run[i]) : ByteClass::kEnd;
  };
  const unsigned char first = run[0];
  if (has_nukta_form(first)) {
    ByteClass next = class_at(1);
    return next == ByteClass::kNukta || next == ByteClass::kModifier ? 2 : 1;
  }
  switch (byte_class(first)) {
    case ByteClass::kVowel:
    case ByteClass::kVowelSign:
      return class_at(1) == ByteClass::kModifier ? 2 : 1;
    case ByteClass::kConsonant:
      break;
    default:
      return 1;
  }

  // A consonant syllable: consonants joined by halants, nuktas, and at
  // most one vowel sign or modifier at the end.
  size_t length = 1;
  bool after_halant = false;
  for (;;) {
    switch (class_at(length)) {
      case ByteClass::kConsonant:
        if (!after_halant) return length;  // starts the next syllable
        after_halant = false;
        ++length;
        break;
      case ByteClass::kHalant:
        ++length;
        after_halant = true;
        break;
      case ByteClass::kNukta:
        ++length;
        break;
      case ByteClass::kModifier:
        return length + 1;
      case ByteClass::kVowelSign: {
        const unsigned char sign = run[length++];
        ByteClass next = class_at(length);
        if (next == ByteClass::kModifier ||
            (next == ByteClass::kNukta && vowel_sign_has_nukta_form(sign)))
          ++length;
        return length;
      }
      default:  // a vowel starts the next syllable; other bytes end this one
        return length;
    }
  }
}

void append_run_glyphs(std::string_view run, const GlyphTable& table,
                       std::string& out) {
  while (!run.empty()) {
    size_t length = syllable_length(run);
    append_syllable_glyphs(run.substr(0, length), table, out);
    run.remove_prefix(length);
  }
}

}  // namespace sulvaro
