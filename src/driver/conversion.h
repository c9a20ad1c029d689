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
#include "io/text_reader.h"
#include "render/page_converter.h"

namespace sulvaro {

struct Conversion {
  // Every Config the run loaded; the pointers below point into them.
  std::vector<std::unique_ptr<Config>> configs;
  // The table of each script, and the page's (FONTSPEC's) for the rest:
  // following the page's scripts, all of them; else the page's alone
  // converts everything.
  bool follow_scripts = false;
  ScriptConfigs scripts;
  ConvertOptions options;
  // The files the conversion depends on, for --update: the font
  // specification files and tables loaded, or the program itself.
  std::vector<std::string> config_files;

  std::unique_ptr<PageConverter> make_converter() const;
};

// The warnings, one a line, about the page `name` that `converter` has
// just converted from `in`: a 0x1A byte that cut it short, CR line ends
// that the DOS rules dropped, scripts its
// text switched to that have no table of their own, text that reads as
// UTF-8 (converted already):
//   "sulvaro: p.html: no table for Bengali; its text was converted as
//    Devanagari"
std::vector<std::string> page_warnings(std::string_view name,
                                       const PageConverter& converter,
                                       const TextReader& in);

}  // namespace sulvaro

#endif  // SULVARO_DRIVER_CONVERSION_H_
