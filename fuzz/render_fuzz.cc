// libFuzzer target: a glyph map table and a page, both from the input.
//
// Input: a mode byte, then table text up to the first 0x00 byte, then the
// page.  The table lines go through the loader's splitting; the page goes
// through the line loop's 999-byte pieces and the renderer.  Indexed
// lookups must agree with the plain binary search.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/font_spec.h"
#include "config/map_table.h"
#include "render/line_splitter.h"

namespace sulvaro {
namespace {

void check_index(const MapTable& indexed, const MapTable& plain,
                 std::string_view key) {
  const MapEntry* a = map_lookup(indexed, key);
  const MapEntry* b = map_lookup(plain, key);
  if ((a == nullptr) != (b == nullptr) ||
      (a != nullptr && a - indexed.entries().data() !=
                           b - plain.entries().data()))
    std::abort();
}

}  // namespace
}  // namespace sulvaro

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sulvaro;
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const unsigned char mode = input[0];
  input.remove_prefix(1);
  size_t split = input.find('\0');
  std::string_view table_text = input.substr(0, split);
  std::string_view page =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  Config config;
  config.indian_fnt_nm = "I";
  config.roman_fnt_nm = mode & 1 ? "I" : "R";
  get_punc_lst(config.punc_lst, mode & 2 ? "=<,. " : "=,");
  const std::string_view dlmt = mode & 4 ? std::string_view(" \t") : ":";
  MapTable plain;
  for (size_t pos = 0; pos <= table_text.size();) {
    size_t end = table_text.find('\n', pos);
    if (end == std::string_view::npos) end = table_text.size();
    std::string_view key, glyphs;
    if (split_map_line(table_text.substr(pos, end - pos), dlmt, key, glyphs))
      plain.add(key, glyphs);
    pos = end + 1;
  }
  config.table = plain;
  config.table.build_index();
  for (const MapEntry& entry : plain.entries())
    check_index(config.table, plain, entry.key);
  for (size_t i = 0; i + 2 <= page.size() && i < 64; ++i)
    check_index(config.table, plain, page.substr(i, 2));

  MarkupFlags flags;
  std::string output, buffer;
  while (!page.empty()) {
    size_t length = page.find('\n');
    length = length == std::string_view::npos ? page.size() : length + 1;
    if (length > 999) length = 999;
    string2glyphs(config, page.substr(0, length), output, flags, buffer);
    page.remove_prefix(length);
  }
  return 0;
}
