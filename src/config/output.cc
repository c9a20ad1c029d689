#include "config/output.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace sulvaro {
namespace {

constexpr size_t kOutputBufferSize = 256 * 1024;

[[noreturn]] void die_on_write_error(int errnum) {
  report_error("sulvaro: write error", errnum != 0 ? errnum : EIO);
  // What is left in the buffer cannot be written either; drop it so that
  // the exit does not try again.
  std::_Exit(1);
}

}  // namespace

void report_error(std::string_view what, int errnum) {
  std::string message(what);
  message += ": ";
  message += std::strerror(errnum);
  message += '\n';
  std::fwrite(message.data(), 1, message.size(), stderr);
}

void buffer_output() {
  std::setvbuf(stdout, nullptr, _IOFBF, kOutputBufferSize);
}

void write_output(std::string_view bytes) {
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
    die_on_write_error(errno);
}

void flush_output() {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    die_on_write_error(errno);
}

}  // namespace sulvaro
