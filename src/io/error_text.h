// The system's text for an errno value, for reports such as
// "page.html: No such file or directory".
#ifndef SULVARO_IO_ERROR_TEXT_H_
#define SULVARO_IO_ERROR_TEXT_H_

#include <string>

namespace sulvaro {

// What strerror gives for `error_number`, but safe to call from several
// threads at once.
std::string error_text(int error_number);

}  // namespace sulvaro

#endif  // SULVARO_IO_ERROR_TEXT_H_
