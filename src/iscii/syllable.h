// Turning one ISCII syllable into glyph text.
#ifndef SULVARO_ISCII_SYLLABLE_H_
#define SULVARO_ISCII_SYLLABLE_H_

#include <string>
#include <string_view>

#include "config/map_table.h"

namespace sulvaro {

// Appends the glyph text of syllable `syll` to `out`: the table's glyph
// string for the whole syllable, or error_default's assembly when the
// table does not hold it.
void map_syllable(std::string_view syll, const MapTable& table,
                  std::string& out);

// Appends glyph text for a syllable the table does not hold: the glyphs
// of its longest tail that the table knows, preceded by the glyphs of the
// bytes in front of that tail, each taken with a following halant where
// the table knows that pair, else alone.  Bytes the table does not know
// are dropped; a syllable with no known tail gives nothing at all.
void error_default(std::string_view wrd, const MapTable& table,
                   std::string& out);

}  // namespace sulvaro

#endif  // SULVARO_ISCII_SYLLABLE_H_
