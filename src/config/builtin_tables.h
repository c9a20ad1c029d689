// The Unicode tables that ship in tables/, built into the program, so
// that `--unicode` needs no file to find:
//
//   Config bengali = builtin_config(*script_named("bengali"));
//   // the faces and table of tables/bengali.fontspec and bengali.table
//
// The bytes are those of the files when the program was built
// (cmake/embed_tables.cmake writes them into the build).
#ifndef SULVARO_CONFIG_BUILTIN_TABLES_H_
#define SULVARO_CONFIG_BUILTIN_TABLES_H_

#include <string_view>

#include "config/config.h"
#include "iscii/unicode_chart.h"

namespace sulvaro {

// The font specification file and the table of each script, by
// Script::number.
struct BuiltinFiles {
  std::string_view fontspec;
  std::string_view table;
};
extern const BuiltinFiles kBuiltinFiles[9];

// The configuration of `script`'s built-in Unicode table.
Config builtin_config(const Script& script);

}  // namespace sulvaro

#endif  // SULVARO_CONFIG_BUILTIN_TABLES_H_
