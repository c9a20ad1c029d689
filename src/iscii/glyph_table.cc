#include "iscii/glyph_table.h"

#include <algorithm>

#include "io/byte_scan.h"
#include "iscii/key_hash.h"

namespace sulvaro {
namespace {

constexpr size_t kShortKeySlots = 256 + 256 * 256;

// Where a key of one or two bytes has its slot.
size_t short_key_slot(std::string_view key) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(key[i]); };
  return key.size() == 1 ? byte(0) : 256 + byte(0) * 256 + byte(1);
}

bool is_short(std::string_view key) { return key.size() == 1 || key.size() == 2; }

}  // namespace

bool GlyphTable::add(std::string_view key, std::string_view glyphs) {
  if (kMaxBytes - bytes_.size() < key.size() + glyphs.size()) return false;
  bytes_.append(key);
  glyph_starts_.push_back(bytes_.size());
  bytes_.append(glyphs);
  glyph_ends_.push_back(bytes_.size());
  longest_key_ = std::max(longest_key_, key.size());
  glyphs_hold_ascii_ = glyphs_hold_ascii_ ||
                       scan::find_low(glyphs.data(), glyphs.data() + glyphs.size()) !=
                           glyphs.data() + glyphs.size();
  indexed_ = false;
  return true;
}

void GlyphTable::index_key(std::string_view key, uint32_t answer) {
  if (is_short(key)) {
    short_keys_[short_key_slot(key)] = answer;
    return;
  }
  const size_t mask = long_keys_.size() - 1;
  for (size_t slot = hash_bytes(key) & mask;; slot = (slot + 1) & mask) {
    if (long_keys_[slot] == 0) {
      long_keys_[slot] = answer;
      return;
    }
    if (this->key(long_keys_[slot] - 1) == key) return;  // a duplicate
  }
}

void GlyphTable::build_index() {
  const size_t records = size();
  short_keys_.assign(kShortKeySlots, 0);
  size_t capacity = 16;
  while (capacity < 2 * records) capacity *= 2;
  long_keys_.assign(capacity, 0);
  indexed_ = true;
  unfound_records_ = 0;

  // In a sorted table the search finds each key that occurs once at its
  // own record; only duplicates, and every key of an unsorted table, need
  // the search itself.  A key the records hold but the search misses is
  // never found, so it stays out of the index.
  bool sorted = true;
  for (size_t i = 1; i < records && sorted; ++i) sorted = key(i - 1) <= key(i);
  for (size_t i = 0; i < records; ++i) {
    std::string_view k = key(i);
    bool unique =
        sorted && (i == 0 || key(i - 1) != k) && (i + 1 == records || key(i + 1) != k);
    if (!unique && find(k) != kNotFound) continue;  // indexed already
    size_t answer = unique ? i : search(k);
    if (answer == kNotFound) {
      ++unfound_records_;
    } else {
      index_key(k, static_cast<uint32_t>(answer + 1));
    }
  }
}

size_t GlyphTable::search(std::string_view wanted) const {
  size_t base = 0;
  for (size_t lim = size(); lim != 0; lim >>= 1) {
    size_t probe = base + (lim >> 1);
    // string_view compares bytes as unsigned, as strcmp does.
    int order = wanted.compare(key(probe));
    if (order == 0) return probe;
    if (order > 0) {
      base = probe + 1;
      --lim;
    }
  }
  return kNotFound;
}

size_t GlyphTable::find(std::string_view wanted) const {
#ifdef SULVARO_PLAIN_LOOKUP
  return search(wanted);  // the probes alone, to check the index against
#endif
  if (!indexed_) return search(wanted);
  // An empty slot holds 0, which gives kNotFound.
  if (is_short(wanted)) return size_t{short_keys_[short_key_slot(wanted)]} - 1;
  if (wanted.size() > longest_key_) return kNotFound;
  const size_t mask = long_keys_.size() - 1;
  for (size_t slot = hash_bytes(wanted) & mask; long_keys_[slot] != 0;
       slot = (slot + 1) & mask) {
    if (key(long_keys_[slot] - 1) == wanted) return long_keys_[slot] - 1;
  }
  return kNotFound;
}

}  // namespace sulvaro
