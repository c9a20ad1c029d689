// libFuzzer target: a font specification file, a glyph map table and a
// page, all from the input, loaded by the real loaders from memory (so the
// DOS text rules apply to all three) and converted by the page converter.
//
// Input: the font specification file, a 0x00 byte, the table file, a 0x00
// byte, the page.  Besides not crashing, indexed lookups must agree with
// the plain binary search.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/config.h"
#include "render/page_converter.h"

namespace {

// The part of `input` up to the next 0x00 byte, which is consumed.
std::string_view take_part(std::string_view& input) {
  size_t end = input.find('\0');
  std::string_view part = input.substr(0, end);
  input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  return part;
}

void check_lookup(const sulvaro::GlyphTable& table, std::string_view key) {
  if (table.find(key) != table.search(key)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sulvaro;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view fontspec = take_part(input);
  std::string_view table = take_part(input);
  const Config config = parse_config(fontspec, table);

  for (size_t i = 0; i < config.table.size(); ++i)
    check_lookup(config.table, config.table.key(i));
  for (size_t i = 0; i + 3 <= input.size() && i < 64; ++i) {
    check_lookup(config.table, input.substr(i, 2));
    check_lookup(config.table, input.substr(i, 3));
  }

  PageConverter converter(config);
  TextReader in(input);
  std::string output;
  OutputSink out(output);
  converter.convert(in, out);
  return 0;
}
