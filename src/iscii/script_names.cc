/*
 * Maps ISCII script names, charset names and ATR codes to scripts and back, using two tables of
 * name and script-number pairs and one array indexed by ATR code minus 0x42. Name lookups scan the
 * script names first, then the charset names, comparing without letter case, and return a pointer
 * into iscii_scripts() at the stored number. Reverse lookups take the first entry with a matching
 * number, so table order decides which of several names or codes comes back. Unknown names and
 * codes give nullptr.
 */
#include "iscii/script_names.h"

#include <span>

#include "io/ascii.h"
#include "io/error_text.h"

namespace sulvaro {
namespace {

// `script` is used directly as an index into iscii_scripts(), so it must stay within that array.
struct ScriptName {
  std::string_view name;
  int script;  // Script::number
};

constexpr ScriptName kScriptNames[] = {
    {"devanagari", 0}, {"bengali", 1},  {"assamese", 1}, {"gurmukhi", 2},
    {"punjabi", 2},    {"gujarati", 3}, {"oriya", 4},    {"odia", 4},
    {"tamil", 5},      {"telugu", 6},   {"kannada", 7},  {"malayalam", 8},
};

// The charset names in use, Windows' code pages among them (57002
// Devanagari ... 57011 Punjabi).
constexpr ScriptName kCharsetNames[] = {
    {"x-iscii-de", 0},    {"x-iscii-be", 1},    {"x-iscii-as", 1},
    {"x-iscii-pa", 2},    {"x-iscii-gu", 3},    {"x-iscii-or", 4},
    {"x-iscii-ta", 5},    {"x-iscii-te", 6},    {"x-iscii-ka", 7},
    {"x-iscii-ma", 8},    {"iscii-dev", 0},     {"iscii-bng", 1},
    {"iscii-gur", 2},     {"iscii-guj", 3},     {"iscii-ori", 4},
    {"iscii-tml", 5},     {"iscii-tlg", 6},     {"iscii-knd", 7},
    {"iscii-mlm", 8},     {"x-iscii91", 0},     {"iscii91", 0},
    {"windows-57002", 0}, {"windows-57003", 1}, {"windows-57004", 5},
    {"windows-57005", 6}, {"windows-57006", 1}, {"windows-57007", 4},
    {"windows-57008", 7}, {"windows-57009", 8}, {"windows-57010", 3},
    {"windows-57011", 2},
};

// By ATR code from 0x42: Devanagari, Bengali, Tamil, Telugu, Assamese,
// Oriya, Kannada, Malayalam, Gujarati, Gurmukhi.
constexpr int kAtrScripts[] = {0, 1, 5, 6, 1, 4, 7, 8, 3, 2};
constexpr unsigned char kFirstAtrCode = 0x42;

}  // namespace

const Script* script_named(std::string_view name) {
  // A name found in both tables would resolve by kScriptNames, which is searched first.
  for (std::span<const ScriptName> names : {std::span<const ScriptName>(kScriptNames),
                                            std::span<const ScriptName>(kCharsetNames)})
    for (const ScriptName& known : names)
      if (ascii::equal_ignoring_case(name, known.name))
        return &iscii_scripts()[known.script];
  return nullptr;
}

std::vector<std::string_view> iscii_charset_names() {
  std::vector<std::string_view> names;
  for (const ScriptName& known : kCharsetNames) names.push_back(known.name);
  return names;
}

const Script* script_of_atr_code(unsigned char code) {
  // The code is an offset from 0x42: 0x4B gives index 9, Gurmukhi. 0x4C is 0x42 plus the array's
  // 10 entries, so it falls outside.
  if (code < kFirstAtrCode || code >= kFirstAtrCode + std::size(kAtrScripts))
    return nullptr;
  return &iscii_scripts()[kAtrScripts[code - kFirstAtrCode]];
}

// The first index holding the number wins, so Bengali (1) gives 0x43 rather than Assamese's 0x46.
unsigned char atr_code_of(const Script& script) {
  for (size_t i = 0; i < std::size(kAtrScripts); ++i)
    if (kAtrScripts[i] == script.number) return kFirstAtrCode + i;
  return kFirstAtrCode;  // not reached: every script has a code
}

std::string_view charset_name_of(const Script& script) {
  // The first names of kCharsetNames are the x-iscii- names, one a script.
  for (const ScriptName& known : kCharsetNames)
    if (known.script == script.number) return known.name;
  return kCharsetNames[0].name;  // not reached
}

std::string unknown_script_message(std::string_view name) {
  return "unknown script '" + shown_name(name) +
         "' (devanagari, bengali, gurmukhi, gujarati, oriya, tamil, telugu, "
         "kannada, malayalam, or an ISCII charset name such as x-iscii-be)";
}

}  // namespace sulvaro
