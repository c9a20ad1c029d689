#include "driver/cli.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/config_check.h"
#include "authoring/proof_sheet.h"
#include "config/builtin_tables.h"
#include "config/config.h"
#include "driver/batch.h"
#include "driver/conversion.h"
#include "driver/options.h"
#include "driver/pipes.h"
#include "driver/reports.h"
#include "io/ascii.h"
#include "io/error_text.h"
#include "io/output_sink.h"
#include "io/text_reader.h"
#include "iscii/script_names.h"
#include "render/convert_request.h"
#include "render/page_converter.h"

namespace sulvaro {
namespace {

// Writes `text` to `out`, and flushes it; the exit status.
int print_to(OutputSink& out, std::string_view text, int status) {
  out.append(text);
  if (out.flush()) return status;
  report_error("sulvaro: write error", out.error());
  return 1;
}

// Writes `text` to standard output; the exit status.
int print(std::string_view text, int status) {
  OutputSink out(stdout);
  return print_to(out, text, status);
}

// Closes an input file; standard input stays open.
struct CloseInput {
  void operator()(std::FILE* file) const {
    if (file != stdin) std::fclose(file);
  }
};
using InputFile = std::unique_ptr<std::FILE, CloseInput>;

// Converts each input onto standard output, each a page of its own; "-"
// is standard input.  Files that cannot be read are reported and passed
// over; a write error ends the run.  Returns the exit status.
int convert_to_standard_output(const Conversion& conversion, const Options& options) {
  // The sink buffers; standard output need not buffer again.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  widen_pipe(0);
  widen_pipe(1);
  OutputSink out(stdout);
  const std::unique_ptr<PageConverter> made = conversion.make_converter();
  PageConverter& converter = *made;
  int status = 0;
  for (const std::string& input : options.inputs) {
    const bool is_stdin = input == "-";
    const std::string name = is_stdin ? "standard input" : input;
    InputFile file(is_stdin ? stdin : std::fopen(input.c_str(), "rb"));
    if (file == nullptr) {
      report_error("sulvaro: " + name, errno);
      status = 1;
      continue;
    }
    TextReader in(file.get());
    const ConvertStatus converted = converter.convert(in, out);
    if (!options.quiet)
      for (const std::string& line : page_warnings(name, converter, in)) report(line);
    switch (converted) {
      case ConvertStatus::kOk: break;
      case ConvertStatus::kRunTooLong:
        // Never met here: convert() hands the line mode pieces of 999
        // bytes.  Kept so that the status is handled as it always was, with
        // the message older versions wrote on standard output, word for
        // word, since scripts look for it there.
        out.append("Buffer size exceeded 1000\n Exiting ...\n");
        if (out.flush()) return 1;
        [[fallthrough]];
      case ConvertStatus::kWriteError:
        report_error("sulvaro: write error", out.error());
        return 1;
      case ConvertStatus::kReadError:
        report_error("sulvaro: " + name, in.error());
        status = 1;
        break;
      case ConvertStatus::kStopped:  // no stop flag is set here
        return 1;
      case ConvertStatus::kTextFault:
        report(fault_message(name, *converter.fault()));
        status = 1;
        break;
    }
  }
  return status;
}

// Converts the inputs: a batch into a folder, or onto standard output.
int convert(const Conversion& conversion, Options options) {
  if (!options.output_folder.empty()) return run_batch(conversion, options);
  if (options.inputs.empty()) options.inputs.push_back("-");
  return convert_to_standard_output(conversion, options);
}

// Whether the file at `path` reads as a web page rather than a font
// specification file: its name, or a '<' on its first lines.
bool looks_like_a_page(const std::string& path, const FontSpec& spec) {
  const std::string name = ascii::lower(path);
  return name.ends_with(".html") || name.ends_with(".htm") ||
         (spec.indian_face + spec.roman_face + spec.table_path).find('<') !=
             std::string::npos;
}

// The line after a failure's "PATH: reason": which font specification
// file and line named the file, and where it was looked for.
std::string failure_context(const std::string& fontspec, const LoadReport& load_report,
                            const LoadError& error) {
  const std::string& table = load_report.spec.table_path;
  if (error.path == fontspec) return "";  // the font specification file itself
  if (looks_like_a_page(fontspec, load_report.spec))
    return "sulvaro: " + fontspec +
           ": this looks like a page, not a font specification "
           "file; the font specification file comes first: sulvaro FONTSPEC PAGE...";
  std::string context = "sulvaro: " + shown_name(fontspec) +
                        ":3: names the table file '" + shown_name(table) + "'";
  if (ascii::trim_blanks(table) != table) return context + ", with a blank at its edge";
  const std::string folder = std::filesystem::path(fontspec).parent_path().string();
  if (error.error_number == ENOENT && table[0] != '/' && !folder.empty())
    context += ", looked for in the working directory and in " + folder + "/";
  return context;
}

// Loads `fontspec` into `config`, and says what the loading saw:
// warnings (unless --quiet, or --check, which reports them itself), or
// the failure and where to look.  False after a failure.
bool load_reported(const std::string& fontspec, Config& config, LoadReport& load_report,
                   const Options& options) {
  const bool checking = options.action == Options::Action::kCheck;
  const std::optional<LoadError> error =
      load_config(fontspec, config, &load_report, {.keep_table_lines = checking});
  // A 0x1A byte that cut a file short may be why the rest fails.
  if (!checking && !options.quiet) {
    if (load_report.spec_cut_at >= 0)
      report(cut_warning(fontspec, load_report.spec_cut_at, "file", "read"));
    if (load_report.table_cut_at >= 0)
      report(
          cut_warning(load_report.table_file, load_report.table_cut_at, "table", "read"));
    if (!load_report.hidden_table.empty())
      report("sulvaro: warning: " + load_report.table_file +
             " in the working directory is used, not " + load_report.hidden_table +
             " beside " + fontspec + ", which differs from it");
  }
  if (!error) return true;
  report(error->message());
  if (const std::string context = failure_context(fontspec, load_report, *error);
      !context.empty())
    report(context);
  return false;
}

// The tables of each script: built in with --unicode, then those that
// --fontspec names.  False after reporting a file that cannot be loaded.
bool load_script_configs(const Options& options, Conversion& conversion) {
  if (options.unicode || options.to_iscii) {
    conversion.config_files.push_back("/proc/self/exe");  // the tables are built in
    for (const Script& script : iscii_scripts()) {
      conversion.configs.push_back(std::make_unique<Config>(builtin_config(script)));
      conversion.scripts.by_script[script.number] = conversion.configs.back().get();
    }
  }
  for (const Options::ScriptFontspec& named : options.script_fontspecs) {
    auto config = std::make_unique<Config>();
    LoadReport load_report;
    if (!load_reported(named.path, *config, load_report, options)) return false;
    conversion.config_files.insert(conversion.config_files.end(),
                                   {named.path, load_report.table_file});
    conversion.scripts.by_script[script_named(named.script)->number] = config.get();
    conversion.configs.push_back(std::move(config));
  }
  return true;
}

// Reports what loads but will not convert well, pointing at --check.
void warn_about_table(const std::string& fontspec, const Config& config,
                      const LoadReport& load_report) {
  const std::string more = " (sulvaro --check " + fontspec + " tells more)";
  if (config.table.size() == 0) {
    report("sulvaro: warning: " + load_report.table_file +
           " holds no record: ISCII text converts to nothing" + more);
  } else if (size_t unfound = config.table.unfound_records()) {
    report("sulvaro: warning: " + load_report.table_file +
           " is not sorted: " + std::to_string(unfound) +
           (unfound == 1 ? " key" : " keys") + " can never be found" + more);
  }
}

// Prints the findings about the configuration as they come, then a
// summary; the exit status.
int check(const std::string& fontspec, const Config& config,
          const LoadReport& load_report) {
  OutputSink out(stdout);
  size_t findings = 0, notes = 0;
  std::string line;
  check_config(fontspec, config, load_report, [&](const Finding& f) {
    line = f.file;
    if (f.line != 0) (line += ':') += std::to_string(f.line);
    if (f.count > 1) (line += '-') += std::to_string(f.last_line);
    line += f.note ? ": note: " : ": ";
    line += f.message;
    if (f.count > 1) line += " (" + std::to_string(f.count) + " lines)";
    line += "\n";
    out.append(line);
    ++(f.note ? notes : findings);
  });
  auto count = [](size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  };
  return print_to(out,
                  fontspec + ": " + (config.same_font() ? "same-font" : "two-font") +
                      " mode, " + count(config.table.size(), "record") + " from " +
                      load_report.table_file + "; " + count(findings, "finding") + ", " +
                      count(notes, "note") + "\n",
                  findings == 0 ? 0 : 1);
}

}  // namespace

int run_command_line(int argc, char** argv) {
  // A file-size limit makes a write fail (EFBIG), reported like a full
  // disk, instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  Options options;
  std::string error;
  if (!parse_options(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    report("sulvaro: " + error + "\nTry 'sulvaro --help' for more information.");
    return 2;
  }
  switch (options.action) {
    case Options::Action::kUsage:
      // The usage line and status of the filter's first versions, byte
      // for byte (the name it had then included): scripts test for them.
      // A pointer to the help goes to standard error, which they ignore.
      report("Try 'sulvaro --help' for more information.");
      return print("Usage : sulvaro.out <map_file_path>\n", 255);
    case Options::Action::kHelp: return print(kHelpText, 0);
    case Options::Action::kVersion: return print("sulvaro " SULVARO_VERSION "\n", 0);
    case Options::Action::kConvert:
    case Options::Action::kCheck:
    case Options::Action::kProof: break;
  }
  Conversion conversion;
  if (const std::string why =
          settle_options(convert_request(options), conversion.options);
      !why.empty()) {
    report("sulvaro: " + why);
    return 2;
  }
  const Script* script = conversion.options.script;
  if (options.follows_scripts()) {
    conversion.follow_scripts = true;
    if (!load_script_configs(options, conversion)) return 1;
  }
  if (options.unicode || options.to_iscii) return convert(conversion, options);
  Config& config = *conversion.configs.emplace_back(std::make_unique<Config>());
  LoadReport load_report;
  if (!load_reported(options.fontspec, config, load_report, options)) return 1;
  conversion.config_files.insert(conversion.config_files.end(),
                                 {options.fontspec, load_report.table_file});
  if (options.action == Options::Action::kCheck)
    return check(options.fontspec, config, load_report);
  if (options.action == Options::Action::kProof) {
    return print(proof_sheet(config, load_report.table_file,
                             script != nullptr ? *script : likely_script(config)),
                 0);
  }
  if (!options.quiet) warn_about_table(options.fontspec, config, load_report);
  conversion.scripts.page_table = &config;
  return convert(conversion, options);
}

}  // namespace sulvaro
