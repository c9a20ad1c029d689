// libFuzzer target: the table checker and the table source compiler and
// writer (`sulvaro --check`, `sulvaro-table build` and `show`) on
// arbitrary font specification files, tables and sources.
//
// Input: a font specification file, 0x00, a table file, 0x00, a table
// source.
//
// Properties, besides finishing without a sanitizer report:
//   - every finding of the checker names a line the files have;
//   - the indexed lookup finds what the plain binary search finds;
//   - a compiled table written back as a source compiles to the same
//     bytes;
//   - a table that is sorted, has no key twice, keys of ISCII bytes alone
//     and splits on one delimiter, written as a source and compiled, has
//     the same records.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/config_check.h"
#include "authoring/table_source.h"
#include "config/config.h"
#include "fuzz_input.h"
#include "iscii/iscii.h"
#include "iscii/unicode_chart.h"

namespace sulvaro::fuzz {
namespace {

using Records = std::vector<std::pair<std::string, std::string>>;

Records records_of(const GlyphTable& table) {
  Records records;
  for (size_t i = 0; i < table.size(); ++i)
    records.emplace_back(table.key(i), table.glyphs(i));
  return records;
}

Records read_records(std::string_view table_bytes) {
  GlyphTable table;
  TextReader reader(table_bytes);
  read_glyph_table(reader, ":", table);
  return records_of(table);
}

size_t lines_in(std::string_view bytes) {
  size_t lines = 1;
  for (char c : bytes) lines += c == '\n';
  return lines;
}

void check_checker(std::string_view fontspec, std::string_view table) {
  LoadReport report;
  const Config config =
      parse_config(fontspec, table, &report, {.keep_table_lines = true});
  for (const Finding& finding : check_config("x.fontspec", config, report)) {
    const std::string_view file = finding.file == "x.fontspec" ? fontspec : table;
    require(finding.line <= lines_in(file), "a finding names a line the file has");
  }
  for (size_t i = 0; i < config.table.size(); ++i)
    require(config.table.find(config.table.key(i)) ==
                config.table.search(config.table.key(i)),
            "a key is found as the search finds it");
}

// Whether the records are in strictly increasing key order, with keys of
// ISCII bytes alone: the tables a source gives back.
bool sorted_unique_iscii(const Records& records) {
  for (size_t i = 0; i < records.size(); ++i) {
    if (i > 0 && !(records[i - 1].first < records[i].first)) return false;
    for (char c : records[i].first)
      if (!iscii::is_iscii(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

void check_round_trips(std::string_view table, std::string_view source) {
  const Script* script = find_script("devanagari");
  std::string compiled, again;
  std::vector<SourceError> errors;
  if (compile_table_source(source, compiled, errors)) {
    require(compile_table_source(table_to_source(compiled, ":", script), again, errors),
            "a compiled table written back compiles");
    require(again == compiled,
            "a compiled table written back compiles to the same bytes");
  }
  const Records records = read_records(table);
  if (sorted_unique_iscii(records)) {
    for (const Script* with : {script, static_cast<const Script*>(nullptr)}) {
      require(compile_table_source(table_to_source(table, ":", with), compiled, errors),
              "a sorted table written as a source compiles");
      require(read_records(compiled) == records,
              "a sorted table comes back with the same records");
    }
  }
}

}  // namespace
}  // namespace sulvaro::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sulvaro::fuzz;
  FuzzInput input(data, size);
  const std::string_view fontspec = input.part();
  const std::string_view table = input.part();
  const std::string_view source = input.rest();
  check_checker(fontspec, table);
  check_round_trips(table, source);
  return 0;
}
