#include "io/error_text.h"

#include <cstring>

namespace sulvaro {
namespace {

// strerror_r comes in two forms: the GNU one returns the text, the POSIX
// one fills the buffer and returns 0.
[[maybe_unused]] const char* text_of(const char* result, const char*) { return result; }
[[maybe_unused]] const char* text_of(int result, const char* buffer) {
  return result == 0 ? buffer : "Unknown error";
}

}  // namespace

std::string error_text(int error_number) {
  char buffer[256] = "";
  return text_of(strerror_r(error_number, buffer, sizeof buffer), buffer);
}

std::string shown_name(std::string_view name) {
  constexpr size_t kShown = 240;
  if (name.size() <= kShown) return std::string(name);
  return std::string(name.substr(0, kShown)) + "... (" + std::to_string(name.size()) +
         " bytes)";
}

}  // namespace sulvaro
