// libFuzzer target: the page converter, with a font specification file,
// a glyph map table and a page all taken from the input and read by the
// real loaders and the real reader from memory (so the DOS text rules and
// the end of a page are fuzzed too).
//
// Input: a byte of options (1: --html, 2: --charset utf-8, 4: --text,
// which follows the page's scripts and takes neither, 8: following the
// page's scripts with several tables), the font
// specification file, 0x00, the table file, 0x00, the page (which, when it
// begins with 0xFF, is the rest of it repeated to 4 MB: long lines, tags,
// runs and comments).
//
// Properties, besides finishing without a sanitizer report:
//   - the indexed lookup finds what the plain binary search finds;
//   - the run cache gives what converting syllable by syllable gives;
//   - every output byte that is not printable ASCII (the program's own
//     markup is) comes from the page, a glyph string or a face name;
//   - where the HTML-aware rules have nothing to add (two-font mode, a
//     page without '<' and without the ATR or EXT bytes it drops, a face
//     name it need not escape, lines the line mode renders whole), both
//     modes write the same page.
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/config.h"
#include "fuzz_input.h"
#include "io/html_escape.h"
#include "iscii/iscii.h"
#include "iscii/run_converter.h"
#include "render/line_renderer.h"
#include "render/page_converter.h"

namespace sulvaro::fuzz {
namespace {

// The options the fuzz input's option byte picks: --html, --charset and
// --text (which excludes the other two).
ConvertOptions options_of(uint8_t bits) {
  ConvertOptions options;
  options.text = (bits & 4) != 0;
  options.html = !options.text && (bits & 1) != 0;
  if (!options.text && (bits & 2) != 0) options.charset = "utf-8";
  return options;
}

// Converts `page` with `config`; with `scripts`, following the page's
// scripts, `config` the table of Devanagari and of Bengali and the page's
// table for the rest (as --fontspec does with several files).
std::string convert(const Config& config, const ConvertOptions& options,
                    std::string_view page, ConvertStatus& status, bool scripts = false) {
  ScriptConfigs configs;
  configs.by_script[0] = configs.by_script[1] = configs.page_table = &config;
  PageConverter converter =
      scripts ? PageConverter(configs, options) : PageConverter(config, options);
  TextReader in(page);
  std::string output;
  OutputSink out(output);
  status = converter.convert(in, out);
  out.flush();
  return output;
}

void check_lookups(const GlyphTable& table, std::string_view page) {
  for (size_t i = 0; i < table.size(); ++i)
    require(table.find(table.key(i)) == table.search(table.key(i)),
            "a key is found as the search finds it");
  for (size_t i = 0; i < page.size() && i < 64; ++i)
    for (size_t length = 1; length <= 4 && i + length <= page.size(); ++length)
      require(table.find(page.substr(i, length)) == table.search(page.substr(i, length)),
              "a lookup finds what the search finds");
}

void check_run_cache(const GlyphTable& table, std::string_view page) {
  RunConverter runs(table);
  size_t checked = 0;
  for (size_t pos = 0; pos < page.size() && checked < 64;) {
    if (!iscii::is_iscii(static_cast<unsigned char>(page[pos]))) {
      ++pos;
      continue;
    }
    const FoundRun run =
        RunConverter::find_run(page.data() + pos, page.data() + page.size());
    ByteBuffer plain;
    append_run_glyphs(run.bytes, table, plain);
    for (int pass = 0; pass < 2; ++pass) {  // the second from the cache
      ByteBuffer cached;
      runs.append(run, cached);
      require(cached.view() == plain.view(), "the run cache gives the syllables' glyphs");
    }
    pos += run.bytes.size();
    ++checked;
  }
}

void check_provenance(std::string_view output, const Config& config,
                      std::string_view page) {
  std::bitset<256> allowed;
  auto allow = [&](std::string_view bytes) {
    for (char c : bytes) allowed.set(static_cast<unsigned char>(c));
  };
  for (int c = 0x20; c < 0x7f; ++c) allowed.set(c);
  allowed.set('\n');
  allow(page);
  allow(config.indian_face);
  for (size_t i = 0; i < config.table.size(); ++i) allow(config.table.glyphs(i));
  for (char c : output)
    require(allowed.test(static_cast<unsigned char>(c)),
            "output bytes come from the input");
}

// Whether the line mode renders each line of `page` whole.  It renders a
// longer line in pieces, and a syllable across a cut as two, which a
// table may map otherwise than the whole syllable that the HTML-aware
// mode converts.
bool lines_fit_in_pieces(std::string_view page) {
  for (size_t start = 0; start < page.size();) {
    const size_t lf = std::min(page.find('\n', start), page.size());
    if (lf - start > LineRenderer::kPieceLimit) return false;
    start = lf + 1;
  }
  return true;
}

}  // namespace
}  // namespace sulvaro::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sulvaro;
  using namespace sulvaro::fuzz;
  FuzzInput input(data, size);
  const uint8_t options = input.byte();
  const std::string_view fontspec = input.part();
  const std::string_view table = input.part();
  std::string repeated;
  const std::string_view page =
      repeated_if_marked(input.rest(), 4 * 1000 * 1000, repeated);
  const Config config = parse_config(fontspec, table);

  check_lookups(config.table, page);
  check_run_cache(config.table, page);

  ConvertStatus status;
  const ConvertOptions chosen = options_of(options);
  const std::string output = convert(config, chosen, page, status, (options & 8) != 0);
  check_provenance(output, config, page);

  // (The HTML-aware mode keeps CR bytes, which the line mode drops.)
  if (!config.same_font() && (options & 14) == 0 &&
      page.find_first_of(std::string_view("<\r\xef\xf0", 4)) == std::string_view::npos &&
      escape_html(config.indian_face) == config.indian_face &&
      lines_fit_in_pieces(page)) {
    ConvertStatus other_status;
    ConvertOptions other_mode;
    other_mode.html = !chosen.html;
    const std::string other = convert(config, other_mode, page, other_status);
    if (status == ConvertStatus::kOk && other_status == ConvertStatus::kOk)
      require(output == other, "both modes agree on a page without markup");
  }
  return 0;
}
