// Converting a page in the HTML-aware mode (`--html`), which keeps real
// pages valid where the line-by-line rules of render/line_renderer.h and
// render/line_text_run.h break them:
//
//   - tags are found with attributes, in any letter case, wherever they
//     stand and however many a line holds (render/html_scanner.h);
//   - ISCII text is converted wherever it is, but FONT elements go only
//     where text-level markup may: never inside a tag or an attribute
//     value, a comment, a doctype, the raw text of TITLE, TEXTAREA,
//     SCRIPT, STYLE and their kind, inside SELECT and OPTION, or straight
//     inside a table outside its cells;
//       <IMG ALT="KA">   ->  <IMG ALT="k">
//       <TITLE>KA</TITLE> ->  <TITLE>k</TITLE>
//   - two-font mode: a FONT element around each ISCII passage (with the
//     blanks, line ends and listed punctuation between its words), closed
//     before the next tag or text;
//       <P>KA, TA</P>  ->  <P><FONT FACE="F">k, t</FONT></P>
//   - same-font mode: one FONT element around the body's content: after
//     the BODY start tag, or, without one, in front of the first content
//     (text, or a tag that does not belong in the head); none in the head.
//     It is closed before </BODY> (or </HTML>, or at the end) when every
//     element opened inside it has been closed; else the browser closes
//     it, which keeps the page as it was;
//   - i-prefixed tags are rewritten: "<iHTML>" -> " <HTML>", "</iHTML>" ->
//     " </HTML>", "<iBASE" -> " <BASE";
//   - each form gets one hidden field carrying the Indian face, right
//     after its start tag:  <FORM ...><INPUT TYPE="HIDDEN" NAME="font"
//     VALUE="F">
//   - with one table, an ATR byte (0xEF) and the script code after it,
//     and an EXT byte (0xF0) and the byte after it, produce nothing: the
//     page's script is the table's; following the page's scripts, ATR
//     switches tables (render/script_switch.h) and EXT and its byte are
//     one syllable;
//   - lines of any length are converted whole: memory grows with the
//     longest syllable (and tag), not with the line.
#ifndef SULVARO_RENDER_HTML_RENDERER_H_
#define SULVARO_RENDER_HTML_RENDERER_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "io/byte_buffer.h"
#include "iscii/run_converter.h"
#include "render/html_scanner.h"
#include "render/page_renderer.h"
#include "render/script_switch.h"

namespace sulvaro {

// HtmlReceiver comes first: the scanner calls it for every piece, and a
// first base needs no adjusting of `this`.
class HtmlRenderer final : private HtmlReceiver, public PageRenderer {
 public:
  // The page is read in blocks of this size, whole lines or not.
  static constexpr size_t kBlockSize = 64 * 1024;

  // Converts with the one table of `config`, which must outlive it.
  explicit HtmlRenderer(const Config& config);

  // Follows the page's scripts (render/script_switch.h): each passage is
  // converted with its script's table, in a FONT element of its face
  // where that is not the page's.  `scripts` must outlive it.
  explicit HtmlRenderer(ScriptSwitch& scripts);

  ReadUnit read_unit() const override { return {false, kBlockSize}; }
  void begin_page() override;

  // Converts the next bytes of the page; always true.
  bool feed(std::string_view bytes, ByteBuffer& out) override;

  void finish(ByteBuffer& out) override;

 private:
  enum class Context { kNone, kText, kOther };

  void text(std::string_view bytes, bool lt_follows, ByteBuffer& out) override;
  void tag(const HtmlTag& tag, ByteBuffer& out) override;
  void other(std::string_view bytes, ByteBuffer& out) override;

  void use_page_config(const Config& config);
  void skip_codes(std::string_view bytes, ByteBuffer& out);
  void follow_scripts(ScriptSwitch& scripts, std::string_view bytes, ByteBuffer& out);
  void use_current_script(ScriptSwitch& scripts);
  const std::string* wanted_passage_font();
  void scan(std::string_view bytes, ByteBuffer& out);
  void convert(std::string_view bytes, Context context, bool run_ends, ByteBuffer& out);
  bool continue_run(const char*& p, const char* end, Context context, bool run_ends,
                    ByteBuffer& out);
  bool fonts_settled(Context context) const;
  void open_fonts_for_iscii(ByteBuffer& out);
  void end_run(ByteBuffer& out);
  void close_passage(ByteBuffer& out);
  // Opens the same-font FONT element, unless it was opened before.
  void open_body_font(ByteBuffer& out) {
    if (same_font_ && !body_font_started_ && !frameset_) start_body_font(out);
  }
  void start_body_font(ByteBuffer& out);
  void close_body_font_if_balanced(ByteBuffer& out);
  bool font_allowed_here() const;
  void write_converted(std::string_view bytes, ByteBuffer& out);
  void write_text(std::string_view ascii, ByteBuffer& out);

  ScriptSwitch* const scripts_ = nullptr;  // when following the page's scripts
  // The page's configuration, and what is made of it.
  const Config* config_;
  bool same_font_;
  std::string font_start_;  // <FONT FACE="...">
  std::string hidden_field_;
  // The FONT start tags of the scripts' faces, by Script::number.
  std::array<std::string, 9> script_font_starts_;
  HtmlScanner scanner_;
  std::unique_ptr<RunConverter> own_runs_;  // with one table
  RunConverter* runs_;                      // of the current script
  RunStream run_;

  bool skip_next_byte_ = false;                 // the byte after ATR or EXT
  Context run_context_ = Context::kNone;        // of the ISCII run under way
  bool passage_open_ = false;                   // a FONT element around ISCII text
  const std::string* passage_start_ = nullptr;  // its start tag
  bool body_font_started_ = false;              // same-font FONT element
  bool body_font_open_ = false;
  size_t body_font_depth_ = 0;  // open elements when it opened
  bool frameset_ = false;       // a frameset page has no body
  struct OpenElement {
    std::string name;
    uint8_t flags;
  };
  std::vector<OpenElement> open_elements_;
};

}  // namespace sulvaro

#endif  // SULVARO_RENDER_HTML_RENDERER_H_
