// libFuzzer target: the HTML-aware mode's scanner and converter on
// arbitrary markup, fed whole and in pieces.
//
// Input: a byte that sets the size of the pieces, then the page (which,
// when it begins with 0xFF, is the rest of it repeated to a megabyte).
//
// Properties, besides finishing without a sanitizer report:
//   - the scanner hands over every byte once, in order;
//   - it splits a page fed in pieces as it splits the page fed whole;
//   - the converter writes the same page, in either font mode, whatever
//     the pieces.
#include <cstdint>
#include <string>
#include <string_view>

#include "config/config.h"
#include "fuzz_input.h"
#include "iscii/run_converter.h"
#include "render/html_renderer.h"
#include "render/html_scanner.h"

namespace sulvaro::fuzz {
namespace {

// Records the pieces: their kinds and bytes, and the bytes in order.
class Recorder : public HtmlReceiver {
 public:
  void text(std::string_view bytes, bool lt_follows, ByteBuffer&) override {
    add('T', bytes);
    lt_promised_ = lt_follows;
  }
  void other(std::string_view bytes, ByteBuffer&) override { add('O', bytes); }
  bool tag(const HtmlTag& tag, ByteBuffer&) override {
    // (A tag too long to hold went out as other bytes: no raw bytes.)
    require(tag.raw.empty() || tag.raw[0] == '<', "a tag starts with '<'");
    lt_promised_ = false;
    log += "G" + std::string(tag.end ? "/" : "") + std::string(tag.name) + "|";
    for (const HtmlTag::Attribute& a : tag.attributes)
      log += std::string(a.name) + "=" + std::string(a.value) + "|";
    bytes += tag.raw;
    last_ = 'G';
    return true;
  }
  std::string log, bytes;

 private:
  // Pieces of one kind in a row are one piece: where the input is cut
  // must not show.
  void add(char kind, std::string_view piece) {
    require(!piece.empty(), "no empty piece");
    require(!lt_promised_ || piece[0] == '<', "a '<' follows when promised");
    lt_promised_ = false;
    if (last_ != kind) log += std::string(1, kind) + "|";
    log.insert(log.size() - 1, piece);
    bytes += piece;
    last_ = kind;
  }
  char last_ = 0;
  bool lt_promised_ = false;
};

std::string scan(std::string_view page, size_t piece) {
  Recorder recorder;
  HtmlScanner scanner(recorder);
  ByteBuffer out;
  for (size_t pos = 0; pos < page.size(); pos += piece)
    scanner.feed(page.substr(pos, piece), out);
  scanner.finish(out);
  require(recorder.bytes == page, "every byte goes out once, in order");
  return recorder.log;
}

std::string convert(const Config& config, std::string_view page, size_t piece) {
  HtmlRenderer renderer(config);
  ByteBuffer out;
  for (size_t pos = 0; pos < page.size(); pos += piece)
    require(renderer.feed(page.substr(pos, piece), out),
            "the HTML-aware mode renders all");
  renderer.finish(out);
  return out.str();
}

const Config& config(bool same_font) {
  static const Config same =
      parse_config("F\nF\nt\n\n, .\n", "\xb3:k\n\xb3\xda:kA\n\xc2:t\n");
  static const Config two =
      parse_config("F\nR\nt\n\n, .\n", "\xb3:k\n\xb3\xda:kA\n\xc2:t\n");
  return same_font ? same : two;
}

}  // namespace
}  // namespace sulvaro::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sulvaro::fuzz;
  FuzzInput input(data, size);
  size_t piece = 1 + input.byte() % 17;
  std::string_view page = input.rest();
  // A page beginning with 0xFF is the rest repeated to a megabyte: long
  // tags, comments, runs and deep nesting that mutation reaches slowly;
  // fed in pieces of kilobytes.
  std::string repeated;
  if (page = repeated_if_marked(page, 1000 * 1000, repeated); !repeated.empty())
    piece *= 997;
  require(scan(page, piece) == scan(page, page.size() + 1),
          "the scan does not depend on the pieces");
  for (bool same_font : {true, false}) {
    require(convert(config(same_font), page, piece) ==
                convert(config(same_font), page, page.size() + 1),
            "the conversion does not depend on the pieces");
  }
  return 0;
}
