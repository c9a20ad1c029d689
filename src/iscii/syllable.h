// Turning one ISCII syllable into glyph text.
//
// A syllable the table holds gets its glyph string.  One it lacks is built
// by the fallback from the longest tail of it that the table knows,
// preceded by the glyphs of the bytes in front of that tail, each taken
// with a following halant where the table knows that pair, else alone.
// With a table holding KA (B3) "k", KA + halant (B3 E8) "k-" and SSA (D6)
// "s":
//
//   B3          ->  "k"      the whole syllable is known
//   B3 E8 D6    ->  "k-s"    tail SSA, then the pair KA + halant in front
//   B3 DA       ->  ""       no tail of it is known: nothing at all
#ifndef SULVARO_ISCII_SYLLABLE_H_
#define SULVARO_ISCII_SYLLABLE_H_

#include <string>
#include <string_view>

#include "io/byte_buffer.h"
#include "iscii/glyph_table.h"

namespace sulvaro {

// Appends the glyph text of `syllable` to `out`: the table's glyph string
// for the whole syllable, or the fallback's when the table lacks it.
void append_syllable_glyphs(std::string_view syllable, const GlyphTable& table,
                            ByteBuffer& out);

// The fallback alone: appends glyph text assembled from the longest known
// tail of `syllable` and the bytes in front of it.  Bytes the table does
// not know are dropped; a syllable with no known tail gives nothing.
void append_glyphs_from_known_tail(std::string_view syllable, const GlyphTable& table,
                                   ByteBuffer& out);

}  // namespace sulvaro

#endif  // SULVARO_ISCII_SYLLABLE_H_
