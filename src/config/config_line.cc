#include "config/config_line.h"

#include <cstring>

namespace sulvaro {

void read_config_line(TextReader& reader, std::string& line) {
  line.clear();
  for (int c = reader.get(); c != TextReader::kEnd && c != '\n'; c = reader.get()) {
    line.push_back(static_cast<char>(c));
  }
  line.resize(std::strlen(line.c_str()));
}

}  // namespace sulvaro
