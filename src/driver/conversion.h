// What a run of the command line converts with: the configurations it
// loaded, kept alive for every converter, and the options of the
// conversion.  Each thread makes its own converter from one Conversion.
//
//   Conversion conversion;        // filled by the command line
//   std::unique_ptr<PageConverter> converter = conversion.make_converter();
#ifndef SULVARO_DRIVER_CONVERSION_H_
#define SULVARO_DRIVER_CONVERSION_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "config/script_configs.h"
#include "render/page_converter.h"

namespace sulvaro {

struct Conversion {
  // Every Config the run loaded; the pointers below point into them.
  std::vector<std::unique_ptr<Config>> configs;
  // Following the page's scripts: the table of each script.
  bool follow_scripts = false;
  ScriptConfigs scripts;
  // Else the one table.
  const Config* config = nullptr;
  ConvertOptions options;

  std::unique_ptr<PageConverter> make_converter() const;
};

// The reports, one a line, for a page `name` whose text switched to
// scripts without a table of their own:
//   "sulvaro: p.html: no table for Bengali; its text was converted as
//    Devanagari"
std::vector<std::string> missing_table_reports(std::string_view name,
                                               const PageConverter& converter);

}  // namespace sulvaro

#endif  // SULVARO_DRIVER_CONVERSION_H_
