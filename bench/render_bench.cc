// Throughput of the hot path on the bundled Hindi sample page, through the
// page converter as the program uses it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "config/config.h"
#include "iscii/syllable_cutter.h"
#include "render/page_converter.h"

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
    if (load_config(SULVARO_SOURCE_DIR "/tables/devanagari.fontspec", c)) std::abort();
    return c;
  }();
  return config;
}

const std::string& sample_page() {
  static const std::string page = read(SULVARO_SOURCE_DIR "/examples/devanagari.html");
  return page;
}

// The whole sample page, markup and all.
void BM_ConvertPage(benchmark::State& state) {
  PageConverter converter(devanagari());
  const std::string& page = sample_page();
  std::string output;
  for (auto _ : state) {
    output.clear();
    TextReader in(page);
    OutputSink out(output);
    converter.convert(in, out);
    benchmark::DoNotOptimize(output.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_ConvertPage);

// One long ISCII paragraph, without markup: segmentation and lookups.
void BM_RunGlyphs(benchmark::State& state) {
  const Config& config = devanagari();
  std::string run;
  for (char c : sample_page())
    if (static_cast<unsigned char>(c) >= 0x80) run += c;
  ByteBuffer out;
  for (auto _ : state) {
    out.clear();
    append_run_glyphs(run, config.table, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * run.size()));
}
BENCHMARK(BM_RunGlyphs);

}  // namespace
}  // namespace sulvaro

BENCHMARK_MAIN();
