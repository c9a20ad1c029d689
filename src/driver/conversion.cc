#include "driver/conversion.h"

namespace sulvaro {
namespace {

// "bengali" -> "Bengali"
std::string title(std::string_view name) {
  std::string out(name);
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
    out[0] = static_cast<char>(out[0] - 32);
  return out;
}

}  // namespace

std::unique_ptr<PageConverter> Conversion::make_converter() const {
  if (follow_scripts) return std::make_unique<PageConverter>(scripts, options);
  return std::make_unique<PageConverter>(*config, options);
}

std::vector<std::string> missing_table_reports(std::string_view name,
                                               const PageConverter& converter) {
  std::vector<std::string> reports;
  for (const Script* script : converter.missing_tables()) {
    reports.push_back("sulvaro: " + std::string(name) + ": no table for " +
                      title(script->name) + "; its text was converted as " +
                      title(converter.page_script()->name));
  }
  return reports;
}

}  // namespace sulvaro
