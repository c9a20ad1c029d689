#include "iscii/syllable.h"

#include "iscii/category.h"

namespace sulvaro {

void map_syllable(std::string_view syll, const MapTable& table,
                  std::string& out) {
  if (const MapEntry* entry = map_lookup(table, syll)) {
    out += entry->glyphs;
  } else {
    error_default(syll, table, out);
  }
}

void error_default(std::string_view wrd, const MapTable& table,
                   std::string& out) {
  // Tails from the front, so the first one found is the longest known.
  // Tails longer than every key cannot be found and are not looked up.
  const MapEntry* tail = nullptr;
  size_t left_boundary = 0;
  if (wrd.size() > table.longest_key())
    left_boundary = wrd.size() - table.longest_key();
  for (; left_boundary < wrd.size(); ++left_boundary) {
    tail = map_lookup(table, wrd.substr(left_boundary));
    if (tail != nullptr) break;
  }
  if (tail == nullptr) return;

  // The bytes in front of the tail.  A pair may take the tail's first
  // byte when that is a halant; its glyphs then appear twice.
  for (size_t i = 0; i < left_boundary;) {
    if (category(wrd[i + 1]) == kHalaMwa) {
      if (const MapEntry* pair = map_lookup(table, wrd.substr(i, 2))) {
        out += pair->glyphs;
        i += 2;
        continue;
      }
    }
    if (const MapEntry* single = map_lookup(table, wrd.substr(i, 1)))
      out += single->glyphs;
    ++i;
  }
  out += tail->glyphs;
}

}  // namespace sulvaro
