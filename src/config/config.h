// The configuration a conversion runs with: the font faces, the
// punctuation set and the glyph map table, loaded from a font
// specification file and the table file it names.
//
//   Config config;
//   if (std::optional<LoadError> error = load_config("hindi.fontspec",
//                                                    config)) {
//     std::cerr << error->message() << "\n";  // "tables/x.table: No such..."
//   }
//
// A loaded Config is read-only: converters on several threads may share
// one.
#ifndef SULVARO_CONFIG_CONFIG_H_
#define SULVARO_CONFIG_CONFIG_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/font_spec.h"
#include "config/table_file.h"
#include "iscii/glyph_table.h"

namespace sulvaro {

struct Config {
  std::string indian_face;  // written into FONT elements and form fields
  std::string roman_face;   // only compared with indian_face
  Punctuation punctuation;
  GlyphTable table;

  // One face serves both scripts (the names are equal byte for byte):
  // FONT elements go around head and body instead of around ISCII text.
  bool same_font() const { return indian_face == roman_face; }
};

// Why a configuration could not be loaded.
struct LoadError {
  enum class Kind {
    kSystem,          // a file could not be opened or read: error_number says why
    kEmptyTablePath,  // the font specification file names no table file
    kTableTooLarge,   // the table's keys and glyphs take 4 GiB or more
    kLineTooLong,     // a line longer than kConfigLineLimit: no configuration file
    kFileTooLarge,    // a table file longer than kTableFileLimit
  };
  Kind kind = Kind::kSystem;
  std::string path;      // the file, as the font specification file or the
                         // caller gave it (the font specification file for
                         // kEmptyTablePath)
  int error_number = 0;  // the errno value, for kSystem
  size_t line = 0;       // the line, for kLineTooLong

  // "PATH: reason": the system's text for the error, as perror writes it
  // after a failed fopen() ("PATH: No such file or directory"); a table
  // too large "PATH: File too large"; "FONTSPEC:3: the table file's path
  // is empty"; "PATH:1: a line longer than 65536 bytes: ...".
  std::string message() const;
};

// What to keep while loading, beyond the configuration.
struct LoadOptions {
  bool keep_table_lines = false;  // LoadReport::table_lines, for the checker
};

// What the loading saw, for reports and the checker.
struct LoadReport {
  FontSpec spec;           // the five lines as read
  std::string table_file;  // the table file opened (maybe found beside)
  // A table beside the font specification file, with other bytes than
  // the one of the same name in the working directory that was opened
  // instead; empty when there is none.
  std::string hidden_table;
  TableLines table_lines;  // with LoadOptions::keep_table_lines
  // Where a 0x1A byte cut each file short (TextReader::cut_at()), or -1.
  int64_t spec_cut_at = -1;
  int64_t table_cut_at = -1;
};

// Loads the font specification file at `fontspec_path` and the table file
// it names into `config`.  A relative table path is taken from the
// working directory or, when it names nothing there, from the font
// specification file's folder (so "devanagari.table" beside
// "devanagari.fontspec" is found from anywhere).  Returns the first file
// that could not be opened or read, named as written; `config` is then
// incomplete.
std::optional<LoadError> load_config(const std::string& fontspec_path, Config& config,
                                     LoadReport* report = nullptr,
                                     LoadOptions options = {});

// The configuration from the bytes of a font specification file and of a
// table file, read with the same rules as the files; the table path on
// the font specification file's third line is not used.  `report`, if
// given, is filled as load_config() fills it.
Config parse_config(std::string_view fontspec, std::string_view table,
                    LoadReport* report = nullptr, LoadOptions options = {});

}  // namespace sulvaro

#endif  // SULVARO_CONFIG_CONFIG_H_
