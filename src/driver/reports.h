// The reports the programs write on standard error: one line each, in one
// write, so that lines from several threads never mix.
//
//   report("sulvaro: unknown script 'x'");
//   report_error("sulvaro: page.html", ENOENT);
//       // "sulvaro: page.html: No such file or directory"
#ifndef SULVARO_DRIVER_REPORTS_H_
#define SULVARO_DRIVER_REPORTS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "render/page_renderer.h"

namespace sulvaro {

// Writes `message` and a line end to standard error in one write.
void report(std::string_view message);

// "what: <the system's text for error_number>", as perror writes it.
std::string error_line(std::string_view what, int error_number);

// Writes error_line() to standard error.
void report_error(std::string_view what, int error_number);

// The warning for a file that a 0x1A byte (the DOS end-of-file mark) cut
// short at `offset` (TextReader::cut_at()), while more followed:
//   "sulvaro: p.html: warning: the 0x1A byte at offset 12 ends the page
//    (a DOS end-of-file mark); the bytes after it were not converted"
// `what` names the file ("page", "table"), `left` what befell the rest
// ("converted", "read").
std::string cut_warning(std::string_view name, int64_t offset, std::string_view what,
                        std::string_view left);

// The error for text that --errors strict stopped a page at, the byte
// counted from 0 as uconv and iconv count it:
//   "sulvaro: in.txt: byte 12: a letter the script lacks"
std::string fault_message(std::string_view name, const TextFault& fault);

}  // namespace sulvaro

#endif  // SULVARO_DRIVER_REPORTS_H_
