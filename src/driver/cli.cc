#include "driver/cli.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "config/config.h"
#include "io/error_text.h"
#include "io/output_sink.h"
#include "io/text_reader.h"
#include "render/page_converter.h"

namespace sulvaro {
namespace {

// Writes a report to standard error in one write.
void report(std::string_view message) {
  std::string line(message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Writes "what: <system text>" to standard error, as perror does.
void report_error(std::string_view what, int error_number) {
  report(std::string(what) + ": " + error_text(error_number));
}

// Converts standard input onto standard output; returns the exit status.
int filter(const Config& config) {
  // The sink buffers; standard output need not buffer again.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  TextReader in(stdin);
  OutputSink out(stdout);
  PageConverter converter(config);
  switch (converter.convert(in, out)) {
    case ConvertStatus::kOk:
      return 0;
    case ConvertStatus::kRunTooLong:
      out.append("Buffer size exceeded 1000\n Exiting ...\n");
      if (out.flush()) return 1;
      [[fallthrough]];
    case ConvertStatus::kWriteError:
      report_error("sulvaro: write error", out.error());
      return 1;
    case ConvertStatus::kReadError:
      report_error("sulvaro: standard input", in.error());
      return 1;
  }
  return 1;
}

}  // namespace

int run_command_line(int argc, char** argv) {
  if (argc <= 1) {
    OutputSink out(stdout);
    out.append("Usage : sulvaro.out <map_file_path>\n");
    if (out.flush()) return 255;
    report_error("sulvaro: write error", out.error());
    return 1;
  }
  Config config;
  if (std::optional<LoadError> error = load_config(argv[1], config)) {
    report(error->message());
    return 1;
  }
  return filter(config);
}

}  // namespace sulvaro
