// The table source: a readable form of a glyph map table, which
// `sulvaro-table build` compiles into the table file the program reads,
// and `sulvaro-table show` writes back from one.
//
//   # The Shree Dev font.
//   script: devanagari     the script of keys written as Unicode text
//   glyphs: latin-1        or utf-8: how glyph text becomes bytes
//   delimiter: :           the table file's delimiter (":" if not given)
//
//   क	k                    KA
//   क्	\x6b\x2d             KA + halant: the glyphs as bytes
//   क्ष	\xa2                 KA halant SSA
//   \xB3\xDA	kA           a key as ISCII bytes in hex
//   क\xDB	ki               or both
//
// A line holds a key, blanks or tabs, and the glyph text to the end of
// the line (blanks at its end dropped).  A '#' at the start of a line or
// after a blank starts a comment (\x23 is a '#' of the glyph text); blank
// lines are skipped; the directives may stand anywhere.  Escapes: \xNN a byte (in a key
// an ISCII byte), \uNNNN a character, \t a tab, \\ a backslash.  In a key, Unicode text
// is read as to_iscii() reads it (iscii/unicode_chart.h): a virama with
// ZWJ after it is the soft halant, with ZWNJ the explicit halant.  With
// "glyphs: latin-1" each character U+0000-U+00FF is the byte of its
// number, for 8-bit fonts; with "utf-8" the text is written as it is.
//
// The compiled table holds the records sorted by key bytes, one
// "KEY:GLYPHS" line each, as the program's binary search needs.
#ifndef SULVARO_AUTHORING_TABLE_SOURCE_H_
#define SULVARO_AUTHORING_TABLE_SOURCE_H_

#include <string>
#include <string_view>
#include <vector>

#include "iscii/unicode_chart.h"

namespace sulvaro {

struct SourceError {
  size_t line;  // from 1
  std::string message;
};

// Compiles `source` into the table file's bytes.  False, with every
// mistake in `errors` (a key twice, a glyph string that holds the
// delimiter, text with no ISCII ...), when the source has any.
bool compile_table_source(std::string_view source, std::string& table,
                          std::vector<SourceError>& errors);

// A source for the table file `table`, whose fields `delimiters` separate
// (read as the program reads a table file).  Keys are written as Unicode
// text of `script` where that reads back as the same bytes, and in hex
// otherwise or without a script; compiling the source gives `table` back
// when it is sorted, has no duplicate key, keys of ISCII bytes alone (a
// key with an ASCII byte never matches: the compiler refuses it) and
// splits on one delimiter.
std::string table_to_source(std::string_view table, std::string_view delimiters,
                            const Script* script);

}  // namespace sulvaro

#endif  // SULVARO_AUTHORING_TABLE_SOURCE_H_
