// Converting a page in the HTML-aware mode (`--html`), which keeps real
// pages valid where the line-by-line rules of render/line_renderer.h
// break them: the HTML5 tree of the output is the tree of the page, apart
// from FONT elements that wrap converted text alone and the hidden fields
// of forms.
//
//   - tags are found as a browser's tokenizer finds them, with
//     attributes, in any letter case, wherever they stand and however
//     many a line holds (render/html_scanner.h);
//   - ISCII text is converted wherever it is; FONT elements go only where
//     a parser keeps them around the text (render/html_tree_model.h):
//     never inside a tag or an attribute value, a comment, a CDATA
//     section, the raw text of TITLE, TEXTAREA, SCRIPT, STYLE and their
//     kind, inside SELECT and OPTION, a template, SVG or MathML outside
//     their HTML integration points, or a frameset page;
//       <IMG ALT="KA">   ->  <IMG ALT="k">
//       <TITLE>KA</TITLE> ->  <TITLE>k</TITLE>
//   - a FONT element around each ISCII passage (with the blanks, line
//     ends and listed punctuation between its words), closed before the
//     next tag, comment or other text, in both font modes: one element
//     around the body would be moved and split by the parser;
//       <P>KA, TA</P>  ->  <P><FONT FACE="F">k, t</FONT></P>
//   - text straight inside a table, which a parser moves out in front of
//     it, is wrapped so that the FONT element moves with it: a FONT
//     element begins before the blanks that begin such text;
//       <TABLE> KA<TR>  ->  <TABLE><FONT FACE="F"> k</FONT><TR>
//   - i-prefixed tags are rewritten: "<iHTML>" -> " <HTML>", "</iHTML>" ->
//     " </HTML>", "<iBASE" -> " <BASE";
//   - each form gets one hidden field carrying the Indian face, right
//     after its start tag:  <FORM ...><INPUT TYPE="HIDDEN" NAME="font"
//     VALUE="F">  (where an INPUT there would make the parser re-open
//     formatting elements that an element closed, it goes in front of the
//     form's first text or inline element instead, where they re-open
//     anyway);
//   - with one table, an ATR byte (0xEF) and the script code after it,
//     and an EXT byte (0xF0) and the byte after it, produce nothing: the
//     page's script is the table's; following the page's scripts, ATR
//     switches tables (render/script_switch.h) and EXT and its byte are
//     one syllable;
//   - lines of any length are converted whole: memory grows with the
//     longest syllable and tag (at most HtmlScanner::kTagLimit bytes of a
//     tag are held), not with the line.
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
#include "render/glyph_escape.h"
#include "render/html_scanner.h"
#include "render/html_tree_model.h"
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

  bool kept_iscii_in_markup() const override { return kept_iscii_; }

 private:
  enum class Context { kNone, kText, kOther };
  // How far the text since the last tag or other bytes has come.
  enum class Chunk { kNew, kBlank, kGoing };
  // Blanks held in front of text straight inside a table: at most this.
  static constexpr size_t kBlankLimit = 64 * 1024;

  void text(std::string_view bytes, bool lt_follows, ByteBuffer& out) override;
  size_t text_to_tag(std::string_view bytes, ByteBuffer& out) override;
  bool tag(const HtmlTag& tag, ByteBuffer& out) override;
  void end_tag(std::string_view raw, const HtmlTag& tag, std::string_view name,
               ElementKind kind, ByteBuffer& out);
  void other(std::string_view bytes, ByteBuffer& out) override;
  void other_in(std::string_view bytes, GlyphPlace place, ByteBuffer& out);
  bool cdata_allowed() const override { return model_.in_foreign_content(); }
  void cdata(std::string_view bytes, ByteBuffer& out) override;
  void dropped(std::string_view bytes, ByteBuffer& out) override;
  void doctype(std::string_view text) override { model_.doctype(text); }

  void use_page_config(const Config& config);
  void skip_codes(std::string_view bytes, ByteBuffer& out);
  void scan_without_stray_ext(std::string_view bytes, ByteBuffer& out);
  void follow_scripts(ScriptSwitch& scripts, std::string_view bytes, ByteBuffer& out);
  void use_current_script(ScriptSwitch& scripts);
  const std::string* script_passage_font(const ScriptSwitch& scripts);
  void scan(std::string_view bytes, ByteBuffer& out);
  std::string_view begin_text(std::string_view bytes, bool to_tag, ByteBuffer& out);
  std::string_view begin_any_text(std::string_view bytes, bool to_tag, ByteBuffer& out);
  void end_text(ByteBuffer& out);
  void leave_text(ByteBuffer& out);
  template <bool kToTag>
  const char* convert(std::string_view bytes, Context context, bool run_ends,
                      ByteBuffer& out);
  bool continue_run(const char*& p, const char* end, Context context, bool run_ends,
                    ByteBuffer& out);
  void open_passage(ByteBuffer& out);
  void end_run(ByteBuffer& out);
  void close_passage(ByteBuffer& out);
  void add_hidden_field(ByteBuffer& out);
  void write_tag(std::string_view raw, const HtmlTag& tag, ByteBuffer& out);
  void write_tag_with_values(std::string_view raw, const HtmlTag& tag, ByteBuffer& out);
  void write_names(std::string_view bytes, ByteBuffer& out);
  void write_value(std::string_view value, char quote, ByteBuffer& out);
  void write_markup(std::string_view bytes, GlyphPlace place, ByteBuffer& out);
  void write_markup_run(const FoundRun& run, GlyphPlace place, ByteBuffer& out);
  void protect_first_line_end(std::string_view bytes, ByteBuffer& out);
  // In a frameset page a parser drops text but its blanks, as it drops the
  // page's ISCII: glyphs that hold blanks would stay.  Runs go out as they
  // came there.
  bool keeps_text_runs() const { return markup_glyphs_ && model_.in_frameset(); }
  [[gnu::noinline]] size_t keep_text_to_tag(std::string_view text, ByteBuffer& out);
  // After glyphs written in text from `mark` on, of a run that may go on.
  void escape_text(ByteBuffer& out, size_t mark) {
    if (markup_glyphs_) [[unlikely]]
      escape_glyphs_in_text(out, mark);
  }
  void escape_glyphs_in_text(ByteBuffer& out, size_t mark);
  // After the glyphs of a whole run, in text.  Inlined, one compare: most
  // runs have glyphs, and those of a Unicode table need no escape.
  void escape_run(ByteBuffer& out, size_t mark) {
    if (out.size() == mark || markup_glyphs_) [[unlikely]]
      escape_run_slowly(out, mark);
  }
  void escape_run_slowly(ByteBuffer& out, size_t mark);
  void unjoin(ByteBuffer& out, size_t mark);
  void note_blank_first_run(size_t mark, const ByteBuffer& out);
  void ignore_frameset(std::string_view& raw, ByteBuffer& out);
  bool joins_before(const ByteBuffer& out, size_t mark);
  void keep_tail(const ByteBuffer& out);
  template <bool kToTag>
  const char* write_between_runs(const char* p, const char* end, ByteBuffer& out);
  void write_text(std::string_view ascii, ByteBuffer& out);

  ScriptSwitch* const scripts_ = nullptr;  // when following the page's scripts
  // The page's configuration, and what is made of it.
  const Config* config_;
  std::string font_start_;  // <FONT FACE="...">
  std::string hidden_field_;
  std::string hidden_textarea_;  // the field where an INPUT would not do
  // The FONT start tags of the scripts' faces, by Script::number.
  std::array<std::string, 9> script_font_starts_;
  HtmlScanner scanner_;
  HtmlTreeModel model_;
  std::unique_ptr<RunConverter> own_runs_;  // with one table
  RunConverter* runs_;                      // of the current script
  RunStream run_;

  bool skip_next_byte_ = false;                 // the byte after ATR or EXT
  Context run_context_ = Context::kNone;        // of the ISCII run under way
  bool run_wrote_ = false;                      // and whether it wrote glyphs
  bool passage_open_ = false;                   // a FONT element around ISCII text
  const std::string* passage_start_ = nullptr;  // its start tag
  Chunk chunk_ = Chunk::kNew;
  std::string held_blanks_;       // in front of text straight inside a table
  bool field_pending_ = false;    // a form's hidden field waits for its place
  bool textarea_begins_ = false;  // a TEXTAREA's content is next
  bool frameset_ok_run_ = false;  // note_blank_first_run() is due
  // A FRAMESET start tag would replace the body to a parser of the output
  // where it would not to one of the page (note_blank_first_run()).
  bool frameset_unforbidden_ = false;
  bool ext_pending_ = false;  // an EXT ended the last stretch (following scripts)

  // With a table whose glyphs hold bytes below 0x80 (render/glyph_escape.h):
  bool markup_glyphs_ = false;
  // where the bytes handed to other() stand: the content of the element
  // whose start tag came last, else markup;
  GlyphPlace other_place_ = GlyphPlace::kMarkup;
  // whether ISCII bytes were kept as they are on this page, where their
  // glyphs would have changed the markup; working space.
  bool kept_iscii_ = false;
  // A run of markup that may go on in the next bytes, and where it stands.
  static constexpr size_t kMarkupRunLimit = 64 * 1024;
  std::string markup_run_;
  GlyphPlace markup_place_ = GlyphPlace::kMarkup;
  // The last bytes written before this feed (up to kTailLength), that
  // glyphs written first in it could join; whether they are all of the
  // page's.  Where the feed began in its output.
  static constexpr size_t kTailLength = 64;
  std::string tail_;
  bool tail_whole_ = true;
  size_t feed_start_ = 0;
  std::string escape_scratch_;
  ByteBuffer value_scratch_;
};

}  // namespace sulvaro

#endif  // SULVARO_RENDER_HTML_RENDERER_H_
