// The command line's arguments, parsed.
//
//   sulvaro FONTSPEC < page.html > out.html       the filter
//   sulvaro FONTSPEC page.html other.html > out   files in turn; - is stdin
//   sulvaro -o site-out FONTSPEC site/ extra.html  batch: files and folders
//   sulvaro --check FONTSPEC                       the configuration checked
//   sulvaro --proof FONTSPEC > proof.html          a proof sheet of the table
//   sulvaro --to-iscii --script bengali < in.txt   UTF-8 text into ISCII
//
// An argument that starts with '-' (but '-' alone) is an option, wherever
// it stands, until "--"; the first other argument is the font
// specification file, the rest are inputs.  Options take their values as
// "-o DIR", "-oDIR", "--output DIR" or "--output=DIR".
#ifndef SULVARO_DRIVER_OPTIONS_H_
#define SULVARO_DRIVER_OPTIONS_H_

#include <string>
#include <vector>

#include "render/convert_request.h"

namespace sulvaro {

struct Options {
  enum class Action {
    kUsage,  // no arguments at all: the usage message, status 255
    kHelp,
    kVersion,
    kConvert,  // standard input, the input files, or a batch with -o
    kCheck,
    kProof,
  };
  Action action = Action::kUsage;
  std::string fontspec;
  std::vector<std::string> inputs;  // files and folders; "-" is stdin
  std::string output_folder;        // -o: batch conversion into it
  int jobs = 0;                     // -j: threads; 0 for one per core
  bool sync = false;                // --sync: each page on the disk before its rename
  bool update = false;  // --update: only pages whose output is missing or older
  std::vector<std::string> suffixes = {".htm", ".html"};  // of pages in folders
  // --script: the page's script (a script or charset name), or the
  // script of the proof sheet's Unicode text.
  std::string script;
  bool html = false;      // --html: the HTML-aware rules
  bool text = false;      // --text: plain text
  bool unicode = false;   // --unicode: the built-in Unicode tables, no FONTSPEC
  bool to_iscii = false;  // --to-iscii: UTF-8 into ISCII, no FONTSPEC
  std::string errors;     // --errors: strict, replace, ignore; empty for none
  bool quiet = false;     // -q, --quiet: no warnings
  std::string charset;    // --charset: the character set to declare
  // --fontspec SCRIPT=FILE: the font specification file of a script.
  struct ScriptFontspec {
    std::string script, path;
  };
  std::vector<ScriptFontspec> script_fontspecs;

  // Whether the conversion follows the pages' scripts: their charset
  // declarations and ATR codes.
  bool follows_scripts() const {
    return unicode || to_iscii || text || !script_fontspecs.empty() ||
           (!script.empty() && action == Action::kConvert);
  }
};

// Parses the arguments after the program's name into `options`.  False,
// with the reason in `error` ("unknown option '--x'"), when they are
// wrong.
bool parse_options(const std::vector<std::string>& args, Options& options,
                   std::string& error);

// What `options` ask of a conversion, for settle_options(); it points
// into `options`, which must outlive it.
ConvertRequest convert_request(const Options& options);

// The text of --help.
extern const char kHelpText[];

// The names of every option, long and short ("--output", "-o", ...).
std::vector<std::string> option_names();

}  // namespace sulvaro

#endif  // SULVARO_DRIVER_OPTIONS_H_
