#include "render/line_splitter.h"

#include <cstdlib>

#include "config/output.h"
#include "iscii/segment.h"

namespace sulvaro {
namespace {

constexpr size_t kRunLimit = 1000;

bool is_iscii(unsigned char c) { return c >= 0x80; }
bool is_text(unsigned char c) { return c != 0 && c < 0x80 && c != '\n'; }

// The end of the run that starts at `begin` and takes bytes while `take`.
template <typename Take>
size_t run_end(std::string_view line, size_t begin, Take take) {
  size_t end = begin;
  while (end < line.size() && take(static_cast<unsigned char>(line[end])))
    ++end;
  return end;
}

// Runs are limited to what the line loop can hand over.
void check_run_length(size_t length) {
  if (length >= kRunLimit) call_err();
}

}  // namespace

void call_err() {
  write_output("Buffer size exceeded 1000\n Exiting ...\n");
  flush_output();
  std::exit(1);
}

void string2glyphs(const Config& config, std::string_view input_str,
                   std::string& output_str, MarkupFlags& flags,
                   std::string& buffer) {
  const bool same_font = config.same_font();
  output_str.clear();
  size_t pos = 0;
  while (pos < input_str.size()) {
    const unsigned char c = input_str[pos];
    if (is_iscii(c)) {
      size_t end = run_end(input_str, pos, is_iscii);
      check_run_length(end - pos);
      if ((!flags.font_flag && !same_font) ||
          (!flags.body_flag && !flags.head_flag)) {
        flags.font_flag = flags.body_flag = flags.head_flag = true;
        output_str += "<FONT FACE=\"";
        output_str += config.indian_fnt_nm;
        output_str += "\">";
      }
      iscii2font(input_str.substr(pos, end - pos), config.table, output_str);
      pos = end;
    } else if (c <= 0x20 || from_punc_lst(config.punc_lst, c)) {
      output_str += static_cast<char>(c);
      ++pos;
    } else {
      size_t end = run_end(input_str, pos, is_text);
      if (end < input_str.size() && input_str[end] == '\n') ++end;
      check_run_length(end - pos);
      buffer.assign(input_str.substr(pos, end - pos));
      if (flags.font_flag && !same_font) {
        flags.font_flag = false;
        output_str += "</FONT>";
      }
      handle_ascii(config, buffer, output_str, flags);
      pos = end;
    }
  }
}

}  // namespace sulvaro
