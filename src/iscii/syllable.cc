#include "iscii/syllable.h"

#include <cassert>

#include "iscii/byte_class.h"

namespace sulvaro {

void append_syllable_glyphs(std::string_view syllable, const GlyphTable& table,
                            ByteBuffer& out) {
  assert(!syllable.empty());
  size_t record = table.find(syllable);
  if (record != GlyphTable::kNotFound) {
    out += table.glyphs(record);
  } else {
    append_glyphs_from_known_tail(syllable, table, out);
  }
}

void append_glyphs_from_known_tail(std::string_view syllable, const GlyphTable& table,
                                   ByteBuffer& out) {
  // Tails from the front, so the first one found is the longest known.
  // Tails longer than every key cannot be found and are not looked up.
  size_t tail = GlyphTable::kNotFound;
  size_t tail_start = 0;
  if (syllable.size() > table.longest_key())
    tail_start = syllable.size() - table.longest_key();
  for (; tail_start < syllable.size(); ++tail_start) {
    tail = table.find(syllable.substr(tail_start));
    if (tail != GlyphTable::kNotFound) break;
  }
  if (tail == GlyphTable::kNotFound) return;

  // The bytes in front of the tail.  A pair may take the tail's first
  // byte when that is a halant; its glyphs then appear twice.  (The tail
  // is not empty, so the byte after one in front of it exists.)
  for (size_t i = 0; i < tail_start;) {
    if (byte_class(syllable[i + 1]) == ByteClass::kHalant) {
      size_t pair = table.find(syllable.substr(i, 2));
      if (pair != GlyphTable::kNotFound) {
        out += table.glyphs(pair);
        i += 2;
        continue;
      }
    }
    size_t single = table.find(syllable.substr(i, 1));
    if (single != GlyphTable::kNotFound) out += table.glyphs(single);
    ++i;
  }
  out += table.glyphs(tail);
}

}  // namespace sulvaro
