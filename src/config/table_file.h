// The glyph map table file: one record a line, an ISCII key and its glyph
// string separated by delimiter bytes, split as the C library's strtok
// splits (delimiters before the key are skipped, a run of them is one
// separator, anything after the second field is ignored).  With the
// delimiter ":":
//
//   <B3>:k          ->  key B3, glyphs "k"
//   ::<B3>::k::x    ->  key B3, glyphs "k"
//   <B3>            ->  skipped: no second field
//   (empty line)    ->  skipped
//
// Records keep the file's order: lookups are binary searches over it, so
// the file must be sorted by key in unsigned byte order.
#ifndef SULVARO_CONFIG_TABLE_FILE_H_
#define SULVARO_CONFIG_TABLE_FILE_H_

#include <string_view>

#include "iscii/glyph_table.h"
#include "io/text_reader.h"

namespace sulvaro {

// Splits a table line into its first two fields over the delimiter set
// `delimiters`.  False when the line has no second field.
bool split_table_line(std::string_view line, std::string_view delimiters,
                      std::string_view& key, std::string_view& glyphs);

// Adds the records of the table file that `reader` reads to `table`, and
// builds its index.
void read_glyph_table(TextReader& reader, std::string_view delimiters,
                      GlyphTable& table);

}  // namespace sulvaro

#endif  // SULVARO_CONFIG_TABLE_FILE_H_
