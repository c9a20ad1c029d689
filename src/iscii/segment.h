// Cutting an ISCII run into syllables and converting each one.
//
// A run is a stretch of ISCII bytes (0x80-0xFF).  It is cut from left to
// right; by byte class (C consonant, H halant, N nukta, V vowel, S vowel
// sign, M modifier), each bracket one syllable:
//
//   C S M C      ->  [C S M] [C]
//   C H C H C S  ->  [C H C H C S]    halants join consonants
//   C N S        ->  [C N S]
//   C S N        ->  [C S] [N]        unless S has a nukta form (I, II,
//                                     vocalic R): then [C S N]
//   V N          ->  [V] [N]          unless V has a nukta form
//   C H V C C    ->  [C H] [V] [C] [C]
//
// A byte with a nukta form (candrabindu, vowels I, II, vocalic R, danda)
// takes one following nukta or modifier; every other byte stands alone.
#ifndef SULVARO_ISCII_SEGMENT_H_
#define SULVARO_ISCII_SEGMENT_H_

#include <string>
#include <string_view>

#include "iscii/glyph_table.h"

namespace sulvaro {

// The length of the syllable that `run` starts with; 0 for an empty run.
size_t syllable_length(std::string_view run);

// Appends the glyph text of `run` to `out`, syllable by syllable.
void append_run_glyphs(std::string_view run, const GlyphTable& table,
                       std::string& out);

}  // namespace sulvaro

#endif  // SULVARO_ISCII_SEGMENT_H_
