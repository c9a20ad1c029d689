// The font specification file: five lines, read as they stand (nothing is
// trimmed; lines after the fifth are ignored, missing lines read as
// empty):
//
//   Noto Sans Devanagari        1: the Indian face, written into the page
//   Noto Sans Devanagari        2: the Roman face, only compared with 1
//   tables/devanagari.table     3: the glyph map table's path
//   delimiters = ":"            4: the table's field delimiters
//   punctuation = , . ; ! ?     5: punctuation that keeps FONT open
#ifndef SULVARO_CONFIG_FONT_SPEC_H_
#define SULVARO_CONFIG_FONT_SPEC_H_

#include <bitset>
#include <string>
#include <string_view>

#include "io/text_reader.h"

namespace sulvaro {

// The set of punctuation bytes that may stand between ISCII words without
// ending a FONT element.
using Punctuation = std::bitset<256>;

struct FontSpec {
  std::string indian_face;
  std::string roman_face;
  std::string table_path;
  std::string delimiter_line;
  std::string punctuation_line;
};

// Reads the five lines.  A line longer than kConfigLineLimit
// (config/config_line.h) ends the reading: `too_long_line`, if given, is
// then set to its number (else 0).
FontSpec read_font_spec(TextReader& reader, size_t* too_long_line = nullptr);

// The table's field delimiters: the bytes after the first double quote up
// to the next one or the end of the line, taken literally; ":" when the
// line has no double quote.
//
//   delimiters = " <TAB>"  ->  blank and TAB
//   x"abc                  ->  "abc"
//   ""                     ->  nothing: no line splits
//   (empty line)           ->  ":"
std::string parse_delimiters(std::string_view line);

// The punctuation set: every byte after the first equals sign but the
// blank, up to a 0xFF byte; empty when the line has no equals sign.
//
//   punctuation = , . ;    ->  , . ;
//   a=b=c                  ->  = b c
Punctuation parse_punctuation(std::string_view line);

}  // namespace sulvaro

#endif  // SULVARO_CONFIG_FONT_SPEC_H_
