/*
 * Translates between the readable table source and the compiled table file. compile_table_source
 * runs a Compiler in two passes. The first splits the lines, applies directives wherever they
 * stand and keeps the other lines as entries. The second reads each entry's key and glyphs, with
 * the settings now complete, into a map ordered by key bytes. Errors are gathered rather than
 * stopping the run, then sorted by line, and any error leaves the table unwritten. table_to_source
 * goes the other way, writing keys as Unicode text when they round-trip and as \xNN escapes
 * otherwise.
 */
#include "authoring/table_source.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "config/table_file.h"
#include "io/ascii.h"
#include "io/text_reader.h"
#include "iscii/byte_names.h"
#include "iscii/glyph_table.h"
#include "iscii/iscii.h"
#include "iscii/utf8.h"

namespace sulvaro {
namespace {

// A piece of source text after its escapes: a byte given as \xNN, or a
// character.
struct Piece {
  // True for an \xNN escape, so a key can tell a raw byte from a character that still has to be
  // converted to ISCII.
  bool is_byte;
  char32_t value;
};

// The number of the `digits` hex digits at `at` in `chars`; false when
// they are not all there.
bool read_hex(const std::u32string& chars, size_t at, size_t digits, char32_t& value) {
  // Only characters below 0x80 are tried as digits, so a wide character is never cast down into
  // something that looks like a digit. For example, "B3" at `at` gives 0xB3, while a lone "B" at
  // the end of the text fails because at + digits passes the size.
  value = 0;
  if (at + digits > chars.size()) return false;
  for (size_t k = 0; k < digits; ++k) {
    const int digit = chars[at + k] < 0x80 ? ascii::hex_value(char(chars[at + k])) : -1;
    if (digit < 0) return false;
    value = value * 16 + digit;
  }
  return true;
}

// The pieces of `text`, or the reason it cannot be read.
std::optional<std::string> unescape(std::string_view text, std::vector<Piece>& pieces) {
  // The text is decoded first, so escapes and their digits are counted in characters, not UTF-8
  // bytes.
  pieces.clear();
  std::u32string chars;
  size_t bad;
  if (!decode_utf8(text, chars, bad)) return "the text is not UTF-8";
  auto hex_number = [&](size_t at, size_t digits, char32_t& value) {
    return read_hex(chars, at, digits, value);
  };
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] != '\\') {
      pieces.push_back({false, chars[i]});
      continue;
    }
    const char32_t kind = i + 1 < chars.size() ? chars[i + 1] : 0;
    char32_t value;
    if (kind == 'x' && hex_number(i + 2, 2, value)) {
      pieces.push_back({true, value});
      // Skips the 'x' and two digits; the loop's ++i then steps past the last digit, so "\xB3"
      // uses four characters.
      i += 3;
    } else if (kind == 'u' && hex_number(i + 2, 4, value)) {
      pieces.push_back({false, value});
      i += 5;
    } else if (kind == 't' || kind == '\\') {
      pieces.push_back({false, kind == 't' ? U'\t' : U'\\'});
      i += 1;
    } else {
      return "unknown escape (\\xNN, \\uNNNN, \\t and \\\\ are known)";
    }
  }
  return std::nullopt;
}

std::string hex_escape(unsigned char b) { return "\\x" + ascii::hex_byte(b); }

// The source's settings, from its directives.
struct Settings {
  const Script* script = nullptr;
  bool latin1 = false;  // glyphs: latin-1
  char delimiter = ':';
};

class Compiler {
 public:
  // The caller owns `errors`; the Compiler only appends to it.
  explicit Compiler(std::vector<SourceError>& errors) : errors_(errors) {}

  bool run(std::string_view source, std::string& table) {
    // Entries wait until every directive has been seen, so a 'script:', 'glyphs:' or 'delimiter:'
    // line placed after the entries still governs them.
    std::vector<std::pair<size_t, std::string_view>> entries;
    size_t number = 0;
    // The `<=` makes a last line with no newline count. A source ending in '\n' yields one last
    // empty line, which is skipped. `number` counts lines from 0 and is reported from 1.
    for (size_t pos = 0; pos <= source.size(); ++number) {
      size_t end = source.find('\n', pos);
      if (end == std::string_view::npos) end = source.size();
      std::string_view line = source.substr(pos, end - pos);
      pos = end + 1;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      while (!line.empty() && ascii::is_blank(line.front())) line.remove_prefix(1);
      if (line.empty() || line.front() == '#') continue;
      if (!directive(number + 1, line)) entries.emplace_back(number + 1, line);
    }
    for (const auto& [line_number, line] : entries) entry(line_number, line);
    // Directive errors come from the first pass and entry errors from the second, so sorting
    // restores line order. The stable sort keeps two errors on the same line in the order they
    // were found.
    std::stable_sort(
        errors_.begin(), errors_.end(),
        [](const SourceError& a, const SourceError& b) { return a.line < b.line; });
    if (!errors_.empty()) return false;
    table.clear();
    // records_ is a std::map keyed by the byte strings, so the records come out sorted by key
    // bytes.
    for (const auto& [key, record] : records_) {
      table += key;
      table += settings_.delimiter;
      // The table is read as DOS text: a CR drops and the byte after it
      // stands as it is, so a CR or 0x1A of the glyphs goes in after one.
      for (char c : record.second) {
        if (c == '\r' || c == 0x1A) table += '\r';
        table += c;
      }
      table += '\n';
    }
    return true;
  }

 private:
  void error(size_t line, std::string message) {
    errors_.push_back({line, std::move(message)});
  }

  // Takes `line` as a directive if it is one; false for an entry.
  bool directive(size_t number, std::string_view line) {
    // Only a line that starts with an ASCII letter can be a directive; any other line is left for
    // entry().
    if (!ascii::is_letter(line.front())) return false;
    size_t colon = line.find(':');
    std::string_view name = line.substr(0, colon), value;
    if (colon != std::string_view::npos) {
      value = ascii::trim_blanks(line.substr(colon + 1));
    }
    if (colon == std::string_view::npos ||
        (name != "script" && name != "glyphs" && name != "delimiter")) {
      error(number,
            "neither a directive (script:, glyphs:, delimiter:) nor a key: a "
            "key is ISCII, written as Unicode text or \\xNN bytes");
      // Returning true keeps the bad line out of the entries, so it produces one error and not a
      // second one about its key.
      return true;
    }
    // A repeated directive is reported and its value ignored; the first one stands.
    if (!seen_.insert(std::string(name)).second) {
      error(number, "a second '" + std::string(name) + ":' line");
    } else if (name == "script") {
      settings_.script = find_script(value);
      if (settings_.script == nullptr)
        error(number, "unknown script '" + std::string(value) +
                          "' (devanagari, bengali, gurmukhi, gujarati, oriya, "
                          "tamil, telugu, kannada, malayalam)");
    } else if (name == "glyphs") {
      if (value == "latin-1" || value == "latin1") {
        settings_.latin1 = true;
      } else if (value != "utf-8" && value != "utf8") {
        error(number, "glyphs: is utf-8 or latin-1, not '" + std::string(value) + "'");
      }
    } else {
      std::vector<Piece> pieces;
      // The delimiter must be exactly one piece, below 0x80, and not a newline, CR, NUL or 0x1A.
      // For example "\t" gives a tab and "\x3B" gives ';'.
      if (unescape(value, pieces) || pieces.size() != 1 || pieces[0].value >= 0x80 ||
          pieces[0].value == '\n' || pieces[0].value == '\r' || pieces[0].value == 0 ||
          pieces[0].value == 0x1A) {
        error(number, "delimiter: is one ASCII byte (\\t for a tab)");
      } else {
        settings_.delimiter = static_cast<char>(pieces[0].value);
      }
    }
    return true;
  }

  void entry(size_t number, std::string_view line) {
    // A '#' after a blank starts a comment.
    for (size_t hash = line.find('#'); hash != std::string_view::npos;
         hash = line.find('#', hash + 1)) {
      if (hash > 0 && ascii::is_blank(line[hash - 1])) {
        line = line.substr(0, hash);
        break;
      }
    }
    // The key ends at the first blank or tab. With neither, the glyph text stays empty and
    // read_glyphs reports it.
    size_t key_end = line.find_first_of(" \t");
    std::string_view key_text = line.substr(0, key_end), glyph_text;
    if (key_end != std::string_view::npos) {
      glyph_text = ascii::trim_blanks(line.substr(key_end));
    }
    std::string key, glyphs;
    if (!read_key(number, key_text, key) || !read_glyphs(number, glyph_text, glyphs))
      return;
    // try_emplace keeps the first record. A duplicate is reported with the first line's number,
    // and the error notes whether the glyphs differ.
    auto [it, added] = records_.try_emplace(key, number, glyphs);
    if (!added) {
      error(number, "key " + describe_key(key) + " is already on line " +
                        std::to_string(it->second.first) +
                        (it->second.second == glyphs ? "" : ", with other glyphs"));
    }
  }

  bool read_key(size_t number, std::string_view text, std::string& key) {
    std::vector<Piece> pieces;
    if (std::optional<std::string> problem = unescape(text, pieces)) {
      error(number, "key: " + *problem);
      return false;
    }
    key.clear();
    std::u32string chars;  // Unicode text waiting to be read
    // Consecutive Unicode characters between \xNN bytes are converted to ISCII as one run, so a
    // virama followed by ZWJ or ZWNJ reaches to_iscii together. `bad` indexes the first character
    // that has no ISCII, and the error message quotes that character.
    auto flush = [&] {
      if (chars.empty()) return true;
      std::string bytes;
      size_t bad = 0;
      if (settings_.script == nullptr) {
        error(number, "a key in Unicode text needs a 'script:' line");
        return false;
      }
      if (!UnicodeChart(*settings_.script).to_iscii(chars, bytes, bad)) {
        std::string shown = "U+" + ascii::hex(chars[bad], 4) + " ";
        append_utf8(shown, chars[bad]);
        error(number, "key: " + shown + " has no ISCII in " +
                          std::string(settings_.script->name));
        return false;
      }
      key += bytes;
      chars.clear();
      return true;
    };
    for (const Piece& piece : pieces) {
      if (!piece.is_byte) {
        chars += piece.value;
        continue;
      }
      if (!flush()) return false;
      key += static_cast<char>(piece.value);
    }
    if (!flush()) return false;
    // Every byte must be ISCII, so an \xNN below 0x80 is refused just as ASCII text converted from
    // Unicode would be.
    for (char c : key) {
      if (!iscii::is_iscii(static_cast<unsigned char>(c))) {
        error(number, "key: byte " + hex_escape(c) +
                          " is ASCII, and a key is ISCII bytes (0x80-0xFF)");
        return false;
      }
    }
    return true;
  }

  bool read_glyphs(size_t number, std::string_view text, std::string& glyphs) {
    std::vector<Piece> pieces;
    if (std::optional<std::string> problem = unescape(text, pieces)) {
      error(number, "glyphs: " + *problem);
      return false;
    }
    glyphs.clear();
    for (const Piece& piece : pieces) {
      // In utf-8 mode a character is written as UTF-8; in latin-1 mode a character up to U+00FF
      // becomes the byte of its number. \xNN is one raw byte in both modes: in utf-8 mode "\xE9"
      // gives one byte, while "é" gives two.
      if (!piece.is_byte && !settings_.latin1) {
        append_utf8(glyphs, piece.value);
      } else if (piece.is_byte || piece.value <= 0xFF) {
        glyphs += static_cast<char>(piece.value);
      } else {
        error(number, "glyphs: a character past U+00FF in latin-1 glyphs");
        return false;
      }
    }
    if (glyphs.empty()) {
      error(number, "no glyph string after the key");
      return false;
    }
    // The delimiter, a newline and NUL are refused here. A CR or 0x1A is allowed, because run()
    // writes a CR in front of it.
    for (char c : glyphs) {
      if (c == settings_.delimiter || c == '\n' || c == '\0') {
        error(number,
              "glyphs: byte " + hex_escape(c) +
                  (c == settings_.delimiter ? " is the delimiter (choose another with "
                                              "'delimiter:', and name it on the font "
                                              "specification file's fourth line)"
                                            : " cannot stand in a table file"));
        return false;
      }
    }
    return true;
  }

  std::vector<SourceError>& errors_;
  Settings settings_;
  // The names of the directives already given, so each may appear once.
  std::set<std::string> seen_;
  // Key bytes mapped to the line of their first appearance and their glyph bytes.
  std::map<std::string, std::pair<size_t, std::string>> records_;
};

// Source text for `chars`: escapes for what a line would lose or hide.
// With `bytes`, the characters stand for bytes (latin-1 glyphs).
std::string source_text(std::u32string_view chars, bool bytes = false) {
  std::string text;
  for (size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    const bool edge = i == 0 || i + 1 == chars.size();
    if (c == '\\') {
      text += "\\\\";
    } else if (c == '#') {
      text += hex_escape('#');
    } else if (c < 0x20 || c == 0x7F || (c == ' ' && edge) ||
               (bytes && ((c >= 0x80 && c <= 0xA0) || c == 0xAD))) {
      text += hex_escape(static_cast<unsigned char>(c));
    } else if (c == kZeroWidthJoiner || c == kZeroWidthNonJoiner ||
               (c >= 0x80 && c < 0xA0)) {
      text += "\\u" + ascii::hex(c, 4);
    } else {
      append_utf8(text, c);
    }
  }
  return text;
}

}  // namespace

bool compile_table_source(std::string_view source, std::string& table,
                          std::vector<SourceError>& errors) {
  // Cleared first, so a reused vector holds only this run's errors.
  errors.clear();
  return Compiler(errors).run(source, table);
}

std::string table_to_source(std::string_view table_bytes, std::string_view delimiters,
                            const Script* script) {
  GlyphTable table;
  TextReader reader(table_bytes);
  read_glyph_table(reader, delimiters, table);
  // The choice is made once for the whole table: a single glyph string that is not UTF-8 makes
  // every glyph string come out as latin-1 bytes.
  bool utf8 = true;
  for (size_t i = 0; i < table.size() && utf8; ++i) utf8 = is_utf8(table.glyphs(i));

  std::string source =
      "# Written by sulvaro-table show; sulvaro-table build compiles it back.\n";
  if (script != nullptr) source += "script: " + std::string(script->name) + "\n";
  source += utf8 ? "glyphs: utf-8\n" : "glyphs: latin-1\n";
  // The line is written only for a first delimiter other than ':', since ':' is what the compiler
  // assumes when no line is given.
  if (!delimiters.empty() && delimiters[0] != ':')
    source += "delimiter: " + source_text(std::u32string(1, delimiters[0])) + "\n";
  source += "\n";
  for (size_t i = 0; i < table.size(); ++i) {
    const std::string_view key = table.key(i);
    std::u32string chars;
    std::string back;
    size_t bad;
    if (script != nullptr) {
      const UnicodeChart chart(*script);
      // A key is written as text only when to_unicode followed by to_iscii gives back the same
      // bytes. Otherwise the characters are cleared and the key is written as \xNN escapes.
      if (chart.to_unicode(key, chars) && chart.to_iscii(chars, back, bad) &&
          back == key) {
        source += source_text(chars);
      } else {
        chars.clear();
      }
    }
    if (chars.empty())
      for (char b : key) source += hex_escape(static_cast<unsigned char>(b));
    // A tab separates key and glyphs, since the compiler splits an entry at its first blank or
    // tab.
    source += '\t';
    const std::string_view glyphs = table.glyphs(i);
    chars.clear();
    if (utf8) {
      decode_utf8(glyphs, chars, bad);
    } else {
      // Each byte becomes the character of the same number, which source_text with `bytes` set
      // escapes where needed, so latin-1 reading turns it back into that byte.
      for (unsigned char b : glyphs) chars += b;
    }
    source += source_text(chars, !utf8) + "\n";
  }
  return source;
}

}  // namespace sulvaro
