// libFuzzer target: the library's interface (include/sulvaro/sulvaro.h),
// as the Python module uses it: the ISCII decoder in every script, and
// the Unicode converter in every mode, each fed in pieces.
//
// Input: a byte that picks the script and the mode, a byte that sets the
// size of the pieces, then the text.  A structure-aware part makes inputs
// that plain mutation reaches slowly: when the third byte is 0xFF, the
// text after it is repeated to at least 1 MB (long runs, long tags, long
// lines and deep nesting from a short input).
//
// Properties, besides finishing without a sanitizer report:
//   - decoding in pieces gives the text decoding whole gives, and as many
//     errors (as Python's incremental decoder relies on);
//   - every error lies inside the bytes given, or names a byte left from
//     an earlier call, and the text is UTF-8;
//   - a page fed to a converter in pieces converts as the whole page.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "iscii/utf8.h"
#include "sulvaro/sulvaro.h"

namespace sulvaro::fuzz {
namespace {

const char* const kScripts[] = {"x-iscii-de", "x-iscii-be", "x-iscii-pa",
                                "x-iscii-gu", "x-iscii-or", "x-iscii-ta",
                                "x-iscii-te", "x-iscii-ka", "x-iscii-ma"};

// Decodes `text` in pieces of `piece` bytes (0: whole), with U+FFFD for
// each error, counted in `errors`.
std::string decode(const char* script, std::string_view text, size_t piece,
                   size_t& errors) {
  Decoder decoder(script);
  require(decoder.ok(), "every charset name is known");
  std::string out;
  DecodeError error;
  size_t pos = 0;
  do {
    const size_t n = piece == 0 ? text.size() : std::min(piece, text.size() - pos);
    std::string_view rest = text.substr(pos, n);
    pos += n;
    while (!decoder.decode(rest, pos == text.size(), out, error)) {
      const bool earlier = error.start == error.end;
      require(earlier ? error.bytes.size() == 1 && error.start == 0
                      : error.start < error.end && error.end <= rest.size(),
              "an error lies in the bytes given, or is an earlier byte");
      require(!error.reason.empty(), "an error says why");
      ++errors;
      out += "\uFFFD";
      rest.remove_prefix(earlier ? rest.size() : error.end);
    }
  } while (pos < text.size());
  return out;
}

void check_decoder(const char* script, std::string_view text, size_t piece) {
  size_t whole_errors = 0, piece_errors = 0;
  const std::string whole = decode(script, text, 0, whole_errors);
  require(is_utf8(whole), "the decoded text is UTF-8");
  const std::string pieces = decode(script, text, piece, piece_errors);
  require(pieces == whole, "decoding in pieces gives the whole text");
  require(piece_errors == whole_errors, "the same errors in pieces");
}

void check_converter(uint8_t mode, std::string_view page, size_t piece) {
  Options options;
  options.html = (mode & 1) != 0;
  options.text = !options.html && (mode & 2) != 0;
  Converter converter = Converter::unicode(options);
  require(converter.ok(), "the built-in tables load");
  const std::string whole = converter.convert(page);
  require(fed_in_pieces(converter, page, piece) == whole,
          "a page fed in pieces converts as the whole page");
}

}  // namespace
}  // namespace sulvaro::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sulvaro::fuzz;
  FuzzInput input(data, size);
  const uint8_t choice = input.byte();
  const size_t piece = 1 + input.byte() % 64;
  std::string repeated;
  const std::string_view text = repeated_if_marked(input.rest(), 1000 * 1000, repeated);
  check_decoder(kScripts[choice % 9], text, piece);
  // Conversions cost more: the long inputs in large pieces.
  check_converter(choice / 9, text, text.size() > 100000 ? 4096 + piece : piece);
  return 0;
}
