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

#include <string>
#include <string_view>
#include <vector>

#include "io/text_reader.h"
#include "iscii/glyph_table.h"

namespace sulvaro {

// Splits a table line into its first two fields over the delimiter set
// `delimiters`.  False when the line has no second field.
bool split_table_line(std::string_view line, std::string_view delimiters,
                      std::string_view& key, std::string_view& glyphs);

// How the lines of a table file were taken, for the checker.
struct TableLines {
  enum class Outcome {
    kOnlyDelimiters,  // skipped: no key
    kNoDelimiter,     // skipped: the key alone
    kNoSecondField,   // skipped: a key and delimiters
    kMoreFields,      // a record, but text after the second field is lost
  };
  struct Line {
    size_t number;  // from 1
    Outcome outcome;
    std::string text;
  };
  std::vector<size_t> record_lines;  // the line of each record, in order
  std::vector<Line> notable;         // the lines with an outcome above
};

// Adds the records of the table file that `reader` reads to `table`, and
// builds its index.  Records how each line was taken in `lines`, if
// given.  False when the records are too many bytes for a table
// (GlyphTable::kMaxBytes): the table then holds those before.
bool read_glyph_table(TextReader& reader, std::string_view delimiters, GlyphTable& table,
                      TableLines* lines = nullptr);

}  // namespace sulvaro

#endif  // SULVARO_CONFIG_TABLE_FILE_H_
