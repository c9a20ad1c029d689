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
// The input is read as DOS text (io/text_reader.h; the HTML-aware mode
// keeps CR bytes, plain text every byte), in the pieces the
// mode's renderer asks for (render/page_renderer.h): the line-by-line
// rules by default, the HTML-aware ones with ConvertOptions::html, plain
// text with ConvertOptions::text.  With a charset, the converted page
// declares that character set (render/charset_filter.h).
//
// Made from ScriptConfigs, a converter follows the page's scripts: the
// page's script is ConvertOptions::script, or else the one its charset
// declaration names (looked for in the first kSniffLimit bytes, outside
// plain text), or else Devanagari; ATR codes in its text switch scripts
// until the line ends (render/script_switch.h), and each script's text is
// converted with its own table.  Made from one Config, it converts every
// passage with that table, and ATR and EXT codes are ISCII bytes like any
// other (the line mode) or produce nothing (the HTML-aware mode).
//
// A converter holds the state of the page it converts and its scratch
// space; it reads the Config, which it does not own, and never changes
// it, so converters on several threads may share one Config.
#ifndef SULVARO_RENDER_PAGE_CONVERTER_H_
#define SULVARO_RENDER_PAGE_CONVERTER_H_

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "config/script_configs.h"
#include "io/byte_buffer.h"
#include "io/output_sink.h"
#include "io/text_reader.h"
#include "iscii/utf8.h"
#include "render/charset_filter.h"
#include "render/page_renderer.h"
#include "render/script_switch.h"

namespace sulvaro {

// What becomes of text a conversion cannot carry, where it is told
// (--errors): the page stops there, a substitute stands for it, or it is
// left out.
enum class FaultPolicy { kStrict, kReplace, kIgnore };

struct ConvertOptions {
  bool html = false;    // the HTML-aware rules
  bool text = false;    // plain text: no markup added, rewritten or looked for
  std::string charset;  // the character set to declare; empty for none
  // The page's script, over its declaration (with ScriptConfigs).
  const Script* script = nullptr;
  // How text is turned: by the tables; ISCII plain text by ISCII's decoder
  // (ICU's text, --unicode --text --errors); UTF-8 text or pages into
  // ISCII (--to-iscii), the reader starting in `script`.
  enum class Coding { kTables, kDecode, kEncode };
  Coding coding = Coding::kTables;
  FaultPolicy faults = FaultPolicy::kStrict;  // for kDecode and kEncode
};

enum class ConvertStatus {
  kOk,
  // A line held a run of kRunLimit bytes or more.  The line mode is fed
  // pieces of at most 999 bytes, so convert() never meets it; it guards
  // callers of convert_piece() that hand over longer lines.
  kRunTooLong,
  kReadError,   // the reader's error() says why
  kWriteError,  // the sink's error() says why
  kStopped,     // the stop flag was raised
  // Text the conversion cannot carry, with FaultPolicy::kStrict: the
  // converter's fault() says where and why.
  kTextFault,
};

class PageConverter {
 public:
  // How far into a page its charset declaration is looked for.
  static constexpr size_t kSniffLimit = 64 * 1024;

  // Converts with one table.
  explicit PageConverter(const Config& config, const ConvertOptions& options = {});

  // Follows the page's scripts, with the tables of `scripts`, which must
  // outlive the converter.
  PageConverter(const ScriptConfigs& scripts, const ConvertOptions& options);
  ~PageConverter();

  // Converts the whole page that `in` reads onto `out`, finishes it and
  // flushes `out`.  Plain text is read with every byte kept, CR and 0x1A
  // too (TextReader::keep_every_byte()).  After a read error, what was converted is
  // flushed but the page is not finished; after a write error, a run too long or a stop,
  // the rest of the input is not read.  The converter is ready for the next page in every
  // case.
  ConvertStatus convert(TextReader& in, OutputSink& out);

  // Converts a page that arrives in parts, as a caller receives it: feed()
  // takes its next bytes, cut anywhere, and end() says that the page has
  // ended.  The output is the output convert() gives for the whole page;
  // bytes wait where the mode needs what follows them: a line until it is
  // whole (in the line mode), the start of a page that follows its scripts
  // until its charset declaration is found or kSniffLimit bytes have come.
  //
  //   std::string html;
  //   OutputSink out(html);
  //   converter.feed("<P>\xcb\xda", out);  // html may still be empty
  //   converter.feed("\xcf\xc2</P>\n", out);
  //   converter.end(out);                   // html holds the page
  //
  // Statuses as convert() has them; after one other than kOk the page is
  // abandoned, and the next feed() starts a new one.
  ConvertStatus feed(std::string_view bytes, OutputSink& out);
  ConvertStatus end(OutputSink& out);

  // Converts the next bytes of the page onto `out`, as convert() hands
  // them over: a line or piece of a line in the line mode, any bytes in
  // the HTML-aware mode.  kRunTooLong, with nothing of them written, when
  // the line mode cannot render them.
  ConvertStatus convert_piece(std::string_view bytes, OutputSink& out);

  // Closes what the page left open and starts a fresh page.
  void finish(OutputSink& out);

  // After convert(), following the page's scripts: the page's script, and
  // the scripts its text switched to that have no table of their own
  // (converted with the page's table).  nullptr and none with one table.
  const Script* page_script() const;
  std::vector<const Script*> missing_tables() const;

  // After convert(): whether the page read as UTF-8 text beyond ASCII,
  // as a page converted already does (iscii/utf8.h); never for text that
  // is meant to be UTF-8 (ConvertOptions::Coding::kEncode).
  bool looked_like_utf8() const {
    return options_.coding != ConvertOptions::Coding::kEncode && probe_.looks_like_utf8();
  }

  // After convert(): whether ISCII text in markup went out as it came,
  // its glyph codes being such that they would have changed the markup
  // (PageRenderer::kept_iscii_in_markup()).
  bool kept_iscii_in_markup() const { return renderer_->kept_iscii_in_markup(); }

  // After kTextFault: the text that stopped the page.
  const TextFault* fault() const { return renderer_->fault(); }

  // After convert() with a charset: whether the page had a META tag too
  // long to rewrite (CharsetFilter::kTagLimit), which may declare another.
  bool missed_charset_declaration() const {
    return charset_ != nullptr && charset_->missed_declaration();
  }

  // Makes convert() stop, between two pieces, once `*stop` is true (set
  // from another thread or a signal handler); nullptr for never.
  void set_stop_flag(const std::atomic<bool>* stop) { stop_ = stop; }

 private:
  // Where converted text goes: the sink's buffer, or the stage before the
  // charset filter.
  ByteBuffer& destination(OutputSink& out) { return charset_ ? stage_ : out.buffer(); }
  static constexpr size_t kFilterBatch = 16 * 1024;
  void pass_on(OutputSink& out, bool all = false);
  void abandon_page();
  void make_stages(const Config& config);
  std::string_view next_piece(TextReader& in);
  ConvertStatus begin_page(TextReader& in, OutputSink& out);
  ConvertStatus convert_checked(std::string_view piece, OutputSink& out);
  void keep_fed(std::string_view bytes);
  size_t whole_pieces_fed() const;
  ConvertStatus convert_fed(size_t size, OutputSink& out);
  ConvertStatus convert_read(TextReader& in, bool begin, OutputSink& out);
  void forget_fed();

  const ConvertOptions options_;
  std::unique_ptr<ScriptConfigs> own_configs_;  // plain text with one table
  std::unique_ptr<ScriptSwitch> scripts_;
  std::unique_ptr<PageRenderer> renderer_;
  ReadUnit read_unit_;
  Utf8Probe probe_;
  std::unique_ptr<CharsetFilter> charset_;
  ByteBuffer stage_;
  const std::atomic<bool>* stop_ = nullptr;
  // Lines that the reader cannot hand over where they stand (across its
  // blocks, or with CR bytes) are gathered here; reused for every one.
  std::string piece_;
  // feed(): the bytes fed that wait, read by the DOS rules already (a CR
  // waits for the byte after it; after a 0x1A nothing more is kept).
  std::string fed_;
  bool fed_cr_ = false;
  bool fed_ended_ = false;
  bool fed_begun_ = false;  // begin_page() has run for the fed page
};

}  // namespace sulvaro

#endif  // SULVARO_RENDER_PAGE_CONVERTER_H_
