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
    table.add(key, glyphs);
    ++count;
  }
  table.build_index();
  std::fclose(file);
  if (reader.error() != 0) {
    report_error(filename, reader.error());
    return -1;
  }
  return count;
}

namespace {

constexpr size_t kShortKeySlots = 256 + 256 * 256;

// Where a key of one or two bytes has its slot.
size_t short_key_slot(std::string_view key) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(key[i]); };
  return key.size() == 1 ? byte(0) : 256 + byte(0) * 256 + byte(1);
}

}  // namespace

void MapTable::add(std::string_view key, std::string_view glyphs) {
  entries_.push_back({std::string(key), std::string(glyphs)});
  longest_key_ = std::max(longest_key_, key.size());
  indexed_ = false;
  short_keys_.clear();
  long_keys_.clear();
}

void MapTable::build_index() {
  // A key that no record holds is never found, so the index needs only
  // the search's answer for the keys the records hold.
  short_keys_.assign(kShortKeySlots, 0);
  long_keys_.clear();
  for (const MapEntry& entry : entries_) {
    const MapEntry* found = bsearch(entry.key);
    uint32_t number =
        found == nullptr ? 0 : static_cast<uint32_t>(found - entries_.data()) + 1;
    if (entry.key.size() <= 2) {
      short_keys_[short_key_slot(entry.key)] = number;
    } else {
      long_keys_.emplace(entry.key, number);
    }
  }
  indexed_ = true;
}

const MapEntry* MapTable::bsearch(std::string_view key) const {
  const MapEntry* base = entries_.data();
  for (size_t lim = entries_.size(); lim != 0; lim >>= 1) {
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

const MapEntry* map_lookup(const MapTable& table, std::string_view key) {
  if (!table.indexed_) return table.bsearch(key);
  uint32_t number = 0;
  if (key.size() == 1 || key.size() == 2) {
    number = table.short_keys_[short_key_slot(key)];
  } else if (key.size() > table.longest_key_) {
    return nullptr;
  } else if (auto found = table.long_keys_.find(key);
             found != table.long_keys_.end()) {
    number = found->second;
  }
  return number == 0 ? nullptr : &table.entries_[number - 1];
}

}  // namespace sulvaro
