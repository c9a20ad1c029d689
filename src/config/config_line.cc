/*
 * Reads one configuration line without its LF, flags lines over the limit and cuts the text at a
 * NUL.
 */
#include "config/config_line.h"

#include <cstring>

namespace sulvaro {

ConfigLine read_config_line(TextReader& reader, std::string& line) {
  line.clear();
  // Allowing one byte beyond the limit tells a line exactly at the limit apart from a longer one.
  reader.read_line(line, kConfigLineLimit + 1);
  if (!line.empty() && line.back() == '\n') {
    line.pop_back();
  } else if (line.size() > kConfigLineLimit) {
    return ConfigLine::kTooLong;
  }
  const size_t text_end = std::strlen(line.c_str());
  if (text_end == line.size()) return ConfigLine::kWhole;
  line.resize(text_end);
  return ConfigLine::kCutAtNul;
}

}  // namespace sulvaro
