// Glyph map tables built in tests.
#ifndef SULVARO_TESTS_FIXTURE_TABLE_H_
#define SULVARO_TESTS_FIXTURE_TABLE_H_

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "config/map_table.h"

namespace sulvaro::testing {

// A table of the given records, sorted as a table file must be.
inline MapTable make_table(
    std::initializer_list<std::pair<std::string, std::string>> records) {
  MapTable table;
  for (const auto& [key, glyphs] : records) {
    table.entries.push_back({key, glyphs});
    table.longest_key = std::max(table.longest_key, key.size());
  }
  std::sort(table.entries.begin(), table.entries.end(),
            [](const MapEntry& a, const MapEntry& b) { return a.key < b.key; });
  return table;
}

}  // namespace sulvaro::testing

#endif  // SULVARO_TESTS_FIXTURE_TABLE_H_
