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

#include <cstdint>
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
    kNulByte,         // a NUL byte ended the line's text early
  };
  struct Line {
    size_t number;  // from 1
    Outcome outcome;
  };
  // The line of each record, in order (a table file has fewer than 2^32
  // lines: it is at most kTableFileLimit bytes).
  std::vector<uint32_t> record_lines;
  std::vector<Line> notable;  // the lines with an outcome above
};

// The longest table file read: a larger one is no table (the bundled
// tables take some kilobytes, a table of ten million records 150 MB).
inline constexpr uint64_t kTableFileLimit = uint64_t{1} << 30;

// Why the reading of a table stopped before the end of its file.
struct TableStop {
  enum class Why {
    kNone,
    kTooManyBytes,  // the records take GlyphTable::kMaxBytes or more
    kLineTooLong,   // a line longer than kConfigLineLimit (config/config_line.h)
    kFileTooLarge,  // more than kTableFileLimit bytes
  };
  Why why = Why::kNone;
  size_t line = 0;  // the line it stopped at
};

// Adds the records of the table file that `reader` reads to `table`, and
// builds its index.  Records how each line was taken in `lines`, if
// given.  Stops early, saying why, where the file is no table: the table
// then holds the records before.
TableStop read_glyph_table(TextReader& reader, std::string_view delimiters,
                           GlyphTable& table, TableLines* lines = nullptr);

}  // namespace sulvaro

#endif  // SULVARO_CONFIG_TABLE_FILE_H_
