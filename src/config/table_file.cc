#include "config/table_file.h"

#include <string>

#include "config/config_line.h"

namespace sulvaro {

bool split_table_line(std::string_view line, std::string_view delimiters,
                      std::string_view& key, std::string_view& glyphs) {
  // strtok: skip delimiters, take bytes up to the next delimiter.  The
  // delimiter ending the first field is consumed before the second search.
  auto next_field = [&](size_t& pos, std::string_view& field) {
    pos = line.find_first_not_of(delimiters, pos);
    if (pos == std::string_view::npos) return false;
    size_t end = line.find_first_of(delimiters, pos);
    if (end == std::string_view::npos) end = line.size();
    field = line.substr(pos, end - pos);
    pos = end;
    return true;
  };
  size_t pos = 0;
  return next_field(pos, key) && next_field(pos, glyphs);
}

void read_glyph_table(TextReader& reader, std::string_view delimiters,
                      GlyphTable& table) {
  std::string line;
  // The end-of-file test comes before each read, so a file ending in LF
  // gives one more, empty, line, which is skipped like any empty line.
  while (!reader.eof()) {
    read_config_line(reader, line);
    std::string_view key, glyphs;
    if (split_table_line(line, delimiters, key, glyphs)) table.add(key, glyphs);
  }
  table.build_index();
}

}  // namespace sulvaro
