// The system's text for an errno value, for reports such as
// "page.html: No such file or directory".
#ifndef SULVARO_IO_ERROR_TEXT_H_
#define SULVARO_IO_ERROR_TEXT_H_

#include <string>
#include <string_view>

namespace sulvaro {

// `name` (a path, a script or charset name) as a message shows it: whole
// up to 240 bytes; a longer one, such as a path made to flood a log, cut
// there, with its length:  "aaaa...aaa... (104857600 bytes)".
std::string shown_name(std::string_view name);

// What strerror gives for `error_number`, but safe to call from several
// threads at once.
std::string error_text(int error_number);

}  // namespace sulvaro

#endif  // SULVARO_IO_ERROR_TEXT_H_
