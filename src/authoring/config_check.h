// Checking a configuration for the mistakes a table author makes: the
// findings of `sulvaro --check`.
//
// Each finding names a file and a line (0 for the file as a whole):
//
//   my.table:12: key "B3" is hex text, but a key is the ISCII bytes
//       themselves (sulvaro-table build turns hex into bytes): it never
//       matches
//   my.table:40: key <C2> (TA) is out of order: it sorts before the key on
//       line 39 (sort the file with LC_ALL=C sort)
//
// Notes are findings that need not be mistakes (a table may cover part of
// a script on purpose); they do not make the check fail.
#ifndef SULVARO_AUTHORING_CONFIG_CHECK_H_
#define SULVARO_AUTHORING_CONFIG_CHECK_H_

#include <functional>
#include <string>
#include <vector>

#include "config/config.h"

namespace sulvaro {

struct Finding {
  std::string file;
  size_t line;  // from 1; 0 for the whole file
  std::string message;
  bool note = false;
  // The same finding on further lines, folded into this one: the last of
  // them, and how many lines in all (1 for this line alone).
  size_t last_line = 0;
  size_t count = 1;
};

// The findings about a configuration loaded from `fontspec_path` with a
// report that holds the table's lines.  A finding that the next ones
// repeat word for word, on later lines of the same file, is given once
// for them all (last_line, count).  Font specification lines first,
// then table lines in order, then notes.
std::vector<Finding> check_config(const std::string& fontspec_path, const Config& config,
                                  const LoadReport& report);

// The same findings in the same order, each handed to `sink` as it is
// found (after the next one shows that it does not fold): a table with a
// finding on every line is checked without holding them all.
using FindingSink = std::function<void(const Finding&)>;
void check_config(const std::string& fontspec_path, const Config& config,
                  const LoadReport& report, const FindingSink& sink);

}  // namespace sulvaro

#endif  // SULVARO_AUTHORING_CONFIG_CHECK_H_
