// Standard output and the error reports of the program.
#ifndef SULVARO_CONFIG_OUTPUT_H_
#define SULVARO_CONFIG_OUTPUT_H_

#include <string_view>

namespace sulvaro {

// Writes "what: <system text for errnum>\n" to standard error in one write,
// the form of the C library's perror.
void report_error(std::string_view what, int errnum);

// Gives standard output one large buffer; call before anything is written.
void buffer_output();

// Writes bytes to standard output.  A failed write is reported as
// "sulvaro: write error: ..." and ends the program with status 1.
void write_output(std::string_view bytes);

// Writes out whatever standard output still holds, reporting a failure as
// write_output does.
void flush_output();

}  // namespace sulvaro

#endif  // SULVARO_CONFIG_OUTPUT_H_
