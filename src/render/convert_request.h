// What a front end asks of a conversion -- the command line's options,
// the library's Options, the Python module's arguments -- checked and
// turned into ConvertOptions in one place, so that every front end takes
// and refuses the same, with the same words:
//
//   ConvertRequest request;
//   request.html = request.text = true;
//   settle_options(request, options)
//   // == "options '--text' and '--html' cannot go together"
//   request.text = false;
//   request.unicode = true;
//   settle_options(request, options)
//   // == "", and options.charset == "utf-8": UTF-8 pages say so
//   request.charset = "x\"><script>";
//   settle_options(request, options)
//   // == "option '--charset' needs a character set name, not 'x\"><script>'"
//
// The messages name the command line's options, which the library's and
// the module's settings are named after.
#ifndef SULVARO_RENDER_CONVERT_REQUEST_H_
#define SULVARO_RENDER_CONVERT_REQUEST_H_

#include <string>
#include <string_view>

#include "render/page_converter.h"

namespace sulvaro {

struct ConvertRequest {
  bool html = false;
  bool text = false;
  bool unicode = false;      // the built-in Unicode tables (pages become UTF-8)
  bool to_iscii = false;     // UTF-8 text or pages into ISCII
  std::string_view charset;  // to declare; empty for none
  std::string_view script;   // a script or charset name; empty for the page's
  std::string_view errors;   // "strict", "replace", "ignore"; empty for none
};

// Why `name` may not stand in a charset declaration, empty when it may:
// letters, digits and "-_.:" alone, so that it can end no attribute and
// open no tag.
std::string charset_name_error(std::string_view name);

// Why the charset is no name, or the modes and the charset cannot go
// together (in that order, as the command line finds them); empty when
// they can.
std::string mode_error(bool html, bool text, std::string_view charset);

// Why `errors` names no fault policy, empty when it does.
std::string errors_error(std::string_view errors);

// Why --to-iscii and --errors cannot go with the rest, empty when they can:
//   "options '--to-iscii' and '--unicode' cannot go together"
//   "option '--errors' goes with '--to-iscii', or with '--unicode --text'"
std::string coding_error(const ConvertRequest& request);

// Fills `options` from `request`: mode_error(), coding_error(), then the
// script; empty on success, else the reason (and `options` unchanged).
// Text into ISCII is read as plain text unless `html`, which declares the
// ISCII charset of the script.
std::string settle_options(const ConvertRequest& request, ConvertOptions& options);

}  // namespace sulvaro

#endif  // SULVARO_RENDER_CONVERT_REQUEST_H_
