// The line-by-line mode, the default: each line, or piece of a line, is
// cut from left to right into runs, and ISCII runs become glyph text in
// FONT elements while text runs go through the markup rules
// (render/line_markup.h).  The examples are in two-font mode, with a
// table mapping KA to "k" and TA to "t", and the comma in the punctuation
// set; F is the Indian face:
//
//   - ISCII runs, stretches of bytes 0x80-0xFF, converted to glyph text,
//     a FONT start tag in front when the markup rules open one;
//       KA  ->  "<FONT FACE=\"F\">k"
//   - single bytes: NUL, control bytes, blanks, LF and listed punctuation
//     are copied alone and close nothing, so one FONT element spans the
//     words of a sentence and its line ends.
//       KA " " TA ", " KA  ->  "<FONT FACE=\"F\">k t, k"
//   - text runs: any other byte starts one, which lasts to the next ISCII
//     byte, NUL or LF (the LF included).  In two-font mode an open FONT
//     element is closed in front of it.
//       KA " xy" TA  ->  "<FONT FACE=\"F\">k </FONT>xy<FONT FACE=\"F\">t"
//
// Only a text run's first byte is classified: a listed punctuation byte
// inside a run, or a blank, does not end it.
//
// The page is read in lines of at most kPieceLimit bytes: a longer line
// is rendered in pieces of that size, each as a line of its own (a
// syllable or a tag that spans a cut is cut too).
//
// Following the page's scripts (render/script_switch.h), an ATR byte and
// its script code produce nothing and switch the table that converts the
// ISCII runs after them, to the end of the line; the FONT elements are
// the page's, in its face.
#ifndef SULVARO_RENDER_LINE_RENDERER_H_
#define SULVARO_RENDER_LINE_RENDERER_H_

#include <memory>
#include <optional>
#include <string_view>

#include "config/config.h"
#include "iscii/run_converter.h"
#include "render/line_markup.h"
#include "render/page_renderer.h"
#include "render/script_switch.h"

namespace sulvaro {

// No run of a line may be this long; the page converter never hands over
// a line that could hold one.
inline constexpr size_t kRunLimit = 1000;

class LineRenderer final : public PageRenderer {
 public:
  // The longest piece of a line that is rendered at once.
  static constexpr size_t kPieceLimit = 999;

  // Converts with the one table of `config`, which must outlive it.
  explicit LineRenderer(const Config& config);

  // Follows the page's scripts; `scripts` must outlive it.
  explicit LineRenderer(ScriptSwitch& scripts);

  ReadUnit read_unit() const override { return {true, kPieceLimit}; }
  void begin_page() override;

  // Appends the rendering of `line`, which holds no LF but at its end.  False, with `out`
  // as it was, when a run of the line has kRunLimit bytes or more (the markup state is
  // then that of a page cut short).
  bool feed(std::string_view line, ByteBuffer& out) override;

  void finish(ByteBuffer& out) override;

 private:
  bool render(std::string_view bytes, ByteBuffer& out);
  bool follow_scripts(ScriptSwitch& scripts, std::string_view line, ByteBuffer& out);

  ScriptSwitch* const scripts_ = nullptr;  // when following the page's scripts
  const Config* config_;                   // the page's
  std::optional<LineMarkup> markup_;
  std::unique_ptr<RunConverter> own_runs_;  // with one table
  RunConverter* runs_;                      // of the current script
};

}  // namespace sulvaro

#endif  // SULVARO_RENDER_LINE_RENDERER_H_
