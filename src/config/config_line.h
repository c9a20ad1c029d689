// Reading the lines of the configuration files.
#ifndef SULVARO_CONFIG_CONFIG_LINE_H_
#define SULVARO_CONFIG_CONFIG_LINE_H_

#include <cstddef>
#include <string>

#include "io/text_reader.h"

namespace sulvaro {

// The longest line of a configuration file.  A longer one is no line of a
// font specification file or a table but binary data or an endless
// device (/dev/zero), and loading stops there instead of holding it.
inline constexpr size_t kConfigLineLimit = 16 << 20;

enum class ConfigLine {
  kWhole,
  kCutAtNul,  // a NUL byte ended the text early
  kTooLong,   // longer than kConfigLineLimit: `line` holds its start
};

// Reads the next line into `line`, without its LF; at the end of the data
// the line is empty.  A configuration line is a C string to every reader
// of it, so its text ends at a NUL byte if it holds one:
//
//   "ab\0cd\n"  ->  "ab", kCutAtNul
ConfigLine read_config_line(TextReader& reader, std::string& line);

}  // namespace sulvaro

#endif  // SULVARO_CONFIG_CONFIG_LINE_H_
