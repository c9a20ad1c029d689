// The plain-text mode (`--text`): no markup is added, rewritten or looked
// for; every ISCII run is converted, in the script the page's text is in
// (render/script_switch.h), and every other byte is copied.  An ATR byte
// and its script code switch scripts and produce nothing; a line end
// returns to the page's script.  With the Unicode tables it turns ISCII
// text into UTF-8 text:
//
//   "\xb3\xda\xcf \xef\x43\xb3\xda\xcf\n"  ->  "कार কার\n"
#ifndef SULVARO_RENDER_TEXT_RENDERER_H_
#define SULVARO_RENDER_TEXT_RENDERER_H_

#include <string_view>

#include "iscii/run_converter.h"
#include "render/page_renderer.h"
#include "render/script_switch.h"

namespace sulvaro {

class TextRenderer final : public PageRenderer {
 public:
  static constexpr size_t kBlockSize = 64 * 1024;

  // Keeps a reference to `scripts`, which must outlive it.
  explicit TextRenderer(ScriptSwitch& scripts);

  ReadUnit read_unit() const override { return {false, kBlockSize}; }
  void begin_page() override;
  // Converts the next bytes of the page; always true.
  bool feed(std::string_view bytes, ByteBuffer& out) override;
  void finish(ByteBuffer& out) override;

 private:
  void convert(std::string_view bytes, ByteBuffer& out);
  void end_run(ByteBuffer& out);
  void use_current_script();

  ScriptSwitch& scripts_;
  RunConverter* runs_;
  RunStream run_;
  bool run_open_ = false;  // run_ holds a run the next bytes may go on with
};

}  // namespace sulvaro

#endif  // SULVARO_RENDER_TEXT_RENDERER_H_
