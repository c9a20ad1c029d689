// Cutting an ISCII run into syllables.
#ifndef SULVARO_ISCII_SEGMENT_H_
#define SULVARO_ISCII_SEGMENT_H_

#include <string>
#include <string_view>

#include "config/map_table.h"

namespace sulvaro {

// Appends the glyph text of the ISCII run `run` (bytes 0x80-0xFF) to
// `outstr`, syllable by syllable from left to right.  A consonant
// syllable takes in halant-joined consonants, nuktas, and ends with a
// modifier or a vowel sign (and the modifier or nukta that may follow it);
// a vowel, vowel sign or exceptional byte takes one following modifier or
// nukta; anything else stands alone.
void iscii2font(std::string_view run, const MapTable& table,
                std::string& outstr);

}  // namespace sulvaro

#endif  // SULVARO_ISCII_SEGMENT_H_
