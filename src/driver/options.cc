/*
 * Parses the arguments into Options: each one is an operand, the "--" end marker, or an option
 * looked up in kOptionSpecs, whose apply function sets fields and checks the value. After the last
 * argument, check_operands splits the operands into FONTSPEC and inputs and, through
 * check_combinations, refuses options that do not fit together or with the action. An empty
 * argument list leaves Options at its defaults, and --help or --version ends the parse at once,
 * leaving later arguments unchecked. convert_request copies the conversion fields for rendering,
 * and option_names lists every spelling in the table.
 */
#include "driver/options.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "io/ascii.h"
#include "iscii/script_names.h"
#include "render/convert_request.h"

namespace sulvaro {

// Written by hand rather than made from kOptionSpecs, so an option added to the table needs its
// line here too.
const char kHelpText[] =
    "Usage: sulvaro [--html] [--charset NAME] FONTSPEC < PAGE > OUT\n"
    "       sulvaro [OPTIONS] FONTSPEC FILE...\n"
    "       sulvaro [OPTIONS] -o DIR FONTSPEC FILE|FOLDER...\n"
    "       sulvaro --unicode [--html | --text] [OPTIONS] [FILE...]\n"
    "       sulvaro --to-iscii [--html] [--script NAME] [OPTIONS] [FILE...]\n"
    "       sulvaro --check FONTSPEC\n"
    "       sulvaro --proof [--script NAME] FONTSPEC > PROOF.html\n"
    "\n"
    "Turns the ISCII passages of web pages into the glyph codes of a display\n"
    "font, wrapped in FONT elements, as a glyph map table says.\n"
    "\n"
    "      --html         HTML-aware: tags as a browser finds them, a FONT\n"
    "                     element around each passage where a parser keeps\n"
    "                     it, one hidden field per form, any line length\n"
    "      --text         plain text: convert every ISCII run, add no markup\n"
    "      --charset NAME make the page declare the character set NAME\n"
    "                     (utf-8 with the Unicode tables)\n"
    "      --unicode      the nine Unicode tables built in, no FONTSPEC: UTF-8\n"
    "                     pages (declared so with --html) or text\n"
    "      --to-iscii     the other way: UTF-8 text (or with --html, the text\n"
    "                     of a UTF-8 page, which then declares its ISCII\n"
    "                     charset) into ISCII, starting in --script NAME\n"
    "      --errors E     what ISCII cannot carry (--to-iscii), or bytes that\n"
    "                     are no ISCII text (--unicode --text, then read as\n"
    "                     ICU reads them): strict stops there, replace writes\n"
    "                     a substitute, ignore leaves them out\n"
    "      --script NAME  the pages' script, over their charset declaration:\n"
    "                     a script (devanagari ... malayalam) or an ISCII\n"
    "                     charset name (x-iscii-be, iscii-tml, windows-57002)\n"
    "      --fontspec SCRIPT=FILE\n"
    "                     the font specification file for text in SCRIPT\n"
    "                     (repeatable); other scripts use FONTSPEC's table\n"
    "  -o, --output DIR   convert each FILE, and the pages found in each\n"
    "                     FOLDER, into DIR (FOLDER/x/y.html to DIR/x/y.html)\n"
    "  -j, --jobs N       convert N files at once (default: one per core)\n"
    "      --update       convert only the pages whose output is missing, or\n"
    "                     older than the page or the configuration\n"
    "      --sync         write each page to the disk before it takes its\n"
    "                     name, so that it outlives a power cut\n"
    "      --suffixes S   the pages in folders: names ending in one of the\n"
    "                     comma-separated S (default: .htm,.html)\n"
    "      --check        check FONTSPEC and its table for mistakes\n"
    "      --proof        write an HTML proof sheet of the table: what the\n"
    "                     font draws for each letter, sign and conjunct\n"
    "                     (--script NAME: of its Unicode text; default: the\n"
    "                     table's)\n"
    "  -q, --quiet        no warnings: only failures are reported\n"
    "  -h, --help         show this help\n"
    "      --version      show the version\n"
    "\n"
    "FILE '-' is standard input; without FILE, standard input is converted\n"
    "to standard output.\n"
    "\n"
    "With --unicode, --text, --script or --fontspec, each page is read in\n"
    "its own script: --script, else its charset declaration (<META\n"
    "CHARSET>), else Devanagari; an ATR code (0xEF and a script letter)\n"
    "switches scripts until the line ends.  Without them, every passage is\n"
    "converted with FONTSPEC's table, as always.\n"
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
    "be read or written, --errors strict met what it names, or --check found\n"
    "a mistake; 2 for wrong arguments;\n"
    "255, with the usage message, without any argument.\n";

namespace {

// Parses a whole number from 1 to 1024.
bool parse_jobs(std::string_view text, int& jobs) {
  // from_chars takes an optional '-' but no '+' or blanks: "-3", "0" and "2000" fail the range,
  // "+4" and " 4" fail to parse, and "4x" stops at 'x' and fails the end check.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  return error == std::errc() && end == text.data() + text.size() && jobs >= 1 &&
         jobs <= 1024;
}

// The comma-separated suffixes of `list`, blanks around each dropped.
std::vector<std::string> split_suffixes(std::string_view list) {
  std::vector<std::string> suffixes;
  // The <= visits a last, empty piece after a trailing comma; pos then moves past the end and the
  // loop stops. ".htm, ,.html," gives [".htm", ".html"], and "" gives nothing, which --suffixes
  // refuses.
  for (size_t pos = 0; pos <= list.size();) {
    size_t comma = list.find(',', pos);
    if (comma == std::string_view::npos) comma = list.size();
    const std::string_view suffix = ascii::trim_blanks(list.substr(pos, comma - pos));
    if (!suffix.empty()) suffixes.emplace_back(suffix);
    pos = comma + 1;
  }
  return suffixes;
}

// An option: its names, whether it takes a value, and what it does to
// the options; false, with the reason in `error`, for a wrong value.
struct OptionSpec {
  // The one-letter spelling, tried by find_option besides the long one.
  const char* short_name;  // "-o", or nullptr
  const char* long_name;   // "--output"
  bool takes_value;
  // Gets the option's name as written, "-o" or "--output", so its messages repeat the spelling
  // used.
  bool (*apply)(const std::string& name, const std::string& value, Options& options,
                std::string& error);
};

using Action = Options::Action;

// Sets the action of --check or --proof; false when the other was given.
bool set_action(Action action, Options& options, std::string& error) {
  // Giving the same action twice is allowed; once one of --check and --proof is set, the other is
  // refused.
  if (options.action != Action::kConvert && options.action != action) {
    error = "options '--check' and '--proof' cannot go together";
    return false;
  }
  options.action = action;
  return true;
}

// find_option searches in this order and option_names lists in it.
const OptionSpec kOptionSpecs[] = {
    {"-h", "--help", false,
     [](const std::string&, const std::string&, Options& o, std::string&) {
       o.action = Action::kHelp;
       return true;
     }},
    {nullptr, "--version", false,
     [](const std::string&, const std::string&, Options& o, std::string&) {
       o.action = Action::kVersion;
       return true;
     }},
    {nullptr, "--check", false,
     [](const std::string&, const std::string&, Options& o, std::string& error) {
       return set_action(Action::kCheck, o, error);
     }},
    {nullptr, "--proof", false,
     [](const std::string&, const std::string&, Options& o, std::string& error) {
       return set_action(Action::kProof, o, error);
     }},
    {nullptr, "--html", false,
     [](const std::string&, const std::string&, Options& o, std::string&) {
       o.html = true;
       return true;
     }},
    {"-q", "--quiet", false,
     [](const std::string&, const std::string&, Options& o, std::string&) {
       o.quiet = true;
       return true;
     }},
    {nullptr, "--text", false,
     [](const std::string&, const std::string&, Options& o, std::string&) {
       o.text = true;
       return true;
     }},
    {nullptr, "--unicode", false,
     [](const std::string&, const std::string&, Options& o, std::string&) {
       o.unicode = true;
       return true;
     }},
    {nullptr, "--to-iscii", false,
     [](const std::string&, const std::string&, Options& o, std::string&) {
       o.to_iscii = true;
       return true;
     }},
    {nullptr, "--errors", true,
     [](const std::string&, const std::string& value, Options& o, std::string& error) {
       // The value is stored even when errors_error finds it wrong; the false return ends the
       // parse anyway.
       error = errors_error(value);
       o.errors = value;
       return error.empty();
     }},
    {nullptr, "--fontspec", true,
     [](const std::string&, const std::string& value, Options& o, std::string& error) {
       // Needs an '=', a file after it and a known script before it: "bengali=b.spec" gives script
       // "bengali" and path "b.spec". Each occurrence is kept, and load_script_configs lets a
       // later one for the same script take its table.
       const size_t equals = value.find('=');
       if (equals == std::string::npos || equals + 1 == value.size() ||
           script_named(value.substr(0, equals)) == nullptr) {
         error =
             "option '--fontspec' needs SCRIPT=FILE, a script name such as "
             "bengali and a font specification file, not '" +
             value + "'";
         return false;
       }
       o.script_fontspecs.push_back({value.substr(0, equals), value.substr(equals + 1)});
       return true;
     }},
    {nullptr, "--charset", true,
     [](const std::string&, const std::string& value, Options& o, std::string& error) {
       error = charset_name_error(value);
       o.charset = value;
       return error.empty();
     }},
    {nullptr, "--script", true,
     [](const std::string&, const std::string& value, Options& o, std::string&) {
       // Not checked here, unlike --errors and --charset.
       o.script = value;
       return true;
     }},
    {"-o", "--output", true,
     [](const std::string& name, const std::string& value, Options& o,
        std::string& error) {
       // Reached by "--output=" or an empty next argument.
       if (value.empty()) {
         error = "option '" + name + "' needs a folder";
         return false;
       }
       o.output_folder = value;
       return true;
     }},
    {"-j", "--jobs", true,
     [](const std::string& name, const std::string& value, Options& o,
        std::string& error) {
       if (parse_jobs(value, o.jobs)) return true;
       error = "option '" + name + "' needs a number from 1 to 1024, not '" + value + "'";
       return false;
     }},
    {nullptr, "--sync", false,
     [](const std::string&, const std::string&, Options& o, std::string&) {
       o.sync = true;
       return true;
     }},
    {nullptr, "--update", false,
     [](const std::string&, const std::string&, Options& o, std::string&) {
       o.update = true;
       return true;
     }},
    {nullptr, "--suffixes", true,
     [](const std::string&, const std::string& value, Options& o, std::string& error) {
       // Replaces the default list instead of adding to it.
       o.suffixes = split_suffixes(value);
       if (!o.suffixes.empty()) return true;
       error = "option '--suffixes' needs at least one suffix";
       return false;
     }},
};

const OptionSpec* find_option(std::string_view name) {
  for (const OptionSpec& spec : kOptionSpecs) {
    // Linear search over the table; "-" and operands never reach it.
    if (name == spec.long_name || (spec.short_name != nullptr && name == spec.short_name))
      return &spec;
  }
  return nullptr;
}

// An option as written: "--name=value", "--name", "-xvalue" or "-x".
struct WrittenOption {
  std::string name, value;
  bool has_value = false;
};

WrittenOption split_option(const std::string& arg) {
  // A long option splits at its first '=', so "--output=a=b" has the value "a=b"; "--" itself was
  // taken as the end marker earlier.
  if (arg.compare(0, 2, "--") == 0) {
    const size_t equals = arg.find('=');
    if (equals == std::string::npos) return {arg, "", false};
    return {arg.substr(0, equals), arg.substr(equals + 1), true};
  }
  // Anything after a short name is its value: "-ofolder" gives "-o" and "folder", and "-qv" gives
  // "-q" with the value "v", which "takes no value" refuses, so short options cannot be bundled.
  if (arg.size() > 2) return {arg.substr(0, 2), arg.substr(2), true};
  return {arg, "", false};
}

// Options that cannot go together; false with the reason.
bool check_combinations(const Options& options, std::string& error) {
  // Mode and coding errors come first; their message wins over the ones below.
  error = mode_error(options.html, options.text, options.charset);
  if (error.empty()) error = coding_error(convert_request(options));
  if (error.empty() && options.to_iscii && !options.script_fontspecs.empty())
    error = "option '--fontspec' means nothing with '--to-iscii': no table is used";
  if (!error.empty()) {
    return false;
  } else if (options.action != Action::kConvert) {
    // Only the first conversion option given is named, since error is set once.
    for (const auto& [given, name] :
         {std::pair{options.unicode, "--unicode"}, std::pair{options.html, "--html"},
          std::pair{options.text, "--text"}, std::pair{options.to_iscii, "--to-iscii"},
          std::pair{!options.errors.empty(), "--errors"},
          std::pair{!options.charset.empty(), "--charset"}}) {
      if (given && error.empty())
        error = std::string("option '") + name + "' goes with converting pages";
    }
  } else if (options.output_folder.empty() && options.jobs != 0) {
    // parse_jobs keeps only 1 to 1024, so a nonzero count here means -j was given.
    error = "option '-j' goes with '-o': only a batch converts several files at once";
  } else if (options.output_folder.empty() && options.suffixes != Options().suffixes) {
    error = "option '--suffixes' goes with '-o': it chooses the pages in folders";
  } else if (options.output_folder.empty() && (options.sync || options.update)) {
    // With both given, --sync is the one named.
    error = std::string("option '") + (options.sync ? "--sync" : "--update") +
            "' goes with '-o': it is about the files of a batch";
  }
  return error.empty();
}

// What the operands and the action say together; false with the reason.
bool check_operands(const std::vector<std::string>& operands, Options& options,
                    std::string& error) {
  // With --unicode and --to-iscii every operand is a page.
  const bool no_fontspec = options.unicode || options.to_iscii;
  // Checked before the combinations, so an empty command of options gets this message first.
  if (operands.empty() && !no_fontspec) {
    error = "missing font specification file";
    return false;
  }
  if (!check_combinations(options, error)) return false;
  // The number of leading operands that are not pages: "sulvaro f.spec a.html b.html" gives
  // FONTSPEC f.spec and inputs a.html and b.html; with --unicode all three are inputs.
  const size_t pages = no_fontspec ? 0 : 1;
  if (!no_fontspec) options.fontspec = operands.front();
  options.inputs.assign(operands.begin() + pages, operands.end());
  const bool converting = options.action == Action::kConvert;
  // --check and --proof take FONTSPEC alone: "sulvaro --check f.spec x" is refused for 'x'.
  if (!converting && !options.inputs.empty()) {
    error = "unexpected argument '" + options.inputs.front() + "'";
    return false;
  }
  // Checked before the empty-inputs test, so "-o DIR FONTSPEC -" gets this message.
  if (!options.output_folder.empty() &&
      std::find(options.inputs.begin(), options.inputs.end(), "-") !=
          options.inputs.end()) {
    error = "standard input ('-') cannot be converted into a folder: name its file";
    return false;
  }
  // With --check or --proof the inputs are already empty here, so the message then says -o needs
  // converting.
  if (!options.output_folder.empty() && (!converting || options.inputs.empty())) {
    error = converting ? "option '-o' needs files or folders to convert"
                       : "option '-o' goes with converting files";
    return false;
  }
  return true;
}

}  // namespace

ConvertRequest convert_request(const Options& options) {
  // Copies the seven conversion fields; fontspec, inputs, action and the batch fields stay out.
  ConvertRequest request;
  request.html = options.html;
  request.text = options.text;
  request.unicode = options.unicode;
  request.to_iscii = options.to_iscii;
  request.charset = options.charset;
  request.script = options.script;
  request.errors = options.errors;
  return request;
}

std::vector<std::string> option_names() {
  std::vector<std::string> names;
  for (const OptionSpec& spec : kOptionSpecs) {
    // Long name first, then the short one when there is one.
    names.emplace_back(spec.long_name);
    if (spec.short_name != nullptr) names.emplace_back(spec.short_name);
  }
  return names;
}

bool parse_options(const std::vector<std::string>& args, Options& options,
                   std::string& error) {
  // Starts from defaults so that nothing from an earlier call or the caller remains.
  options = Options();
  if (args.empty()) return true;  // the usage message
  // Set only when there are arguments; without them the default action stands.
  options.action = Action::kConvert;
  std::vector<std::string> operands;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "-", an empty argument and anything not starting with '-' are operands, as is every argument
    // after "--".
    if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
      operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    WrittenOption written = split_option(arg);
    const OptionSpec* spec = find_option(written.name);
    if (spec == nullptr) {
      error = "unknown option '" + arg + "'";
      return false;
    }
    // "--quiet=yes" is refused.
    if (!spec->takes_value && written.has_value) {
      error = "option '" + written.name + "' takes no value";
      return false;
    }
    // The next argument is taken whatever it is: "-o -q" makes "-q" the folder.
    if (spec->takes_value && !written.has_value) {
      if (i + 1 == args.size()) {
        error = "option '" + written.name + "' needs a value";
        return false;
      }
      written.value = args[++i];
    }
    // A false apply has put its reason in error, which goes up as is.
    if (!spec->apply(written.name, written.value, options, error)) return false;
    // Help and the version are all that is done, whatever follows.
    if (options.action == Action::kHelp || options.action == Action::kVersion)
      return true;
  }
  return check_operands(operands, options, error);
}

}  // namespace sulvaro
