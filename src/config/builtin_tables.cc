/*
 * Parses a script's embedded font specification and table into its Config.
 */
#include "config/builtin_tables.h"

namespace sulvaro {

Config builtin_config(const Script& script) {
  const BuiltinFiles& files = kBuiltinFiles[script.number];
  return parse_config(files.fontspec, files.table);
}

}  // namespace sulvaro
