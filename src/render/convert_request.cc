/*
 * Checks a front end's ConvertRequest and turns it into ConvertOptions. settle_options() runs the
 * checks in a fixed order (charset name, mode combination, --errors, --to-iscii, then the script)
 * and returns the first reason found, writing to options only after all pass. It then picks the
 * coding: kTables by default, kDecode for --unicode --text with --errors, kEncode for --to-iscii.
 */
#include "render/convert_request.h"

#include <algorithm>

#include "io/ascii.h"
#include "io/error_text.h"
#include "iscii/script_names.h"

namespace sulvaro {

std::string charset_name_error(std::string_view name) {
  // A name of letters, digits and "-_.:" alone cannot close the quoted attribute it is written
  // into: "utf-8" passes, "x\"><script>" fails on its quote.
  const bool is_name = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return ascii::is_letter(c) || ascii::is_digit(c) || c == '-' || c == '_' ||
           c == '.' || c == ':';
  });
  if (is_name) return "";
  return "option '--charset' needs a character set name, not '" + shown_name(name) + "'";
}

std::string mode_error(bool html, bool text, std::string_view charset) {
  if (!charset.empty()) {
    // The name is checked before the modes, so a bad name is the reason given even alongside
    // '--text'.
    if (std::string error = charset_name_error(charset); !error.empty()) return error;
  }
  if (text && html) return "options '--text' and '--html' cannot go together";
  if (text && !charset.empty())
    return "option '--charset' means nothing with '--text': plain text declares nothing";
  return "";
}

std::string errors_error(std::string_view errors) {
  if (errors == "strict" || errors == "replace" || errors == "ignore") return "";
  return "option '--errors' needs strict, replace or ignore, not '" + shown_name(errors) +
         "'";
}

std::string coding_error(const ConvertRequest& request) {
  if (!request.errors.empty()) {
    if (std::string error = errors_error(request.errors); !error.empty()) return error;
    // Only the decoder and encoder modes take a policy, so '--errors' with '--unicode' alone, or
    // with the tables, is refused.
    if (!request.to_iscii && !(request.unicode && request.text))
      return "option '--errors' goes with '--to-iscii', or with '--unicode --text'";
  }
  if (!request.to_iscii) return "";
  if (request.unicode) return "options '--to-iscii' and '--unicode' cannot go together";
  if (!request.charset.empty())
    return "option '--charset' means nothing with '--to-iscii': a page declares its "
           "script's ISCII charset";
  return "";
}

namespace {

FaultPolicy fault_policy(std::string_view errors) {
  if (errors == "replace") return FaultPolicy::kReplace;
  if (errors == "ignore") return FaultPolicy::kIgnore;
  // Reached for "strict" or an empty string, since errors_error() has already refused any other
  // non-empty value.
  return FaultPolicy::kStrict;
}

}  // namespace

std::string settle_options(const ConvertRequest& request, ConvertOptions& options) {
  if (std::string error = mode_error(request.html, request.text, request.charset);
      !error.empty())
    return error;
  if (std::string error = coding_error(request); !error.empty()) return error;
  const Script* script = nullptr;
  // The assignment in the condition keeps the found script for the --to-iscii branch; an empty
  // name leaves it nullptr.
  if (!request.script.empty() && (script = script_named(request.script)) == nullptr)
    return unknown_script_message(request.script);
  options.script = script;
  options.html = request.html;
  options.text = request.text;
  options.charset = request.charset;
  // UTF-8 pages say so, unless told otherwise.
  if (request.unicode && request.html && options.charset.empty())
    options.charset = "utf-8";
  options.coding = ConvertOptions::Coding::kTables;
  options.faults = fault_policy(request.errors);
  if (request.unicode && request.text && !request.errors.empty())
    options.coding = ConvertOptions::Coding::kDecode;
  if (request.to_iscii) {
    // The reader starts in the script asked for; a UTF-8 page's own
    // declaration names none.
    options.coding = ConvertOptions::Coding::kEncode;
    // Without '--script' the first of iscii_scripts() is taken, so charset_name_of() below always
    // has a script.
    if (script == nullptr) options.script = script = &iscii_scripts()[0];
    options.text = !request.html;
    if (request.html) options.charset = charset_name_of(*script);
  }
  return "";
}

}  // namespace sulvaro
