#include "authoring/config_check.h"

#include <algorithm>
#include <map>

#include "io/ascii.h"
#include "iscii/byte_class.h"
#include "iscii/byte_names.h"
#include "iscii/iscii.h"
#include "iscii/syllable_cutter.h"

namespace sulvaro {
namespace {

// Whether the fallback or the cut ever looks `key` up: as a whole
// syllable, as the tail of one (inside a consonant syllable, after a
// consonant or a halant; other syllables are at most two bytes), as a
// single byte, as a byte + halant pair in front of a tail, or as an
// extended code (EXT and a byte).
bool ever_looked_up(std::string_view key) {
  if (key.size() == 1) return true;
  // An extended code: looked up where text follows the page's script.
  if (key.size() == 2 && static_cast<unsigned char>(key[0]) == iscii::kExt) return true;
  if (key.size() == 2 && byte_class(key[1]) == ByteClass::kHalant) {
    ByteClass first = byte_class(key[0]);
    if (first == ByteClass::kConsonant || first == ByteClass::kNukta ||
        first == ByteClass::kHalant)
      return true;
  }
  for (std::string_view before : {"", "\xb3", "\xb3\xe8"}) {
    std::string syllable = std::string(before) + std::string(key);
    for (bool extended_rules : {false, true})
      if (syllable_length(syllable, extended_rules) == syllable.size()) return true;
  }
  return false;
}

// Whether `key` reads as hex text: pairs of hex digits that would all be
// ISCII bytes, as "B3" or "b3e8".
bool looks_like_hex(std::string_view key) {
  if (key.size() < 2 || key.size() % 2 != 0) return false;
  for (size_t i = 0; i < key.size(); i += 2) {
    int high = ascii::hex_value(key[i]), low = ascii::hex_value(key[i + 1]);
    if (high < 0 || low < 0 || high * 16 + low < 0x80) return false;
  }
  return true;
}

// What is wrong with a key the lookup is never asked for, or "".
std::string unusable_key(std::string_view key) {
  const bool ascii = std::any_of(key.begin(), key.end(), [](char c) {
    return !iscii::is_iscii(static_cast<unsigned char>(c));
  });
  if (ascii) {
    if (ascii::is_blank(key.front()) || ascii::is_blank(key.back()))
      return "has a blank at its edge, which is part of the key: it never "
             "matches";
    if (looks_like_hex(key))
      return "is hex text, but a key is the ISCII bytes themselves "
             "(sulvaro-table build turns hex into bytes): it never matches";
    return "holds ASCII bytes, but only ISCII bytes are looked up: it never "
           "matches";
  }
  if (!ever_looked_up(key))
    return "is never looked up: the syllable cut never makes it, and the "
           "fallback never asks for it";
  return "";
}

class Checker {
 public:
  Checker(const std::string& fontspec_path, const Config& config,
          const LoadReport& report)
      : fontspec_(fontspec_path), config_(config), report_(report) {}

  std::vector<Finding> run() {
    check_font_spec();
    check_table_lines();
    check_records();
    std::stable_sort(table_findings_.begin(), table_findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    for (Finding& finding : table_findings_) add_folded(std::move(finding));
    note_missing_letters();
    return findings_;
  }

  // Adds `finding`, or folds it into the last when it says the same of a
  // later line.
  void add_folded(Finding finding) {
    if (!findings_.empty()) {
      Finding& last = findings_.back();
      if (last.file == finding.file && last.message == finding.message &&
          last.note == finding.note && last.line != 0 && finding.line > last.line) {
        last.last_line = finding.line;
        ++last.count;
        return;
      }
    }
    findings_.push_back(std::move(finding));
  }

 private:
  void spec_finding(size_t line, std::string message) {
    findings_.push_back({fontspec_, line, std::move(message)});
  }
  void table_finding(size_t line, std::string message) {
    table_findings_.push_back({report_.table_file, line, std::move(message)});
  }

  // A 0x1A byte ends a file as a DOS end-of-file mark.
  static std::string cut_message(int64_t offset) {
    return "the 0x1A byte at offset " + std::to_string(offset) +
           " ends the file (a DOS end-of-file mark): the lines after it are "
           "never read";
  }

  void check_font_spec() {
    if (report_.spec_cut_at >= 0) spec_finding(0, cut_message(report_.spec_cut_at));
    const FontSpec& spec = report_.spec;
    auto check_face = [&](size_t line, const char* which, const std::string& face,
                          const std::string& other) {
      if (face.empty()) {
        if (line == 1)
          spec_finding(line,
                       "the Indian face name is empty: FONT elements "
                       "will name no face");
        return;
      }
      if (!ascii::is_blank(face.front()) && !ascii::is_blank(face.back())) return;
      std::string message = std::string("the ") + which + " face name '" + face +
                            "' has a blank at its edge, which is part of the "
                            "name: names are compared byte for byte";
      if (face != other && ascii::trim_blanks(face) == ascii::trim_blanks(other))
        message += ", so the two faces differ (two-font mode)";
      spec_finding(line, message);
    };
    check_face(1, "Indian", spec.indian_face, spec.roman_face);
    check_face(2, "Roman", spec.roman_face, spec.indian_face);
    if (ascii::trim_blanks(spec.table_path) != spec.table_path)
      spec_finding(3, "the table file's path '" + spec.table_path +
                          "' has a blank at its edge, which is part of the path");

    const std::string delimiters = parse_delimiters(spec.delimiter_line);
    if (delimiters.empty()) {
      spec_finding(4, "the delimiter set is empty: no table line splits");
    }
    for (size_t i = 0; i + 1 < delimiters.size(); ++i) {
      const char next = delimiters[i + 1];
      if (delimiters[i] == '\\' &&
          std::string_view("tnrsx\\").find(next) != std::string_view::npos) {
        spec_finding(4, std::string("the delimiters hold '\\") + next +
                            "' as two bytes, a backslash and '" + next +
                            "': the bytes between the quotes are taken as they "
                            "are (put a real TAB there for a tab)");
        break;
      }
    }

    const Punctuation punctuation = parse_punctuation(spec.punctuation_line);
    for (int c = 0; c < 256; ++c) {
      if (!punctuation.test(c) || (c >= 0x21 && c <= 0x7E)) continue;
      spec_finding(5, "punctuation byte 0x" + ascii::hex_byte(c) +
                          (c == 0x7F ? " is not printable ASCII"
                                     : " is outside printable ASCII and never "
                                       "takes effect (only bytes 0x21-0x7F "
                                       "can be punctuation)"));
    }
  }

  void check_table_lines() {
    if (report_.table_cut_at >= 0) table_finding(0, cut_message(report_.table_cut_at));
    if (config_.table.size() == 0) {
      table_finding(0,
                    "the table holds no record: every ISCII passage "
                    "converts to nothing");
    }
    const std::string delimiters = parse_delimiters(report_.spec.delimiter_line);
    for (const TableLines::Line& line : report_.table_lines.notable) {
      switch (line.outcome) {
        case TableLines::Outcome::kOnlyDelimiters:
          table_finding(line.number, "line skipped: it holds only delimiters");
          break;
        case TableLines::Outcome::kNoDelimiter:
          table_finding(line.number, "line skipped: no delimiter (one of '" + delimiters +
                                         "') between a key and a glyph string");
          break;
        case TableLines::Outcome::kNoSecondField:
          table_finding(line.number, "line skipped: no glyph string after the key");
          break;
        case TableLines::Outcome::kMoreFields:
          table_finding(line.number,
                        "the text after the glyph string is lost: a glyph "
                        "string cannot hold a delimiter (one of '" +
                            delimiters + "')");
          break;
      }
    }
  }

  void check_records() {
    const GlyphTable& table = config_.table;
    const std::vector<size_t>& lines = report_.table_lines.record_lines;
    auto line_of = [&](size_t record) {
      return record < lines.size() ? lines[record] : 0;
    };
    std::map<std::string_view, std::vector<size_t>> records_of_key;
    for (size_t i = 0; i < table.size(); ++i) {
      const std::string_view key = table.key(i);
      const std::string shown = "key " + describe_key(key);
      records_of_key[key].push_back(i);
      if (std::string problem = unusable_key(key); !problem.empty()) {
        table_finding(line_of(i), shown + " " + problem);
      }
      if (i > 0 && key < table.key(i - 1)) {
        table_finding(line_of(i), shown +
                                      " is out of order: it sorts before the key on "
                                      "line " +
                                      std::to_string(line_of(i - 1)) +
                                      " (sort the file with LC_ALL=C sort)");
      }
      if (table.search(key) == GlyphTable::kNotFound) {
        table_finding(line_of(i), shown +
                                      " can never be found: the binary search "
                                      "over the unsorted table misses it");
      }
    }
    for (const auto& [key, records] : records_of_key) {
      if (records.size() < 2) continue;
      size_t found = table.search(key);
      for (size_t n = 1; n < records.size(); ++n) {
        std::string message = "key " + describe_key(key) + " is also on line " +
                              std::to_string(line_of(records[0]));
        message +=
            found == GlyphTable::kNotFound
                ? "; the lookup finds neither"
                : "; the lookup finds the one on line " + std::to_string(line_of(found));
        table_finding(line_of(records[n]), message);
      }
    }
  }

  void note_missing_letters() {
    std::string missing;
    int count = 0;
    for (int b = 0xA1; b <= 0xFA; ++b) {
      const unsigned char byte = static_cast<unsigned char>(b);
      if (iscii_name(byte).empty() || byte == iscii::kAtr || byte == iscii::kExt)
        continue;
      if (config_.table.find(std::string(1, static_cast<char>(byte))) !=
          GlyphTable::kNotFound)
        continue;
      missing += (count++ == 0 ? "" : ", ") + std::string(iscii_name(byte)) + " (" +
                 ascii::hex_byte(byte) + ")";
    }
    if (count == 0) return;
    findings_.push_back({report_.table_file, 0,
                         "no entry for " + std::to_string(count) +
                             " ISCII letters and signs: " + missing +
                             "; a syllable that ends in one of them vanishes whole, its "
                             "known letters included, as the fallback finds no tail",
                         true});
  }

  const std::string& fontspec_;
  const Config& config_;
  const LoadReport& report_;
  std::vector<Finding> findings_;
  std::vector<Finding> table_findings_;
};

}  // namespace

std::vector<Finding> check_config(const std::string& fontspec_path, const Config& config,
                                  const LoadReport& report) {
  return Checker(fontspec_path, config, report).run();
}

}  // namespace sulvaro
