// Glyph map tables whose glyph codes are Unicode text (UTF-8), one for
// each of ISCII's nine scripts, built from the ISCII code chart and the
// layout of the Unicode Indic blocks.
#ifndef SULVARO_TOOLS_GLYPH_TABLES_H_
#define SULVARO_TOOLS_GLYPH_TABLES_H_

#include <string>
#include <vector>

namespace sulvaro::tables {

struct Script {
  const char* name;       // the table's file name is NAME.table
  int version;            // the ISCII script number (0 Devanagari ... 8)
  const char* font_face;  // a Unicode font that suits the script
};

// The nine scripts in ISCII order.
const std::vector<Script>& scripts();

// The table file for `script`: "KEY:GLYPHS" lines, sorted by key bytes.
std::string glyph_map_table(const Script& script);

}  // namespace sulvaro::tables

#endif  // SULVARO_TOOLS_GLYPH_TABLES_H_
