// libFuzzer target: the library's interface (include/sulvaro/sulvaro.h),
// as the Python module uses it: the ISCII decoder and encoder in every
// script, and the Unicode converter in every mode, each fed in pieces.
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
//   - encoding in pieces gives the whole encoding and its faults, each
//     inside the text given or held from before;
//   - text the decoder gave is encoded with no fault, and what the
//     encoder wrote is decoded with no error;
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

// Encodes `text` in pieces of `piece` bytes (0: whole), with 0x1A for
// each fault, counted in `faults`.
std::string encode(const char* script, std::string_view text, size_t piece,
                   size_t& faults) {
  Encoder encoder(script);
  require(encoder.ok(), "every charset name is known");
  std::string out;
  EncodeError error;
  size_t pos = 0;
  do {
    const size_t n = piece == 0 ? text.size() : std::min(piece, text.size() - pos);
    std::string_view rest = text.substr(pos, n);
    pos += n;
    while (!encoder.encode(rest, pos == text.size(), out, error)) {
      require(error.held > 0 ? error.start == 0 && error.held <= error.bytes.size()
                             : error.start < error.end && error.end <= rest.size(),
              "a fault lies in the text given, or began before it");
      require(error.bytes.size() == error.held + (error.end - error.start),
              "a fault's bytes are the held ones and those given");
      require(!error.reason.empty(), "a fault says why");
      ++faults;
      out += '\x1a';
      rest.remove_prefix(error.end);
    }
  } while (pos < text.size());
  return out;
}

// The text given as UTF-8, in pieces and whole; and the text the decoder
// gives of ISCII bytes, which the encoder carries whole, and the decoder
// reads again.
void check_encoder(const char* script, std::string_view text, size_t piece) {
  size_t whole_faults = 0, piece_faults = 0;
  const std::string whole = encode(script, text, 0, whole_faults);
  require(encode(script, text, piece, piece_faults) == whole,
          "encoding in pieces gives the whole encoding");
  require(piece_faults == whole_faults, "the same faults in pieces");
  size_t decode_errors = 0, faults = 0;
  const std::string decoded = decode(script, text, 0, decode_errors);
  if (decode_errors != 0) return;
  const std::string iscii = encode(script, decoded, piece, faults);
  require(faults == 0, "what the decoder gives, the encoder carries");
  size_t again = 0;
  decode(script, iscii, 0, again);
  require(again == 0, "what the encoder writes, the decoder reads");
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
  check_encoder(kScripts[choice % 9], text, piece);
  // Conversions cost more: the long inputs in large pieces.
  check_converter(choice / 9, text, text.size() > 100000 ? 4096 + piece : piece);
  return 0;
}
