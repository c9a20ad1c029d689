// Reading the lines of the configuration files.
#ifndef SULVARO_CONFIG_CONFIG_LINE_H_
#define SULVARO_CONFIG_CONFIG_LINE_H_

#include <string>

#include "io/text_reader.h"

namespace sulvaro {

// Reads the next line into `line`, without its LF; at the end of the data
// the line is empty.  A configuration line is a C string to every reader
// of it, so its text ends at a NUL byte if it holds one:
//
//   "ab\0cd\n"  ->  "ab"
void read_config_line(TextReader& reader, std::string& line);

}  // namespace sulvaro

#endif  // SULVARO_CONFIG_CONFIG_LINE_H_
