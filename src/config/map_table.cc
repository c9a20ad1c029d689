#include "config/map_table.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "config/output.h"
#include "config/text_reader.h"

namespace sulvaro {

bool split_map_line(std::string_view line, std::string_view dlmt,
                    std::string_view& key, std::string_view& glyphs) {
  // strtok: skip delimiters, take bytes up to the next delimiter.  The
  // delimiter ending the first token is consumed before the second search.
  auto next_token = [&](size_t& pos, std::string_view& token) {
    pos = line.find_first_not_of(dlmt, pos);
    if (pos == std::string_view::npos) return false;
    size_t end = line.find_first_of(dlmt, pos);
    if (end == std::string_view::npos) end = line.size();
    token = line.substr(pos, end - pos);
    pos = end;
    return true;
  };
  size_t pos = 0;
  return next_token(pos, key) && next_token(pos, glyphs);
}

int load_map_table(const std::string& filename, std::string_view dlmt,
                   MapTable& table) {
  std::FILE* file = std::fopen(filename.c_str(), "rb");
  if (file == nullptr) {
    report_error(filename, errno);
    return -1;
  }
  TextReader reader(file);
  std::string line;
  int count = 0;
  while (!reader.eof()) {
    fgetline(line, reader);
    std::string_view key, glyphs;
    if (line.empty() || !split_map_line(line, dlmt, key, glyphs)) continue;
    table.entries.push_back({std::string(key), std::string(glyphs)});
    table.longest_key = std::max(table.longest_key, key.size());
    ++count;
  }
  std::fclose(file);
  if (reader.error() != 0) {
    report_error(filename, reader.error());
    return -1;
  }
  return count;
}

const MapEntry* map_lookup(const MapTable& table, std::string_view key) {
  const MapEntry* base = table.entries.data();
  for (size_t lim = table.entries.size(); lim != 0; lim >>= 1) {
    const MapEntry* probe = base + (lim >> 1);
    // string_view compares bytes as unsigned, as strcmp does.
    int order = key.compare(probe->key);
    if (order == 0) return probe;
    if (order > 0) {
      base = probe + 1;
      --lim;
    }
  }
  return nullptr;
}

}  // namespace sulvaro
