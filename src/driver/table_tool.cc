/*
 * Implements the sulvaro-table command. run_table_tool drops the program name and picks help,
 * version, build or show from the first argument. build reads a source, compiles it and writes the
 * table to standard output. show gathers its options and the table path, reads the table and
 * writes it back as a source. Both read through read_whole_file, which stops as soon as
 * why_no_table finds the input too large or a line too long. The exit status is 2 for bad
 * arguments, 1 for a failed read, compile or write, and 0 otherwise.
 */
#include "driver/table_tool.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/table_source.h"
#include "config/config_line.h"
#include "config/table_file.h"
#include "driver/reports.h"
#include "io/error_text.h"
#include "io/output_sink.h"

namespace sulvaro {
namespace {

const char kUsage[] =
    "Usage: sulvaro-table build SOURCE > TABLE\n"
    "       sulvaro-table show TABLE [--script NAME] [--delimiters D] > SOURCE\n"
    "\n"
    "build compiles a table source (keys as Unicode text of the script it\n"
    "names, or ISCII bytes as \\xNN; glyph text as UTF-8 or one byte per\n"
    "character) into the sorted table file sulvaro reads.  show writes a\n"
    "table file back as a source, keys in the script NAME where they read\n"
    "so, split on the delimiters D (default \":\").\n";

// Returns 2 so that every caller can return its result directly as the exit status.
int usage_error(const std::string& message) {
  report("sulvaro-table: " + message +
         "\nTry 'sulvaro-table --help' for more information.");
  return 2;
}

// Why `bytes`, the start of a file read so far, can be no table or
// source: a line or the whole longer than a table file's; empty when it
// can.  `new_bytes` are the last bytes read; `lines` and `line_length`
// (the LF bytes before the last line, and its length) are brought up to
// date.
std::string why_no_table(std::string_view bytes, size_t new_bytes, size_t& lines,
                         size_t& line_length) {
  // The total size is tested first, so an oversized file is refused even when its lines are short;
  // the limit shifted right by 20 is shown in whole megabytes, rounded down.
  if (bytes.size() > kTableFileLimit)
    return ": larger than " + std::to_string(kTableFileLimit >> 20) +
           " MB: this is no table";
  // Only the bytes just read are scanned, so the counts advance in time linear in the file however
  // it is split into blocks.
  const std::string_view added = bytes.substr(bytes.size() - new_bytes);
  const size_t last_lf = added.rfind('\n');
  // With no LF among the new bytes, the last line continues across the block boundary.
  if (last_lf == std::string_view::npos) {
    line_length += added.size();
  } else {
    lines += std::count(added.begin(), added.end(), '\n');
    // For new bytes "ab\ncd", last_lf is 2 and the last line has 5 - 2 - 1 = 2 bytes so far.
    line_length = added.size() - last_lf - 1;
  }
  if (line_length <= kConfigLineLimit) return "";
  // lines + 1 is the 1-based number of the line that went over the limit.
  return ":" + std::to_string(lines + 1) + ": a line longer than " +
         std::to_string(kConfigLineLimit) + " bytes: this is no table";
}

// Reads the whole file at `path` into `bytes`; false after reporting.
bool read_whole_file(const std::string& path, std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    report_error("sulvaro-table: " + shown_name(path), errno);
    return false;
  }
  char block[65536];
  size_t got, lines = 0, line_length = 0;
  std::string why;
  // The loop ends at end of file, on a read error, or after the first block that makes why
  // non-empty, so an oversized input is never read to its end.
  while (why.empty() && (got = std::fread(block, 1, sizeof block, file)) > 0) {
    bytes.append(block, got);
    why = why_no_table(bytes, got, lines, line_length);
  }
  const bool failed = std::ferror(file);
  // errno is saved before fclose, which may change it.
  const int error_number = errno;
  std::fclose(file);
  if (failed) report_error("sulvaro-table: " + shown_name(path), error_number);
  if (!why.empty()) report("sulvaro-table: " + shown_name(path) + why);
  return !failed && why.empty();
}

// The sink's flush result decides the status, so a failed write to standard output gives 1 after a
// report.
int write_out(const std::string& text) {
  OutputSink out(stdout);
  out.append(text);
  if (out.flush()) return 0;
  report_error("sulvaro-table: write error", out.error());
  return 1;
}

int build(const std::string& path) {
  std::string source, table;
  if (!read_whole_file(path, source)) return 1;
  std::vector<SourceError> errors;
  // On failure every SourceError is reported with the path and its line, and nothing is written to
  // standard output.
  if (!compile_table_source(source, table, errors)) {
    for (const SourceError& e : errors)
      report(path + ":" + std::to_string(e.line) + ": " + e.message);
    return 1;
  }
  return write_out(table);
}

int show(const std::vector<std::string>& args) {
  std::string path, delimiters = ":";
  // Stays null unless --script names a known script, and is passed as is to table_to_source.
  const Script* script = nullptr;
  // Options and the path may come in any order, and a repeated option keeps its last value.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--script" || arg == "--delimiters") {
      if (i + 1 == args.size()) return usage_error("option '" + arg + "' needs a value");
      const std::string& value = args[++i];
      if (arg == "--delimiters") {
        delimiters = value;
      } else if ((script = find_script(value)) == nullptr) {
        return usage_error("unknown script '" + value + "'");
      }
    } else if (!arg.empty() && arg[0] == '-') {
      return usage_error("unknown option '" + arg + "'");
    } else if (path.empty()) {
      path = arg;
    } else {
      return usage_error("unexpected argument '" + arg + "'");
    }
  }
  if (path.empty()) return usage_error("missing table file");
  std::string table;
  if (!read_whole_file(path, table)) return 1;
  return write_out(table_to_source(table, delimiters, script));
}

}  // namespace

int run_table_tool(int argc, char** argv) {
  // Leaves out argv[0], the program name.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage_error("missing command (build or show)");
  // A copy, taken before the erase below moves the elements.
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "--help" || command == "-h") return write_out(kUsage);
  if (command == "--version") return write_out("sulvaro-table " SULVARO_VERSION "\n");
  if (command == "build") {
    // build takes exactly one argument and no options.
    if (args.size() != 1) return usage_error("build takes one source file");
    return build(args[0]);
  }
  if (command == "show") return show(args);
  return usage_error("unknown command '" + command + "'");
}

}  // namespace sulvaro
