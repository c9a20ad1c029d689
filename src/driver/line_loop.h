// The filter's main loop: standard input to standard output, line by line.
#ifndef SULVARO_DRIVER_LINE_LOOP_H_
#define SULVARO_DRIVER_LINE_LOOP_H_

#include <string>

#include "config/font_spec.h"
#include "config/text_reader.h"
#include "render/markup.h"

namespace sulvaro {

// The longest piece of a line handed to rendering is kLineLimit - 1 bytes.
inline constexpr size_t kLineLimit = 1000;

// Reads into `s` the next line, its LF included, or the next lim - 1
// bytes of a longer line, and returns the number of bytes read: 0 at the
// end of the input.
size_t my_getline(TextReader& reader, std::string& s, size_t lim);

// Converts standard input onto standard output and closes a FONT element
// left open at the end.  Returns the exit status: 0, or 1 after reporting
// a read error.  Write errors end the program (see write_output).
int run_line_loop(const Config& config, MarkupFlags& flags);

}  // namespace sulvaro

#endif  // SULVARO_DRIVER_LINE_LOOP_H_
