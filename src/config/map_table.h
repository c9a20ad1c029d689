// The glyph map table: ISCII byte strings and the glyph strings a display
// font draws for them, as loaded from the user's table file.
#ifndef SULVARO_CONFIG_MAP_TABLE_H_
#define SULVARO_CONFIG_MAP_TABLE_H_

#include <string>
#include <string_view>
#include <vector>

namespace sulvaro {

struct MapEntry {
  std::string key;
  std::string glyphs;
};

struct MapTable {
  std::vector<MapEntry> entries;  // in the order of the file's lines
  size_t longest_key = 0;         // no longer key can be found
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

// Binary search for `key`, with exactly the probes of the C library's
// bsearch under strcmp order, so that an unsorted table or duplicate keys
// give the answers they always gave.  nullptr when the key is not found.
const MapEntry* map_lookup(const MapTable& table, std::string_view key);

}  // namespace sulvaro

#endif  // SULVARO_CONFIG_MAP_TABLE_H_
