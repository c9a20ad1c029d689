/*
 * Builds the one-line warning for a file that a 0x1A byte cut short, from the name, the offset and
 * the caller's two words.
 */
#include "driver/warnings.h"

namespace sulvaro {

std::string cut_warning(std::string_view name, int64_t offset,
                        std::string_view what, std::string_view left) {
  return "sulvaro: " + std::string(name) + ": warning: the 0x1A byte at offset " +
         std::to_string(offset) + " ends the " + std::string(what) +
         " (a DOS end-of-file mark); the bytes after it were not " + std::string(left);
}

}  // namespace sulvaro
