// sulvaro FONTSPEC < page.html > out.html
//
// Turns the ISCII passages of a web page into the glyph codes of a display
// font, as the font specification file FONTSPEC and the glyph map table it
// names describe them.
#include "config/font_spec.h"
#include "config/output.h"
#include "driver/line_loop.h"
#include "render/markup.h"

int main(int argc, char** argv) {
  using namespace sulvaro;
  if (argc <= 1) {
    write_output("Usage : sulvaro.out <map_file_path>\n");
    flush_output();
    return 255;
  }
  Config config;
  if (get_fnt_spec(argv[1], config) < 0) return 1;
  MarkupFlags flags;
  return run_line_loop(config, flags);
}
