#include "render/convert_request.h"

#include <algorithm>

#include "io/ascii.h"
#include "io/error_text.h"
#include "iscii/script_names.h"

namespace sulvaro {

std::string charset_name_error(std::string_view name) {
  const bool is_name = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return ascii::is_letter(c) || ascii::is_digit(c) || c == '-' || c == '_' ||
           c == '.' || c == ':';
  });
  if (is_name) return "";
  return "option '--charset' needs a character set name, not '" + shown_name(name) + "'";
}

std::string mode_error(bool html, bool text, std::string_view charset) {
  if (!charset.empty()) {
    if (std::string error = charset_name_error(charset); !error.empty()) return error;
  }
  if (text && html) return "options '--text' and '--html' cannot go together";
  if (text && !charset.empty())
    return "option '--charset' means nothing with '--text': plain text declares nothing";
  return "";
}

std::string settle_options(const ConvertRequest& request, ConvertOptions& options) {
  if (std::string error = mode_error(request.html, request.text, request.charset);
      !error.empty())
    return error;
  const Script* script = nullptr;
  if (!request.script.empty() && (script = script_named(request.script)) == nullptr)
    return unknown_script_message(request.script);
  options.script = script;
  options.html = request.html;
  options.text = request.text;
  options.charset = request.charset;
  // UTF-8 pages say so, unless told otherwise.
  if (request.unicode && request.html && options.charset.empty())
    options.charset = "utf-8";
  return "";
}

}  // namespace sulvaro
