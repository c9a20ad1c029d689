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

namespace {

// Why a line that does not split was skipped.
TableLines::Outcome why_skipped(std::string_view line, std::string_view delimiters) {
  if (line.find_first_not_of(delimiters) == std::string_view::npos)
    return TableLines::Outcome::kOnlyDelimiters;
  if (line.find_first_of(delimiters) == std::string_view::npos)
    return TableLines::Outcome::kNoDelimiter;
  return TableLines::Outcome::kNoSecondField;
}

}  // namespace

TableStop read_glyph_table(TextReader& reader, std::string_view delimiters,
                           GlyphTable& table, TableLines* lines) {
  std::string line;
  TableStop stop;
  // The end-of-file test comes before each read, so a file ending in LF
  // gives one more, empty, line, which is skipped like any empty line.
  for (size_t number = 1; !reader.eof(); ++number) {
    if (number > kTableFileLimit) {  // more lines than a table file may have bytes
      stop = {TableStop::Why::kFileTooLarge, number};
      break;
    }
    const ConfigLine read = read_config_line(reader, line);
    if (read == ConfigLine::kTooLong) {
      stop = {TableStop::Why::kLineTooLong, number};
      break;
    }
    if (read == ConfigLine::kCutAtNul && lines != nullptr)
      lines->notable.push_back({number, TableLines::Outcome::kNulByte});
    std::string_view key, glyphs;
    if (split_table_line(line, delimiters, key, glyphs)) {
      if (!table.add(key, glyphs)) {
        stop = {TableStop::Why::kTooManyBytes, number};
        break;
      }
      if (lines == nullptr) continue;
      lines->record_lines.push_back(static_cast<uint32_t>(number));
      size_t glyphs_end = glyphs.data() + glyphs.size() - line.data();
      if (line.find_first_not_of(delimiters, glyphs_end) != std::string::npos)
        lines->notable.push_back({number, TableLines::Outcome::kMoreFields});
    } else if (lines != nullptr && !line.empty()) {
      lines->notable.push_back({number, why_skipped(line, delimiters)});
    }
  }
  table.build_index();
  return stop;
}

}  // namespace sulvaro
