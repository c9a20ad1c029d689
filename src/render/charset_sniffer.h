// Finding the script a page says its bytes are in, from the charset it
// declares: <META CHARSET="x-iscii-be"> or <META HTTP-EQUIV="Content-Type"
// CONTENT="text/html; charset=x-iscii-be">, in any letter case, with any
// of the names iscii/script_names.h knows.  Declarations in comments,
// scripts and other raw text are not seen, as a browser does not see
// them; the first declaration counts.
//
//   CharsetSniffer sniffer;
//   sniffer.feed("<HEAD><META CHARSET=\"iscii-tml\">");
//   sniffer.script()->name == "tamil"
#ifndef SULVARO_RENDER_CHARSET_SNIFFER_H_
#define SULVARO_RENDER_CHARSET_SNIFFER_H_

#include <string_view>

#include "io/byte_buffer.h"
#include "iscii/unicode_chart.h"
#include "render/html_scanner.h"

namespace sulvaro {

class CharsetSniffer : private HtmlReceiver {
 public:
  CharsetSniffer() : scanner_(*this) {}

  // Looks at the next bytes of the page, until a declaration is found.
  void feed(std::string_view bytes);

  // Whether the page declared a charset, ISCII or not.
  bool found() const { return found_; }

  // The script of the declared charset; nullptr when none was declared,
  // or it names no ISCII script.
  const Script* script() const { return script_; }

 private:
  void text(std::string_view, bool, ByteBuffer&) override {}
  void other(std::string_view, ByteBuffer&) override {}
  bool tag(const HtmlTag& tag, ByteBuffer& out) override;

  HtmlScanner scanner_;
  ByteBuffer ignored_;
  bool found_ = false;
  const Script* script_ = nullptr;
};

}  // namespace sulvaro

#endif  // SULVARO_RENDER_CHARSET_SNIFFER_H_
