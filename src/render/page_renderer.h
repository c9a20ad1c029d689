// What every output mode implements: the rules that turn the bytes of a
// page into the bytes of the converted page.  PageConverter
// (render/page_converter.h) reads the page, hands it to the renderer of
// the mode it was asked for, and writes what comes back; the modes are
//
//   LineRenderer  (render/line_renderer.h)  line by line, the default
//   HtmlRenderer  (render/html_renderer.h)  HTML-aware, --html
//   TextRenderer  (render/text_renderer.h)  plain text, --text
//   DecodingRenderer, EncodingRenderer (render/codec_renderers.h)
//                 ISCII text through the decoder (--unicode --text
//                 --errors) and UTF-8 into ISCII (--to-iscii)
//
// A renderer holds the state of the page it converts and its scratch
// space, and reads the Config it was made from without changing it.
//
// Adding a mode: a class deriving from PageRenderer in a file of its own,
// and one line in make_renderer() (render/page_converter.cc).
#ifndef SULVARO_RENDER_PAGE_RENDERER_H_
#define SULVARO_RENDER_PAGE_RENDERER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "io/byte_buffer.h"

namespace sulvaro {

// How a renderer wants the page handed to it.
struct ReadUnit {
  // Lines, each with its LF, a line longer than `limit` bytes in pieces
  // of that size, each rendered as a line of its own; else blocks of at
  // most `limit` bytes, cut anywhere.
  bool whole_lines;
  size_t limit;
};

// Text that a mode could not carry, where faults stop the page (--errors
// strict): the offset of its first byte in the page, and why.
struct TextFault {
  uint64_t offset = 0;
  std::string reason;
};

class PageRenderer {
 public:
  virtual ~PageRenderer() = default;

  virtual ReadUnit read_unit() const = 0;

  // Called before the first bytes of each page, once its script is known
  // (in a conversion that follows the page's scripts).
  virtual void begin_page() {}

  // Renders the next bytes of the page onto `out`.  False, with nothing
  // of `bytes` written, when the mode cannot render them (the line mode's
  // run of kRunLimit bytes or more); the page is then cut short.
  [[nodiscard]] virtual bool feed(std::string_view bytes, ByteBuffer& out) = 0;

  // Ends the page, closing what it left open, and starts a fresh one.
  virtual void finish(ByteBuffer& out) = 0;

  // After a page: whether it had ISCII text in markup (a comment, a
  // script, a name) that went out as it came, because its glyph codes
  // would have ended or changed the markup there.
  virtual bool kept_iscii_in_markup() const { return false; }

  // After feed() said false, or after finish(): the fault that stopped
  // the page, in a mode where faults do; nullptr for none.
  virtual const TextFault* fault() const { return nullptr; }
};

}  // namespace sulvaro

#endif  // SULVARO_RENDER_PAGE_RENDERER_H_
