/*
 * Builds and writes standard-error reports. error_line(), cut_warning() and fault_message() only
 * assemble strings. report() writes a message, with its line end added, through a single fwrite
 * call.
 */
#include "driver/reports.h"

#include <cstdio>

#include "io/error_text.h"

namespace sulvaro {

void report(std::string_view message) {
  // The line end is added to a copy so that the message and its newline go out in one call rather
  // than two.
  std::string line(message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string error_line(std::string_view what, int error_number) {
  return std::string(what) + ": " + error_text(error_number);
}

void report_error(std::string_view what, int error_number) {
  report(error_line(what, error_number));
}

std::string cut_warning(std::string_view name, int64_t offset, std::string_view what,
                        std::string_view left) {
  // The offset is written in decimal by std::to_string.
  return "sulvaro: " + std::string(name) + ": warning: the 0x1A byte at offset " +
         std::to_string(offset) + " ends the " + std::string(what) +
         " (a DOS end-of-file mark); the bytes after it were not " + std::string(left);
}

std::string fault_message(std::string_view name, const TextFault& fault) {
  return "sulvaro: " + std::string(name) + ": byte " + std::to_string(fault.offset) +
         ": " + fault.reason;
}

}  // namespace sulvaro
