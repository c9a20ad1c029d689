// The glyph map table: ISCII byte strings (whole syllables, single bytes,
// byte + halant pairs) and the glyph strings a display font draws for
// them.  Every conversion is a lookup here.
//
// Records keep the order they were added in, which is the table file's
// order, and a lookup answers as a binary search over that order does,
// with exactly the probes of the C library's bsearch under strcmp order.
// A table whose keys are sorted (unsigned bytes, `LC_ALL=C sort`) finds
// every key; an unsorted one, or one with duplicate keys, gives the
// answers such a search gives.  The index built by build_index() answers
// the same in constant time.
//
//   GlyphTable table;
//   table.add("\xb3", "k");       // KA
//   table.add("\xb3\xe8", "k-");  // KA + halant
//   table.build_index();
//   table.glyphs(table.find("\xb3\xe8")) == "k-"
//   table.find("\xc2") == GlyphTable::kNotFound
#ifndef SULVARO_ISCII_GLYPH_TABLE_H_
#define SULVARO_ISCII_GLYPH_TABLE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sulvaro {

class GlyphTable {
 public:
  static constexpr size_t kNotFound = static_cast<size_t>(-1);

  // The most bytes of keys and glyph strings a table holds.
  static constexpr uint64_t kMaxBytes = UINT32_MAX;

  // Appends a record; false, adding nothing, when the table would hold
  // more than kMaxBytes.  Lookups use the binary search until
  // build_index() is called again.
  bool add(std::string_view key, std::string_view glyphs);

  // Makes room for `bytes` bytes of keys and glyph strings.
  void reserve(size_t bytes) { bytes_.reserve(std::min<uint64_t>(bytes, kMaxBytes)); }

  // Builds the lookup index from the records added so far.
  void build_index();

  // The number of records.
  size_t size() const { return glyph_starts_.size(); }

  // Whether a glyph string holds a byte below 0x80: a glyph code that
  // markup may read as its own ('<', '&', quotes, blanks, letters), as an
  // 8-bit font's are.  A Unicode table's glyphs are letters beyond ASCII.
  bool glyphs_hold_ascii() const { return glyphs_hold_ascii_; }

  // Record `record`'s key and glyph string.
  std::string_view key(size_t record) const {
    return span(record_start(record), glyph_starts_[record]);
  }
  std::string_view glyphs(size_t record) const {
    return span(glyph_starts_[record], record_start(record + 1));
  }

  // The number of the record a lookup of `key` finds, or kNotFound.
  size_t find(std::string_view key) const;

  // The record the binary search's probes find: what find() answers,
  // without the index.
  size_t search(std::string_view key) const;

  // The length of the longest key; no longer key can be found.
  size_t longest_key() const { return longest_key_; }

  // The number of records whose key no lookup finds (the table is out of
  // order); known once the index is built.
  size_t unfound_records() const { return unfound_records_; }

 private:
  uint32_t record_start(size_t record) const {
    return record == 0 ? 0 : glyph_ends_[record - 1];
  }
  std::string_view span(uint32_t begin, uint32_t end) const {
    return std::string_view(bytes_).substr(begin, end - begin);
  }
  void index_key(std::string_view key, uint32_t answer);

  // Every record's key and glyph string, one after the other; offsets of
  // 32 bits keep a table of a million records in half the memory.
  std::string bytes_;
  bool glyphs_hold_ascii_ = false;
  std::vector<uint32_t> glyph_starts_;  // where each record's glyphs begin
  std::vector<uint32_t> glyph_ends_;    // and end (the next record begins)
  size_t longest_key_ = 0;

  // The index, valid while indexed_: for each key the records hold, 1 +
  // the number of the record the search finds for it, or 0.  Keys of one
  // or two bytes have a slot each; others go in an open-addressing hash
  // table.  Numbers, not pointers, so that a copied table stays right.
  bool indexed_ = false;
  size_t unfound_records_ = 0;
  std::vector<uint32_t> short_keys_;
  std::vector<uint32_t> long_keys_;  // a power of two in size
};

}  // namespace sulvaro

#endif  // SULVARO_ISCII_GLYPH_TABLE_H_
