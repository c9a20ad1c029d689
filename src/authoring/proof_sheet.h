// The proof sheet of a glyph map table: an HTML page that shows a table
// author at a glance what the font draws for each syllable.
//
//   sulvaro --proof tables/devanagari.fontspec > proof.html
//
// It shows every letter and sign, every consonant alone and with every
// vowel sign, modifier and halant, and every conjunct the table lists:
// each in the Indian
// face, beside its ISCII bytes and the Unicode text of the script for
// reference.  Syllables the table does not hold are marked: built by the
// fallback from their parts, or vanishing.  Glyph strings that are UTF-8
// are written as they are; others are taken as the bytes of an 8-bit font
// and written as the characters a browser reads such bytes as
// (windows-1252), so that the font draws them.
#ifndef SULVARO_AUTHORING_PROOF_SHEET_H_
#define SULVARO_AUTHORING_PROOF_SHEET_H_

#include <string>
#include <string_view>

#include "config/config.h"
#include "iscii/unicode_chart.h"

namespace sulvaro {

// The proof sheet of `config`'s table, named `table_name` in its heading,
// with Unicode references in `script`.
std::string proof_sheet(const Config& config, std::string_view table_name,
                        const Script& script);

// The script whose Unicode block the table's glyphs for KA are in (a
// Unicode table), else Devanagari.
const Script& likely_script(const Config& config);

}  // namespace sulvaro

#endif  // SULVARO_AUTHORING_PROOF_SHEET_H_
