// The configurations of a conversion that follows the scripts of a page:
// a table for each script that has one, and the page's own table for the
// scripts that have none.
//
//   ScriptConfigs configs;
//   configs.page_table = &devanagari;          // the FONTSPEC argument
//   configs.by_script[1] = &bengali;           // --fontspec bengali=...
//   configs.for_script(1)  -> bengali
//   configs.for_script(5)  -> devanagari, and has_table(5) is false
//
// The Configs are the caller's, and must outlive the conversions.
#ifndef SULVARO_CONFIG_SCRIPT_CONFIGS_H_
#define SULVARO_CONFIG_SCRIPT_CONFIGS_H_

#include <array>
#include <cassert>

#include "config/config.h"

namespace sulvaro {

struct ScriptConfigs {
  // By Script::number; nullptr where a script has no table of its own.
  std::array<const Config*, 9> by_script{};
  // For the scripts without one; nullptr when every script has one.
  const Config* page_table = nullptr;

  bool has_table(int script) const { return by_script[script] != nullptr; }

  const Config& for_script(int script) const {
    assert(has_table(script) || page_table != nullptr);
    return has_table(script) ? *by_script[script] : *page_table;
  }
};

}  // namespace sulvaro

#endif  // SULVARO_CONFIG_SCRIPT_CONFIGS_H_
