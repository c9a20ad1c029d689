// The glyph map table: ISCII byte strings and the glyph strings a display
// font draws for them, as loaded from the user's table file.
#ifndef SULVARO_CONFIG_MAP_TABLE_H_
#define SULVARO_CONFIG_MAP_TABLE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sulvaro {

struct MapEntry {
  std::string key;
  std::string glyphs;
};

// The records in the order they were added (the file's order), and an
// index that answers lookups in constant time.
class MapTable {
 public:
  // Appends a record.
  void add(std::string_view key, std::string_view glyphs);

  // Builds the lookup index from the records added so far.  Lookups give
  // the same answers without it, only slower.
  void build_index();

  const std::vector<MapEntry>& entries() const { return entries_; }

  // No key longer than this can be found.
  size_t longest_key() const { return longest_key_; }

 private:
  friend const MapEntry* map_lookup(const MapTable& table,
                                    std::string_view key);

  const MapEntry* bsearch(std::string_view key) const;

  std::vector<MapEntry> entries_;
  size_t longest_key_ = 0;
  bool indexed_ = false;
  // Hashes std::string and std::string_view alike, so that lookups need
  // not copy the key.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const {
      return std::hash<std::string_view>{}(key);
    }
  };

  // For each key the records hold, 1 + the number of the record the search
  // finds for it, or 0: keys of one or two bytes by slot, longer ones
  // hashed.  Numbers, not pointers, so that a copied table stays right.
  std::vector<uint32_t> short_keys_;
  std::unordered_map<std::string, uint32_t, KeyHash, std::equal_to<>>
      long_keys_;
};

// Splits a table line into its first two tokens the way strtok does over
// the delimiter set `dlmt`.  False when the line has no second token.
bool split_map_line(std::string_view line, std::string_view dlmt,
                    std::string_view& key, std::string_view& glyphs);

// Loads the table file `filename`, splitting its lines on `dlmt`, and
// returns the number of records, or -1 after reporting in perror form a
// file that cannot be opened or read.  Empty lines and lines without two
// tokens are skipped.  Records keep the file's order: the file must be
// sorted for every key to be found.
int load_map_table(const std::string& filename, std::string_view dlmt,
                   MapTable& table);

// The record for `key`: the one a binary search finds with exactly the
// probes of the C library's bsearch under strcmp order, so that an
// unsorted table or duplicate keys give the answers they always gave.
// nullptr when the key is not found.
const MapEntry* map_lookup(const MapTable& table, std::string_view key);

}  // namespace sulvaro

#endif  // SULVARO_CONFIG_MAP_TABLE_H_
