// Converting a page: the one entry point for the program, the tests, the
// benchmarks and the fuzz targets.
//
//   Config config;
//   if (load_config("tables/devanagari.fontspec", config)) return 1;
//   std::string html;
//   OutputSink out(html);               // or a FILE*
//   TextReader in("<P>\xcb\xda\xcf\xc2</P>\n");  // or a FILE*
//   PageConverter converter(config);
//   ConvertStatus status = converter.convert(in, out);
//   // status == ConvertStatus::kOk, and html holds
//   // "<P><FONT FACE=\"Noto Sans Devanagari\">भारत</P>\n</FONT>"
//
// The input is read as DOS text (io/text_reader.h) in pieces of a line:
// a line longer than kPieceLimit bytes is rendered in pieces of that
// size, each as a line of its own (a syllable or a tag that spans a cut
// is cut too).  Each piece is rendered by the rules of
// render/line_splitter.h and render/markup.h.  At the end of the page a
// FONT element left open is closed.  With ConvertOptions::html, the page
// is converted by the HTML-aware rules of render/html_converter.h
// instead, whole; with a charset, it declares that character set
// (render/charset_filter.h).
//
// A converter holds the markup state of the page it converts and its
// scratch space; it reads the Config, which it does not own, and never
// changes it, so converters on several threads may share one Config.
#ifndef SULVARO_RENDER_PAGE_CONVERTER_H_
#define SULVARO_RENDER_PAGE_CONVERTER_H_

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "config/config.h"
#include "io/output_sink.h"
#include "io/text_reader.h"
#include "render/charset_filter.h"
#include "render/html_converter.h"
#include "iscii/run_converter.h"
#include "render/markup.h"

namespace sulvaro {

struct ConvertOptions {
  bool html = false;    // the HTML-aware rules
  std::string charset;  // the character set to declare; empty for none
};

enum class ConvertStatus {
  kOk,
  kRunTooLong,  // a line held a run of kRunLimit bytes or more
  kReadError,   // the reader's error() says why
  kWriteError,  // the sink's error() says why
  kStopped,     // the stop flag was raised
};

class PageConverter {
 public:
  // The longest piece of a line that is rendered at once.
  static constexpr size_t kPieceLimit = 999;

  explicit PageConverter(const Config& config, ConvertOptions options = {});

  // Converts the whole page that `in` reads onto `out`, finishes it and
  // flushes `out`.  After a read error, what was converted is flushed but
  // the page is not finished; after a write error, a run too long or a
  // stop, the rest of the input is not read.  The converter is ready for
  // the next page in every case.
  ConvertStatus convert(TextReader& in, OutputSink& out);

  // Renders one line, or piece of a line, onto `out`.  kRunTooLong, with
  // nothing of the line written, when it holds a run of kRunLimit bytes
  // or more (the line-by-line rules only).
  ConvertStatus convert_line(std::string_view line, OutputSink& out);

  // Closes what the page left open (a FONT element in front of ISCII
  // text) and starts a fresh page.
  void finish(OutputSink& out);

  const MarkupState& state() const { return state_; }

  // Makes convert() stop, between two lines, once `*stop` is true (set
  // from another thread or a signal handler); nullptr for never.
  void set_stop_flag(const std::atomic<bool>* stop) { stop_ = stop; }

 private:
  // Where converted text goes: the sink's buffer, or the stage before the
  // charset filter.
  ByteBuffer& destination(OutputSink& out) {
    return charset_ ? stage_ : out.buffer();
  }
  void pass_on(OutputSink& out);
  void abandon_page();

  const Config& config_;
  std::unique_ptr<HtmlConverter> html_;
  std::unique_ptr<CharsetFilter> charset_;
  ByteBuffer stage_;
  const std::atomic<bool>* stop_ = nullptr;
  MarkupState state_;
  RunConverter runs_;
  // Lines that the reader cannot hand over where they stand (across its
  // blocks, or with CR bytes) are gathered here; reused for every one.
  std::string line_;
};

}  // namespace sulvaro

#endif  // SULVARO_RENDER_PAGE_CONVERTER_H_
