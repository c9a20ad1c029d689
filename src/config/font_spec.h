// The configuration: the five-line font specification file and the glyph
// map table it names.
#ifndef SULVARO_CONFIG_FONT_SPEC_H_
#define SULVARO_CONFIG_FONT_SPEC_H_

#include <bitset>
#include <string>
#include <string_view>

#include "config/map_table.h"

namespace sulvaro {

// The punctuation bytes that may stand between ISCII words without ending
// a FONT element.
using PuncList = std::bitset<256>;

struct Config {
  std::string indian_fnt_nm;  // written into FONT elements and form fields
  std::string roman_fnt_nm;   // only compared with indian_fnt_nm
  PuncList punc_lst;
  MapTable table;

  // One font serves both scripts: FONT elements go around head and body.
  bool same_font() const { return indian_fnt_nm == roman_fnt_nm; }
};

// The field delimiter set from the delimiter line: the bytes after the
// first double quote up to the next one (or the end of the line), or ":"
// when the line has no double quote.
std::string get_dlmt(std::string_view line);

// The punctuation list from the punctuation line: every byte after the
// first equals sign except blanks, up to a 0xFF byte; empty when the line
// has no equals sign.
void get_punc_lst(PuncList& punc_lst, std::string_view line);

// Reads the font specification file `filename` (Indian face, Roman face,
// table path, delimiter line, punctuation line; missing lines read as
// empty) and loads the table it names into `config`.  Returns the number
// of table records, or -1 after reporting in perror form a file that
// cannot be opened or read.
int get_fnt_spec(const std::string& filename, Config& config);

}  // namespace sulvaro

#endif  // SULVARO_CONFIG_FONT_SPEC_H_
