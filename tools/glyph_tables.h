// Glyph map tables whose glyph codes are Unicode text (UTF-8), one for
// each of ISCII's nine scripts, built from the ISCII code chart and the
// layout of the Unicode Indic blocks (iscii/unicode_chart.h).
//
// The program converts a syllable the table lacks from its longest known
// tail and the bytes in front of that tail, each alone or with a following
// halant.  The keys below are chosen so that this assembly gives the
// right text:
//
//   - every letter, sign, digit and the danda; INV is ZERO WIDTH JOINER;
//   - the nukta forms: OM, vocalic L, LL and RR and their signs, avagraha,
//     and every consonant followed by the nukta;
//   - the nukta alone is ZERO WIDTH JOINER.  In front of a known tail the
//     bytes are looked up one by one, so the nukta of a soft halant
//     (halant + nukta) inside a syllable is looked up alone: it must give
//     the joiner.  A nukta that follows a consonant never stands alone in
//     front of a tail: the keys that start with a nukta (nukta + vowel
//     sign, modifier, halant ...) and consonant + nukta cover every place
//     it can stand, and its glyphs come from them;
//   - the soft halant and the explicit halant (halant + halant) with what
//     may end a syllable after them, so that those keys win over the ones
//     that start with a nukta;
//   - Gurmukhi's own spellings: tippi, ADDAK for a doubled consonant, RRA.
#ifndef SULVARO_TOOLS_GLYPH_TABLES_H_
#define SULVARO_TOOLS_GLYPH_TABLES_H_

#include <string>

#include "iscii/unicode_chart.h"

namespace sulvaro::tables {

// The table file for `script`: "KEY:GLYPHS" lines, sorted by key bytes.
std::string glyph_map_table(const Script& script);

}  // namespace sulvaro::tables

#endif  // SULVARO_TOOLS_GLYPH_TABLES_H_
