// The names by which pages and text say which of ISCII's scripts their
// bytes are in: script names, the charset names pages declare, and the
// script codes that follow an ATR byte (0xEF) inside the text.
//
//   script_named("x-iscii-be")->name == "bengali"
//   script_named("windows-57002")->name == "devanagari"
//   script_named("Tamil")->name == "tamil"
//   script_of_atr_code(0x4B)->name == "gurmukhi"
//   script_of_atr_code(0x41) == nullptr
//
// Assamese is written in the Bengali script: its names and code give
// Bengali.
#ifndef SULVARO_ISCII_SCRIPT_NAMES_H_
#define SULVARO_ISCII_SCRIPT_NAMES_H_

#include <string>
#include <string_view>
#include <vector>

#include "iscii/unicode_chart.h"

namespace sulvaro {

// The script that `name` names, in any letter case: a script name
// ("devanagari" ... "malayalam", "assamese", "punjabi") or a charset name
// ("x-iscii-de", "iscii-dev", "windows-57002", "x-iscii91" ...); nullptr
// for any other name.
const Script* script_named(std::string_view name);

// The charset names of ISCII text, each naming its script:
// "x-iscii-de", "iscii-dev", "windows-57002" ...
std::vector<std::string_view> iscii_charset_names();

// Why `name` names no script, for messages: "unknown script 'NAME'
// (devanagari, bengali, ...)".
std::string unknown_script_message(std::string_view name);

// The script that ATR + `code` switches to, or nullptr for a code that
// names no script.
const Script* script_of_atr_code(unsigned char code);

// The code that follows an ATR to switch to `script` ('B' for Devanagari,
// 'C' for Bengali ... 'K' for Gurmukhi).
unsigned char atr_code_of(const Script& script);

// The charset name that pages in `script` declare: "x-iscii-de",
// "x-iscii-be" ... "x-iscii-ma".
std::string_view charset_name_of(const Script& script);

}  // namespace sulvaro

#endif  // SULVARO_ISCII_SCRIPT_NAMES_H_
