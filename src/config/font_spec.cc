/*
 * Reads the five font specification lines in order, and parses the delimiter and punctuation lines
 * from their text.
 */
#include "config/font_spec.h"

#include "config/config_line.h"

namespace sulvaro {

FontSpec read_font_spec(TextReader& reader, size_t* too_long_line) {
  FontSpec spec;
  if (too_long_line != nullptr) *too_long_line = 0;
  size_t number = 0;
  // The fields are filled in file order; after a too-long line the remaining fields stay empty.
  for (std::string* line : {&spec.indian_face, &spec.roman_face, &spec.table_path,
                            &spec.delimiter_line, &spec.punctuation_line}) {
    ++number;
    if (read_config_line(reader, *line) == ConfigLine::kTooLong) {
      // A kTooLong line holds only its start, so it is cleared rather than kept.
      line->clear();
      if (too_long_line != nullptr) *too_long_line = number;
      break;
    }
  }
  return spec;
}

std::string parse_delimiters(std::string_view line) {
  size_t open = line.find('"');
  if (open == std::string_view::npos) return ":";
  std::string_view rest = line.substr(open + 1);
  // With no closing quote, find gives npos and substr takes the rest, so x"abc gives abc.
  return std::string(rest.substr(0, rest.find('"')));
}

Punctuation parse_punctuation(std::string_view line) {
  Punctuation punctuation;
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return punctuation;
  for (unsigned char c : line.substr(equals + 1)) {
    if (c == 0xFF) break;  // the byte that ends the list
    if (c != ' ') punctuation.set(c);
  }
  return punctuation;
}

}  // namespace sulvaro
