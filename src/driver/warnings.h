// Warnings the command line prints about data it leaves out.
#ifndef SULVARO_DRIVER_WARNINGS_H_
#define SULVARO_DRIVER_WARNINGS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace sulvaro {

// The warning for a file that a 0x1A byte (the DOS end-of-file mark) cut
// short at `offset` (TextReader::cut_at()), while more followed:
//   "sulvaro: p.html: warning: the 0x1A byte at offset 12 ends the page
//    (a DOS end-of-file mark); the bytes after it were not converted"
// `what` names the file ("page", "table"), `left` what befell the rest
// ("converted", "read").
std::string cut_warning(std::string_view name, int64_t offset,
                        std::string_view what, std::string_view left);

}  // namespace sulvaro

#endif  // SULVARO_DRIVER_WARNINGS_H_
