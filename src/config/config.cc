#include "config/config.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "config/config_line.h"
#include "config/table_file.h"
#include "io/error_text.h"
#include "io/text_reader.h"

namespace sulvaro {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Opens `path` for reading, or records why it cannot be opened.
File open_file(const std::string& path, std::optional<LoadError>& error) {
  File file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (file == nullptr) error = LoadError{LoadError::Kind::kSystem, path, errno};
  return file;
}

// Whether the files at `a` and `b` hold different bytes.
bool differ(const std::string& a, const std::string& b) {
  std::ifstream one(a, std::ios::binary), other(b, std::ios::binary);
  return !std::equal(
      std::istreambuf_iterator<char>(one), std::istreambuf_iterator<char>(),
      std::istreambuf_iterator<char>(other), std::istreambuf_iterator<char>());
}

// Opens the table file: the path from the working directory, or, when a
// relative path names nothing there, from the font specification file's
// folder (`report.table_file` says which).  A table beside the font
// specification file that one in the working directory hides, with other
// bytes, is noted in `report.hidden_table`.  A failure is reported with
// the path as written.
File open_table(const std::string& table_path, const std::string& fontspec_path,
                std::optional<LoadError>& error, LoadReport& report) {
  report.table_file = table_path;
  if (table_path.empty()) {
    error = LoadError{LoadError::Kind::kEmptyTablePath, fontspec_path, 0};
    return File(nullptr, std::fclose);
  }
  File file = open_file(table_path, error);
  const std::filesystem::path folder = std::filesystem::path(fontspec_path).parent_path();
  if (table_path[0] == '/' || folder.empty()) return file;
  const std::string beside_path = (folder / table_path).string();
  if (file != nullptr) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(beside_path, ignored) &&
        !std::filesystem::equivalent(table_path, beside_path, ignored) &&
        differ(table_path, beside_path))
      report.hidden_table = beside_path;
    return file;
  }
  if (error->error_number != ENOENT) return file;
  std::optional<LoadError> beside_error;
  File beside = open_file(beside_path, beside_error);
  if (beside != nullptr) {
    error.reset();
    report.table_file = beside_path;
  }
  return beside;
}

void apply_font_spec(const FontSpec& spec, Config& config) {
  config.indian_face = spec.indian_face;
  config.roman_face = spec.roman_face;
  config.punctuation = parse_punctuation(spec.punctuation_line);
}

}  // namespace

std::string LoadError::message() const {
  switch (kind) {
    case Kind::kSystem: break;
    case Kind::kEmptyTablePath:
      return shown_name(path) + ":3: the table file's path is empty";
    case Kind::kTableTooLarge: return shown_name(path) + ": " + error_text(EFBIG);
    case Kind::kLineTooLong:
      return shown_name(path) + ":" + std::to_string(line) + ": a line longer than " +
             std::to_string(kConfigLineLimit) +
             " bytes: this is no font specification file or glyph table";
    case Kind::kFileTooLarge:
      return shown_name(path) + ": larger than " + std::to_string(kTableFileLimit >> 20) +
             " MB: this is no glyph table";
  }
  return shown_name(path) + ": " + error_text(error_number);
}

std::optional<LoadError> load_config(const std::string& fontspec_path, Config& config,
                                     LoadReport* report, LoadOptions options) {
  LoadReport own_report;
  if (report == nullptr) report = &own_report;
  std::optional<LoadError> error;
  FontSpec& spec = report->spec;
  {
    File file = open_file(fontspec_path, error);
    if (file == nullptr) return error;
    TextReader reader(file.get());
    size_t too_long_line = 0;
    spec = read_font_spec(reader, &too_long_line);
    if (reader.error() != 0)
      return LoadError{LoadError::Kind::kSystem, fontspec_path, reader.error()};
    if (too_long_line != 0)
      return LoadError{LoadError::Kind::kLineTooLong, fontspec_path, 0, too_long_line};
    report->spec_cut_at = reader.cut_at();
  }
  apply_font_spec(spec, config);

  File file = open_table(spec.table_path, fontspec_path, error, *report);
  if (file == nullptr) return error;
  // The table's bytes take no more room than its file: room made at once
  // saves the copies and the slack of growing (up to a size where a
  // file is more likely junk than records).
  std::error_code size_error;
  const uintmax_t file_size = std::filesystem::file_size(report->table_file, size_error);
  if (!size_error && file_size > kTableFileLimit)
    return LoadError{LoadError::Kind::kFileTooLarge, spec.table_path};
  if (!size_error && file_size <= (uintmax_t{256} << 20)) config.table.reserve(file_size);
  TextReader reader(file.get());
  const TableStop stop =
      read_glyph_table(reader, parse_delimiters(spec.delimiter_line), config.table,
                       options.keep_table_lines ? &report->table_lines : nullptr);
  if (reader.error() != 0)
    return LoadError{LoadError::Kind::kSystem, spec.table_path, reader.error()};
  switch (stop.why) {
    case TableStop::Why::kNone: break;
    case TableStop::Why::kTooManyBytes:
      return LoadError{LoadError::Kind::kTableTooLarge, spec.table_path};
    case TableStop::Why::kLineTooLong:
      return LoadError{LoadError::Kind::kLineTooLong, spec.table_path, 0, stop.line};
    case TableStop::Why::kFileTooLarge:
      return LoadError{LoadError::Kind::kFileTooLarge, spec.table_path};
  }
  report->table_cut_at = reader.cut_at();
  return std::nullopt;
}

Config parse_config(std::string_view fontspec, std::string_view table, LoadReport* report,
                    LoadOptions options) {
  LoadReport own_report;
  if (report == nullptr) report = &own_report;
  Config config;
  TextReader spec_reader(fontspec);
  report->spec = read_font_spec(spec_reader);
  report->spec_cut_at = spec_reader.cut_at();
  report->table_file = report->spec.table_path;
  apply_font_spec(report->spec, config);
  TextReader table_reader(table);
  read_glyph_table(table_reader, parse_delimiters(report->spec.delimiter_line),
                   config.table,
                   options.keep_table_lines ? &report->table_lines : nullptr);
  report->table_cut_at = table_reader.cut_at();
  return config;
}

}  // namespace sulvaro
