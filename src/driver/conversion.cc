/*
 * Builds converters from a Conversion and turns what one page's conversion left in its converter
 * and reader into report lines. make_converter chooses between following each script's own table
 * and converting everything with the page table alone. page_warnings reads flags that the last
 * convert() set, so it belongs right after that call, before the converter takes the next page.
 */
#include "driver/conversion.h"

#include "driver/reports.h"

namespace sulvaro {
namespace {

// "bengali" -> "Bengali"
std::string title(std::string_view name) {
  // Only an ASCII lowercase first letter is raised, by subtracting 32 ('b', 98, becomes 'B', 66);
  // an empty name comes back empty and any other first byte is left as it is.
  std::string out(name);
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
    out[0] = static_cast<char>(out[0] - 32);
  return out;
}

}  // namespace

std::unique_ptr<PageConverter> Conversion::make_converter() const {
  // Following scripts, the converter gets the whole ScriptConfigs; otherwise page_table is
  // dereferenced, so it must be set before this call.
  if (follow_scripts) return std::make_unique<PageConverter>(scripts, options);
  return std::make_unique<PageConverter>(*scripts.page_table, options);
}

std::vector<std::string> page_warnings(std::string_view name,
                                       const PageConverter& converter,
                                       const TextReader& in) {
  std::vector<std::string> reports;
  // A negative cut_at() means no cut was seen; zero or more is the position handed to cut_warning.
  if (in.cut_at() >= 0)
    reports.push_back(cut_warning(name, in.cut_at(), "page", "converted"));
  if (in.dropped_lone_cr())
    reports.push_back("sulvaro: " + std::string(name) +
                      ": warning: it has CR line ends with no LF after them, which "
                      "the line-by-line mode drops, so those lines ran together; "
                      "--html and --text keep them");
  if (converter.kept_iscii_in_markup())
    reports.push_back("sulvaro: " + std::string(name) +
                      ": warning: ISCII text in a comment, a script or another part of "
                      "markup went out unconverted: the table's glyph codes there would "
                      "have ended or changed it");
  if (converter.missed_charset_declaration())
    reports.push_back("sulvaro: " + std::string(name) +
                      ": warning: a META tag longer than 4 MB went out as it was: if it "
                      "declares a character set, --charset did not rewrite it");
  if (converter.looked_like_utf8())
    reports.push_back("sulvaro: " + std::string(name) +
                      ": warning: it reads as UTF-8 text, as a page converted already "
                      "does; converted again, its letters turn into others");
  // One line for each script the page switched to without a table of its own, naming the script
  // whose table was used instead; both names are title-cased.
  for (const Script* script : converter.missing_tables()) {
    reports.push_back("sulvaro: " + std::string(name) + ": no table for " +
                      title(script->name) + "; its text was converted as " +
                      title(converter.page_script()->name));
  }
  return reports;
}

}  // namespace sulvaro
