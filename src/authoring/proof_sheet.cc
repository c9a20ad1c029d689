/*
 * Builds the proof sheet as one HTML string. The constructor decides once whether the table's
 * glyph strings are all UTF-8. write() then emits the head and style, and letters(),
 * consonants_with_signs() and conjuncts() each append one HTML table whose cells all come from
 * cell(). A cell runs its syllable through append_syllable_glyphs with the table, is marked by
 * whether the table holds the key, the fallback built it or it vanished, and shows the glyphs, the
 * hex bytes and the chart's Unicode reference. likely_script picks the chart's script from the
 * glyphs the table gives KA.
 */
#include "authoring/proof_sheet.h"

#include <vector>

#include "io/ascii.h"
#include "io/html_escape.h"
#include "iscii/byte_class.h"
#include "iscii/byte_names.h"
#include "iscii/iscii.h"
#include "iscii/syllable.h"
#include "iscii/utf8.h"

namespace sulvaro {
namespace {

using namespace iscii;

// What a browser reads bytes 0x80-0x9F of an 8-bit page as.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t kDottedCircle = 0x25CC;

// `text` as the inside of a CSS string in a style element.
std::string css_string(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '<' || c == '\n') {
      out += c == '<' ? "\\3C " : "\\A ";
    } else {
      out += c;
    }
  }
  return out;
}

// Each byte as hex with one space between and none at either end: two bytes give two hex pairs and
// one space, an empty view gives "".
std::string hex_bytes(std::string_view bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += ascii::hex_byte(b);
  }
  return out;
}

// Lets a key be spelled from byte values, as in bytes({consonant, sign}).
std::string bytes(std::initializer_list<unsigned char> list) {
  return std::string(list.begin(), list.end());
}

class ProofSheet {
 public:
  // utf8_glyphs_ starts true and stays true only while every glyph string so far is UTF-8. The
  // loop stops at the first one that is not, so a single 8-bit string makes the whole sheet read
  // glyphs as 8-bit bytes. An empty table leaves it true.
  ProofSheet(const Config& config, const Script& script)
      : config_(config), chart_(script) {
    for (size_t i = 0; i < config.table.size() && utf8_glyphs_; ++i)
      utf8_glyphs_ = is_utf8(config.table.glyphs(i));
  }

  // html_ is only appended to, so each page needs a fresh object; proof_sheet makes one per call.
  // The face is escaped twice over: as HTML for the heading and as a CSS string for the style
  // element.
  std::string write(std::string_view table_name) {
    const std::string face = escape_html(config_.indian_face);
    const std::string css_face = css_string(config_.indian_face);
    html_ +=
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Proof sheet of " +
        escape_html(table_name) +
        "</title>\n"
        "<style>\n"
        "body { font-family: sans-serif; margin: 1.5em; }\n"
        "table { border-collapse: collapse; margin-bottom: 2em; }\n"
        "td, th { border: 1px solid #ccc; padding: 4px 6px; text-align: center;"
        " vertical-align: top; }\n"
        "th { font-weight: normal; font-size: 12px; color: #444; }\n"
        ".g { display: block; font-family: \"" +
        css_face +
        "\"; font-size: 28px;"
        " min-height: 1.4em; }\n"
        ".b { display: block; font: 10px monospace; color: #888; }\n"
        ".u { display: block; font-size: 16px; color: #555; }\n"
        ".built { background: #fff1bf; }\n"
        ".gone { background: #f8cfcf; }\n"
        ".legend span { padding: 2px 8px; border: 1px solid #ccc; }\n"
        "</style>\n</head>\n<body>\n"
        "<h1>" +
        escape_html(table_name) + " in " + face +
        "</h1>\n"
        "<p>" +
        std::to_string(config_.table.size()) + " records; " +
        (config_.same_font() ? "one face for both scripts" : "two-font mode") +
        "; Unicode text in " + std::string(chart_.script().name) +
        " for reference; glyph strings read as " +
        (utf8_glyphs_ ? "UTF-8" : "the bytes of an 8-bit font") +
        ".</p>\n"
        "<p class=\"legend\"><span>in the table</span> "
        "<span class=\"built\">built by the fallback from its parts</span> "
        "<span class=\"gone\">vanishes: no tail of it is in the table</span></p>\n";
    letters();
    consonants_with_signs();
    conjuncts();
    html_ += "</body>\n</html>\n";
    return html_;
  }

 private:
  // A byte gets a cell, row or column when the chart gives it a Unicode letter or the table holds
  // it as a one-byte key, so a byte the table maps still shows even without a letter in the chart.
  bool shown(unsigned char b) const {
    return chart_.letter(b) != 0 ||
           config_.table.find(std::string(1, static_cast<char>(b))) !=
               GlyphTable::kNotFound;
  }

  // `glyphs` as HTML: as they are when the table is UTF-8, else each byte
  // as the character a browser reads an 8-bit page's byte as.
  std::string glyphs_html(std::string_view glyphs) const {
    if (utf8_glyphs_) return escape_html(glyphs);
    std::string out;
    for (unsigned char b : glyphs) {
      // Printable ASCII, with DEL left out, goes through as an escaped character.
      if (b >= 0x20 && b < 0x80 && b != 0x7F) {
        out += escape_html(std::string(1, static_cast<char>(b)));
        continue;
      }
      // Control bytes and DEL become U+FFFD. Bytes 0x80-0x9F go through the windows-1252 table,
      // and 0xA0-0xFF keep their own number as a code point. For example 0x93 gives
      // kWindows1252[0x13], and 0xE9 gives "&#xe9;" (at least one hex digit).
      unsigned code = b < 0x20 || b == 0x7F ? 0xFFFD
                      : b < 0xA0            ? kWindows1252[b - 0x80]
                                            : b;
      out += "&#x" + ascii::hex(code, 1) + ";";
    }
    return out;
  }

  // The Unicode reference for `syllable`, with a dotted circle in front of
  // a sign that stands alone.
  std::string unicode_html(std::string_view syllable) const {
    std::u32string chars;
    // A syllable the chart cannot map shows an em dash in place of the reference.
    if (!chart_.to_unicode(syllable, chars)) return "&mdash;";
    std::string out;
    ByteClass first = byte_class(syllable[0]);
    if (first == ByteClass::kVowelSign || first == ByteClass::kModifier ||
        first == ByteClass::kHalant || first == ByteClass::kNukta)
      append_utf8(out, kDottedCircle);
    for (char32_t c : chars) append_utf8(out, c);
    return escape_html(out);
  }

  void cell(std::string_view syllable) {
    ByteBuffer glyphs;
    append_syllable_glyphs(syllable, config_.table, glyphs);
    // The key held in the table gets no class. When it is not held and the fallback produced no
    // glyphs, the cell is "gone"; otherwise it is "built".
    const char* state = config_.table.find(syllable) != GlyphTable::kNotFound ? ""
                        : glyphs.empty() ? " class=\"gone\""
                                         : " class=\"built\"";
    html_ += std::string("<td") + state + "><span class=\"g\">" +
             glyphs_html(glyphs.view()) + "</span><span class=\"b\">" +
             hex_bytes(syllable) + "</span><span class=\"u\">" + unicode_html(syllable) +
             "</span></td>";
  }

  // Walks bytes 0xA1-0xFA, skipping any with no ISCII name or not shown, twelve cells to a row. A
  // last partial row is closed after the loop.
  void letters() {
    html_ += "<h2>Letters and signs</h2>\n<table>\n";
    int in_row = 0;
    for (int b = 0xA1; b <= 0xFA; ++b) {
      const auto byte = static_cast<unsigned char>(b);
      if (iscii_name(byte).empty() || !shown(byte)) continue;
      if (in_row == 0) html_ += "<tr>";
      cell(bytes({byte}));
      if (++in_row == 12) {
        html_ += "</tr>\n";
        in_row = 0;
      }
    }
    if (in_row != 0) html_ += "</tr>\n";
    html_ += "</table>\n";
  }

  void consonants_with_signs() {
    // The columns are the shown vowel signs in byte order, then whichever of the three modifiers
    // are shown, then the halant in every case. Each shown consonant then gets a cell alone and
    // one per ending, e.g. {KA, halant} for its half form.
    std::vector<unsigned char> endings;
    for (int b = kFirstVowelSign; b <= kLastVowelSign; ++b)
      if (shown(static_cast<unsigned char>(b))) endings.push_back(b);
    for (unsigned char m : {kCandrabindu, kAnusvara, kVisarga})
      if (shown(m)) endings.push_back(m);
    endings.push_back(kHalant);  // the half form
    html_ +=
        "<h2>Consonants with vowel signs, modifiers and halant</h2>\n"
        "<table>\n<tr><th></th><th>alone</th>";
    for (unsigned char e : endings)
      html_ += "<th>" + escape_html(iscii_name(e)) + "</th>";
    html_ += "</tr>\n";
    for (int b = kFirstConsonant; b <= kLastConsonant; ++b) {
      const auto consonant = static_cast<unsigned char>(b);
      if (!shown(consonant)) continue;
      html_ += "<tr><th>" + escape_html(iscii_name(consonant)) + "</th>";
      cell(bytes({consonant}));
      for (unsigned char e : endings) cell(bytes({consonant, e}));
      html_ += "</tr>\n";
    }
    html_ += "</table>\n";
  }

  // Keys that are consonant clusters: consonants (with nuktas) joined by
  // halants, perhaps ending in one, and nothing else.
  void conjuncts() {
    html_ += "<h2>Conjuncts in the table</h2>\n<table>\n";
    int in_row = 0;
    // A key counts when its first byte is a consonant, each later byte is a consonant, halant or
    // nukta, and at least one later byte is a consonant. KA halant SSA passes, KA halant alone
    // fails on `joined`, and KA with a vowel sign fails on `cluster`. The inner loop stops at the
    // first byte that breaks the cluster.
    for (size_t i = 0; i < config_.table.size(); ++i) {
      const std::string_view key = config_.table.key(i);
      bool cluster = byte_class(key[0]) == ByteClass::kConsonant;
      bool joined = false;
      for (size_t k = 1; k < key.size() && cluster; ++k) {
        ByteClass c = byte_class(key[k]);
        joined |= c == ByteClass::kConsonant;
        cluster = c == ByteClass::kConsonant || c == ByteClass::kHalant ||
                  c == ByteClass::kNukta;
      }
      if (!cluster || !joined) continue;
      if (in_row == 0) html_ += "<tr>";
      cell(key);
      if (++in_row == 12) {
        html_ += "</tr>\n";
        in_row = 0;
      }
    }
    if (in_row != 0) html_ += "</tr>\n";
    html_ += "</table>\n";
  }

  // Held by reference: the Config must outlive the ProofSheet.
  const Config& config_;
  const UnicodeChart chart_;
  bool utf8_glyphs_ = true;
  std::string html_;
};

}  // namespace

// Looks up the one-byte KA key and decodes its glyphs as UTF-8. A first character in 0x0900-0x0D7F
// picks an entry of iscii_scripts() by its 0x80-wide block: 0x0915 gives index 0, 0x0995 gives
// index 1. A missing KA, glyphs that are not UTF-8, an empty string or a character outside that
// range all fall back to entry 0.
const Script& likely_script(const Config& config) {
  size_t ka = config.table.find(bytes({kKa}));
  std::u32string chars;
  size_t bad;
  if (ka != GlyphTable::kNotFound && decode_utf8(config.table.glyphs(ka), chars, bad) &&
      !chars.empty() && chars[0] >= 0x0900 && chars[0] < 0x0D80)
    return iscii_scripts()[(chars[0] - 0x0900) / 0x80];
  return iscii_scripts()[0];
}

std::string proof_sheet(const Config& config, std::string_view table_name,
                        const Script& script) {
  return ProofSheet(config, script).write(table_name);
}

}  // namespace sulvaro
