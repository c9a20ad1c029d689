/*
 * Runs the line-by-line filter: each piece my_getline reads, of at most kLineLimit - 1 bytes, goes
 * through string2glyphs and straight to write_output.
 */
#include "driver/line_loop.h"

#include <cstdio>

#include "config/output.h"
#include "render/line_splitter.h"

namespace sulvaro {

size_t my_getline(TextReader& reader, std::string& s, size_t lim) {
  s.clear();
  // A limit of 0 returns 0 at once, since lim - 1 would wrap round to the largest size_t.
  return lim == 0 ? 0 : reader.read_line(s, lim - 1);
}

int run_line_loop(const Config& config, MarkupFlags& flags) {
  buffer_output();
  TextReader input(stdin);
  // Reused for every line: once they have grown, a line allocates nothing.
  std::string line, output, buffer;
  while (my_getline(input, line, kLineLimit) != 0) {
    string2glyphs(config, line, output, flags, buffer);
    write_output(output);
  }
  if (input.error() != 0) {
    // What was written before the failure is flushed before the error is reported.
    flush_output();
    report_error("sulvaro: standard input", input.error());
    return 1;
  }
  // A FONT element still open after the last line is closed before the final flush.
  if (flags.font_flag) write_output("</FONT>");
  flush_output();
  return 0;
}

}  // namespace sulvaro
