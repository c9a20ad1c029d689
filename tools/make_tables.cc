// make_tables DIR: writes the Unicode glyph map tables into DIR.
#include <cstdio>
#include <fstream>
#include <string>

#include "glyph_tables.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_tables DIR\n", stderr);
    // Status 2 marks a wrong argument count, apart from 1 for a table that could not be written.
    return 2;
  }
  for (const sulvaro::Script& script : sulvaro::iscii_scripts()) {
    std::string path = std::string(argv[1]) + "/" + std::string(script.name) + ".table";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << sulvaro::tables::glyph_map_table(script);
    // The stream tests false if opening the file or writing the table failed, so a missing DIR
    // stops the run here.
    if (!out.flush()) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
