// Glyph map tables built in tests.
#ifndef SULVARO_TESTS_FIXTURE_TABLE_H_
#define SULVARO_TESTS_FIXTURE_TABLE_H_

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "iscii/glyph_table.h"

namespace sulvaro::testing {

// A table of the given records, sorted as a table file must be.
inline GlyphTable make_table(
    std::initializer_list<std::pair<std::string, std::string>> records) {
  std::vector<std::pair<std::string, std::string>> sorted(records);
  std::sort(sorted.begin(), sorted.end());
  GlyphTable table;
  for (const auto& [key, glyphs] : sorted) table.add(key, glyphs);
  table.build_index();
  return table;
}

}  // namespace sulvaro::testing

#endif  // SULVARO_TESTS_FIXTURE_TABLE_H_
