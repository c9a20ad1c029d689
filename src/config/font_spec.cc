#include "config/font_spec.h"

#include <cerrno>
#include <cstdio>

#include "config/output.h"
#include "config/text_reader.h"

namespace sulvaro {

std::string get_dlmt(std::string_view line) {
  size_t open = line.find('"');
  if (open == std::string_view::npos) return ":";
  std::string_view rest = line.substr(open + 1);
  return std::string(rest.substr(0, rest.find('"')));
}

void get_punc_lst(PuncList& punc_lst, std::string_view line) {
  punc_lst.reset();
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  for (unsigned char c : line.substr(equals + 1)) {
    if (c == 0xFF) break;  // the byte that ends the list
    if (c != ' ') punc_lst.set(c);
  }
}

int get_fnt_spec(const std::string& filename, Config& config) {
  std::FILE* file = std::fopen(filename.c_str(), "rb");
  if (file == nullptr) {
    report_error(filename, errno);
    return -1;
  }
  TextReader reader(file);
  std::string map_fl_nm, dlmt_line, punc_line;
  fgetline(config.indian_fnt_nm, reader);
  fgetline(config.roman_fnt_nm, reader);
  fgetline(map_fl_nm, reader);
  fgetline(dlmt_line, reader);
  fgetline(punc_line, reader);
  std::fclose(file);
  if (reader.error() != 0) {
    report_error(filename, reader.error());
    return -1;
  }
  int count = load_map_table(map_fl_nm, get_dlmt(dlmt_line), config.table);
  get_punc_lst(config.punc_lst, punc_line);
  return count;
}

}  // namespace sulvaro
