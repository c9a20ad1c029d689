// Throughput of the per-line hot path on the bundled Hindi sample page.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/font_spec.h"
#include "config/map_table.h"
#include "iscii/segment.h"
#include "render/line_splitter.h"

namespace sulvaro {
namespace {

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

const Config& devanagari() {
  static const Config config = [] {
    Config c;
    c.indian_fnt_nm = c.roman_fnt_nm = "Noto Sans Devanagari";
    if (load_map_table(SULVARO_SOURCE_DIR "/tables/devanagari.table", ":",
                       c.table) <= 0)
      std::abort();
    get_punc_lst(c.punc_lst, "= , . ; ! ?");
    return c;
  }();
  return config;
}

std::vector<std::string> page_lines() {
  std::vector<std::string> lines;
  std::istringstream page(read(SULVARO_SOURCE_DIR "/examples/devanagari.html"));
  for (std::string line; std::getline(page, line);) lines.push_back(line + "\n");
  return lines;
}

// Whole lines of the sample page, markup and all.
void BM_String2glyphs(benchmark::State& state) {
  const Config& config = devanagari();
  std::vector<std::string> lines = page_lines();
  std::string output, buffer;
  size_t bytes = 0;
  for (auto _ : state) {
    MarkupFlags flags;
    for (const std::string& line : lines) {
      string2glyphs(config, line, output, flags, buffer);
      benchmark::DoNotOptimize(output.data());
      bytes += line.size();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_String2glyphs);

// One long ISCII paragraph, without markup: segmentation and lookups.
void BM_Iscii2font(benchmark::State& state) {
  const Config& config = devanagari();
  std::string run;
  for (const std::string& line : page_lines())
    for (char c : line)
      if (static_cast<unsigned char>(c) >= 0x80) run += c;
  std::string out;
  for (auto _ : state) {
    out.clear();
    iscii2font(run, config.table, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * run.size()));
}
BENCHMARK(BM_Iscii2font);

}  // namespace
}  // namespace sulvaro

BENCHMARK_MAIN();
