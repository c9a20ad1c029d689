// The modes that turn text by ISCII's decoder and encoder instead of the
// tables, for users of ICU's uconv and of iconv:
//
//   DecodingRenderer  ISCII plain text into UTF-8, as ICU reads it
//                     (--unicode --text --errors POLICY)
//   EncodingRenderer  UTF-8 text into ISCII (--to-iscii), or the text and
//                     attribute values of a UTF-8 page (--to-iscii --html)
//
// Both start in the page's script (ScriptSwitch::page_script(): --script,
// or Devanagari) and follow ATR codes as the decoder and encoder do.  What
// they cannot carry goes to the FaultPolicy: kStrict stops the page there
// (feed() or finish() records fault(), with the offset of its first byte),
// kReplace writes a substitute (U+FFFD; 0x1A, as uconv does, or in a page
// a character reference, which the page reads as the character itself),
// kIgnore leaves it out.
//
//   DecodingRenderer decoder(scripts, FaultPolicy::kReplace);
//   decoder.begin_page();
//   decoder.feed("\xb3\xeb\xb3", out);   // out: "क\uFFFDक" (at finish())
#ifndef SULVARO_RENDER_CODEC_RENDERERS_H_
#define SULVARO_RENDER_CODEC_RENDERERS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "iscii/iscii_decoder.h"
#include "iscii/iscii_encoder.h"
#include "render/page_converter.h"
#include "render/page_renderer.h"
#include "render/script_switch.h"

namespace sulvaro {

// What the two share: the fault policy, and where in the page each byte is.
class CodecRenderer : public PageRenderer {
 public:
  static constexpr size_t kBlockSize = 64 * 1024;

  CodecRenderer(const ScriptSwitch& scripts, FaultPolicy faults)
      : scripts_(scripts), faults_(faults) {}

  ReadUnit read_unit() const override { return {false, kBlockSize}; }
  bool feed(std::string_view bytes, ByteBuffer& out) final;
  void finish(ByteBuffer& out) final;
  const TextFault* fault() const override { return fault_ ? &*fault_ : nullptr; }

 protected:
  // Turns `bytes` onto text_, the faults as the policy says; false at a
  // fault that stops the page.  `last`: the page ends after them.
  virtual bool turn(std::string_view bytes, bool last) = 0;
  // Forgets the text turned, for the next page.
  virtual void restart() = 0;
  const Script& page_script() const { return scripts_.page_script(); }
  void begin_faults() {
    fault_.reset();
    offset_ = 0;
  }
  // Text at `offset` in the page that cannot be carried: true when the
  // page goes on after it (`substitute` written for kReplace).
  bool handle(uint64_t offset, const char* reason, std::string_view substitute,
              std::string& out);

  uint64_t offset_ = 0;  // of the bytes of this feed() in the page
  std::string text_;     // the output of a feed(), reused

 private:
  const ScriptSwitch& scripts_;
  const FaultPolicy faults_;
  std::optional<TextFault> fault_;
};

class DecodingRenderer final : public CodecRenderer {
 public:
  // Keeps a reference to `scripts`, which must outlive it.
  DecodingRenderer(const ScriptSwitch& scripts, FaultPolicy faults)
      : CodecRenderer(scripts, faults) {}

  void begin_page() override;

 private:
  bool turn(std::string_view bytes, bool last) override;
  void restart() override { decoder_->reset(); }

  std::optional<IsciiDecoder> decoder_;
};

class EncodingRenderer final : public CodecRenderer {
 public:
  // In a page (`html`), script codes come only before letters whose
  // script a reader is not in, so none lands in markup.
  EncodingRenderer(const ScriptSwitch& scripts, bool html, FaultPolicy faults)
      : CodecRenderer(scripts, faults), html_(html) {}

  void begin_page() override;

 private:
  bool turn(std::string_view text, bool last) override;
  void restart() override { encoder_->reset(); }
  std::string substitute(std::string_view fault) const;

  const bool html_;
  std::optional<IsciiEncoder> encoder_;
};

}  // namespace sulvaro

#endif  // SULVARO_RENDER_CODEC_RENDERERS_H_
