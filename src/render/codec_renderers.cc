#include "render/codec_renderers.h"

#include "iscii/utf8.h"

namespace sulvaro {

bool CodecRenderer::handle(uint64_t offset, const char* reason,
                           std::string_view substitute, std::string& out) {
  switch (faults_) {
    case FaultPolicy::kStrict:
      if (!fault_) fault_ = TextFault{offset, reason};
      return false;
    case FaultPolicy::kReplace: out += substitute; return true;
    case FaultPolicy::kIgnore: return true;
  }
  return true;
}

bool CodecRenderer::feed(std::string_view bytes, ByteBuffer& out) {
  text_.clear();
  const bool going_on = turn(bytes, false);
  out.append(text_);
  offset_ += bytes.size();
  return going_on;
}

void CodecRenderer::finish(ByteBuffer& out) {
  if (!fault()) {
    text_.clear();
    turn({}, true);
    out.append(text_);
  }
  restart();  // (the fault stays, for the converter to see)
}

void DecodingRenderer::begin_page() {
  decoder_.emplace(page_script());
  begin_faults();
}

bool DecodingRenderer::turn(std::string_view bytes, bool last) {
  IsciiDecoder::Error error;
  size_t pos = 0;
  while (!decoder_->decode(bytes.substr(pos), last, text_, error)) {
    // A byte of an earlier call (an ATR the text ended after) is the last
    // one before these.
    const bool earlier = error.start == error.end;
    const uint64_t at =
        earlier ? offset_ - error.bytes.size() : offset_ + pos + error.start;
    if (!handle(at, error.reason, "\uFFFD", text_)) return false;
    pos = earlier ? bytes.size() : pos + error.end;
    if (pos == bytes.size() && !last) break;
  }
  return true;
}

void EncodingRenderer::begin_page() {
  using Codes = IsciiEncoder::ScriptCodes;
  encoder_.emplace(page_script(), html_ ? Codes::kWhereNeeded : Codes::kEveryLine);
  begin_faults();
}

// What stands for text ISCII cannot carry: the byte uconv writes, or in a
// page the character's reference (U+FFFD's for bytes that are no UTF-8).
std::string EncodingRenderer::substitute(std::string_view fault) const {
  if (!html_) return "\x1a";
  std::string references;
  for (size_t i = 0; i < fault.size();) {
    const Utf8Char c = read_utf8(fault, i);
    const char32_t shown = c.kind == Utf8Char::kWhole ? c.c : 0xFFFD;
    references += "&#" + std::to_string(static_cast<uint32_t>(shown)) + ";";
    i += c.length;
  }
  return references;
}

bool EncodingRenderer::turn(std::string_view text, bool last) {
  IsciiEncoder::Error error;
  size_t pos = 0;
  while (!encoder_->encode(text.substr(pos), last, text_, error)) {
    const uint64_t at = offset_ + pos + error.start - error.held;
    if (!handle(at, error.reason, substitute(error.bytes), text_)) return false;
    pos += error.end;
  }
  return true;
}

}  // namespace sulvaro
