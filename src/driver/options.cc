#include "driver/options.h"

#include <charconv>
#include <string_view>

namespace sulvaro {

const char kHelpText[] =
    "Usage: sulvaro [--html] [--charset NAME] FONTSPEC < PAGE > OUT\n"
    "       sulvaro [OPTIONS] FONTSPEC FILE...\n"
    "       sulvaro [OPTIONS] -o DIR FONTSPEC FILE|FOLDER...\n"
    "       sulvaro --check FONTSPEC\n"
    "       sulvaro --proof [--script NAME] FONTSPEC > PROOF.html\n"
    "\n"
    "Turns the ISCII passages of web pages into the glyph codes of a display\n"
    "font, wrapped in FONT elements, as a glyph map table says.\n"
    "\n"
    "      --html         HTML-aware: tags with attributes and across lines,\n"
    "                     FONT elements only where markup may stand, one\n"
    "                     hidden field per form, lines of any length\n"
    "      --charset NAME make the page declare the character set NAME\n"
    "                     (utf-8 with the Unicode tables)\n"
    "  -o, --output DIR   convert each FILE, and the pages found in each\n"
    "                     FOLDER, into DIR (FOLDER/x/y.html to DIR/x/y.html)\n"
    "  -j, --jobs N       convert N files at once (default: one per core)\n"
    "      --suffixes S   the pages in folders: names ending in one of the\n"
    "                     comma-separated S (default: .htm,.html)\n"
    "      --check        check FONTSPEC and its table for mistakes\n"
    "      --proof        write an HTML proof sheet of the table: what the\n"
    "                     font draws for each letter, sign and conjunct\n"
    "      --script NAME  the script of the proof sheet's Unicode text\n"
    "                     (devanagari ... malayalam; default: the table's)\n"    "  -h, --help         show this help\n"
    "      --version      show the version\n"
    "\n"
    "FILE '-' is standard input; without FILE, standard input is converted\n"
    "to standard output.\n"
    "\n"
    "FONTSPEC, the font specification file, has five lines: the Indian font\n"
    "face, the Roman font face (the same for one font for both scripts), the\n"
    "glyph map table's path (from the working directory, else beside\n"
    "FONTSPEC), the table's field delimiters between double quotes (\":\"\n"
    "without quotes), and the punctuation that keeps a FONT element open\n"
    "after an '='.  The table has a line per key: ISCII bytes, a delimiter,\n"
    "the glyph string; sorted by key bytes (LC_ALL=C sort).\n"
    "\n"
    "Exit status: 0 when every page was converted; 1 when a file could not\n"
    "be read or written, or --check found a mistake; 2 for wrong arguments;\n"
    "255, with the usage message, without any argument.\n";

namespace {

// Parses a whole number from 1 to 1024.
bool parse_jobs(std::string_view text, int& jobs) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  return error == std::errc() && end == text.data() + text.size() &&
         jobs >= 1 && jobs <= 1024;
}

std::vector<std::string> split_suffixes(std::string_view list) {
  std::vector<std::string> suffixes;
  for (size_t pos = 0; pos <= list.size();) {
    size_t comma = list.find(',', pos);
    if (comma == std::string_view::npos) comma = list.size();
    if (comma > pos) suffixes.emplace_back(list.substr(pos, comma - pos));
    pos = comma + 1;
  }
  return suffixes;
}

}  // namespace

bool parse_options(const std::vector<std::string>& args, Options& options,
                   std::string& error) {
  options = Options();
  if (args.empty()) return true;  // the usage message
  options.action = Options::Action::kConvert;
  std::vector<std::string> operands;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
      operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    // The option's name, and its value when it came attached.
    std::string name = arg, value;
    bool has_value = false;
    if (arg.compare(0, 2, "--") == 0) {
      if (size_t equals = arg.find('='); equals != std::string::npos) {
        name = arg.substr(0, equals);
        value = arg.substr(equals + 1);
        has_value = true;
      }
    } else if (arg.size() > 2) {
      name = arg.substr(0, 2);
      value = arg.substr(2);
      has_value = true;
    }
    auto take_value = [&]() {
      if (has_value) return true;
      if (i + 1 == args.size()) {
        error = "option '" + name + "' needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    auto no_value = [&]() {
      if (has_value) error = "option '" + name + "' takes no value";
      return !has_value;
    };
    if (name == "-h" || name == "--help") {
      if (!no_value()) return false;
      options.action = Options::Action::kHelp;
      return true;
    } else if (name == "--version") {
      if (!no_value()) return false;
      options.action = Options::Action::kVersion;
      return true;
    } else if (name == "--check" || name == "--proof") {
      if (!no_value()) return false;
      options.action = name == "--check" ? Options::Action::kCheck
                                         : Options::Action::kProof;
    } else if (name == "--html") {
      if (!no_value()) return false;
      options.html = true;
    } else if (name == "--charset") {
      if (!take_value()) return false;
      if (value.empty() ||
          value.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                  "0123456789-_.:") != std::string::npos) {
        error = "option '--charset' needs a character set name, not '" + value + "'";
        return false;
      }
      options.charset = value;
    } else if (name == "--script") {
      if (!take_value()) return false;
      options.script = value;
    } else if (name == "-o" || name == "--output") {
      if (!take_value()) return false;
      if (value.empty()) {
        error = "option '" + name + "' needs a folder";
        return false;
      }
      options.output_folder = value;
    } else if (name == "-j" || name == "--jobs") {
      if (!take_value()) return false;
      if (!parse_jobs(value, options.jobs)) {
        error = "option '" + name + "' needs a number from 1 to 1024, not '" +
                value + "'";
        return false;
      }
    } else if (name == "--suffixes") {
      if (!take_value()) return false;
      options.suffixes = split_suffixes(value);
      if (options.suffixes.empty()) {
        error = "option '--suffixes' needs at least one suffix";
        return false;
      }
    } else {
      error = "unknown option '" + arg + "'";
      return false;
    }
  }

  if (operands.empty()) {
    error = "missing font specification file";
    return false;
  }
  options.fontspec = operands.front();
  options.inputs.assign(operands.begin() + 1, operands.end());
  const bool converting = options.action == Options::Action::kConvert;
  if (!converting && !options.inputs.empty()) {
    error = "unexpected argument '" + options.inputs.front() + "'";
    return false;
  }
  if (!options.output_folder.empty() && (!converting || options.inputs.empty())) {
    error = converting ? "option '-o' needs files or folders to convert"
                       : "option '-o' goes with converting files";
    return false;
  }
  return true;
}

}  // namespace sulvaro
