#include "iscii/segment.h"

#include "iscii/category.h"
#include "iscii/syllable.h"

namespace sulvaro {
namespace {

// The length of the syllable that starts `str`, which is not empty.
size_t syllable_length(std::string_view str) {
  auto class_at = [&](size_t i) {
    return i < str.size() ? category(str[i]) : int{kEnd};
  };
  const unsigned char first = str[0];
  if (exceptional(first)) {
    int next = class_at(1);
    return next == kNukta || next == kModifier ? 2 : 1;
  }
  switch (category(first)) {
    case kVowel:
    case kMAwrA:
      return class_at(1) == kModifier ? 2 : 1;
    case kConsonant:
      break;
    default:
      return 1;
  }

  size_t syll_count = 1;
  bool halaMwa_flag = false;
  for (;;) {
    switch (class_at(syll_count)) {
      case kConsonant:
        if (!halaMwa_flag) return syll_count;  // starts the next syllable
        halaMwa_flag = false;
        ++syll_count;
        break;
      case kHalaMwa:
        ++syll_count;
        halaMwa_flag = true;
        break;
      case kNukta:
        ++syll_count;
        break;
      case kModifier:
        return syll_count + 1;
      case kMAwrA: {
        const unsigned char sign = str[syll_count++];
        int next = class_at(syll_count);
        if (next == kModifier || (next == kNukta && exceptional_mAwrA(sign)))
          ++syll_count;
        return syll_count;
      }
      default:  // a vowel starts the next syllable; other bytes end this one
        return syll_count;
    }
  }
}

}  // namespace

void iscii2font(std::string_view run, const MapTable& table,
                std::string& outstr) {
  while (!run.empty()) {
    size_t syll_count = syllable_length(run);
    map_syllable(run.substr(0, syll_count), table, outstr);
    run.remove_prefix(syll_count);
  }
}

}  // namespace sulvaro
