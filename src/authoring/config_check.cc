#include "authoring/config_check.h"

#include <algorithm>
#include <cstdint>
#include <optional>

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
          const LoadReport& report, const FindingSink& sink)
      : fontspec_(fontspec_path),
        config_(config),
        report_(report),
        sink_(sink),
        delimiters_(parse_delimiters(report.spec.delimiter_line)) {}

  void run() {
    check_font_spec();
    check_table();
    note_missing_letters();
    note_markup_glyphs();
    if (held_) sink_(*held_);
  }

 private:
  // Hands `finding` on, or folds it into the one held when it says the
  // same of a later line.  One finding is held until the next one shows
  // whether it folds: a table with a finding on every line is checked in
  // memory that does not grow with them.
  void add(Finding finding) {
    if (held_) {
      Finding& last = *held_;
      if (last.file == finding.file && last.message == finding.message &&
          last.note == finding.note && last.line != 0 && finding.line > last.line) {
        last.last_line = finding.line;
        ++last.count;
        return;
      }
      sink_(last);
    }
    held_ = std::move(finding);
  }

  void spec_finding(size_t line, std::string message) {
    add({fontspec_, line, std::move(message)});
  }
  void table_finding(size_t line, std::string message) {
    add({report_.table_file, line, std::move(message)});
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

    const std::string& delimiters = delimiters_;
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

  // The table's findings in the order of its lines: those of the lines
  // that were skipped or lost text, those of each record, and those of
  // keys that other records have too, merged by line (in that order on
  // one line).
  void check_table() {
    if (report_.table_cut_at >= 0) table_finding(0, cut_message(report_.table_cut_at));
    if (config_.table.size() == 0) {
      table_finding(0,
                    "the table holds no record: every ISCII passage "
                    "converts to nothing");
    }
    const std::vector<TableLines::Line>& notable = report_.table_lines.notable;
    const std::vector<Duplicate> duplicates = find_duplicates();
    size_t next_line = 0, next_record = 0, next_duplicate = 0;
    for (;;) {
      const size_t line_at =
          next_line < notable.size() ? notable[next_line].number : kNone;
      const size_t record_at =
          next_record < config_.table.size() ? line_of(next_record) : kNone;
      const size_t duplicate_at = next_duplicate < duplicates.size()
                                      ? line_of(duplicates[next_duplicate].record)
                                      : kNone;
      if (line_at == kNone && record_at == kNone && duplicate_at == kNone) break;
      if (line_at <= record_at && line_at <= duplicate_at) {
        check_line(notable[next_line++]);
      } else if (record_at <= duplicate_at) {
        check_record(next_record++);
      } else {
        report_duplicate(duplicates[next_duplicate++]);
      }
    }
  }

  static constexpr size_t kNone = SIZE_MAX;

  size_t line_of(size_t record) const {
    const std::vector<uint32_t>& lines = report_.table_lines.record_lines;
    return record < lines.size() ? lines[record] : 0;
  }

  void check_line(const TableLines::Line& line) {
    switch (line.outcome) {
      case TableLines::Outcome::kOnlyDelimiters:
        table_finding(line.number, "line skipped: it holds only delimiters");
        break;
      case TableLines::Outcome::kNoDelimiter:
        table_finding(line.number, "line skipped: no delimiter (one of '" + delimiters_ +
                                       "') between a key and a glyph string");
        break;
      case TableLines::Outcome::kNoSecondField:
        table_finding(line.number, "line skipped: no glyph string after the key");
        break;
      case TableLines::Outcome::kMoreFields:
        table_finding(line.number,
                      "the text after the glyph string is lost: a glyph "
                      "string cannot hold a delimiter (one of '" +
                          delimiters_ + "')");
        break;
      case TableLines::Outcome::kNulByte:
        table_finding(line.number,
                      "a NUL byte ends the line where it stands: the bytes after it, "
                      "in the key or the glyph string, are never read");
        break;
    }
  }

  void check_record(size_t i) {
    const GlyphTable& table = config_.table;
    const std::string_view key = table.key(i);
    const std::string shown = "key " + describe_key(key);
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

  // A record whose key an earlier record has: `first` that earlier one,
  // `found` the one the lookup finds.
  struct Duplicate {
    uint32_t record, first, found;
  };

  // The records whose key an earlier one has, in record order.  Records
  // are numbered by 32 bits: a table holds fewer than 2^31 (each takes
  // two bytes of its 4 GiB at least).
  // A sorted table (the usual one) has its equal keys side by side; an
  // unsorted one is looked at in key order, through a sorted list of its
  // record numbers.
  std::vector<Duplicate> find_duplicates() const {
    const GlyphTable& table = config_.table;
    std::vector<uint32_t> by_key;
    bool sorted = true;
    for (size_t i = 1; i < table.size() && sorted; ++i)
      sorted = !(table.key(i) < table.key(i - 1));
    if (!sorted) {
      by_key.resize(table.size());
      for (size_t i = 0; i < by_key.size(); ++i) by_key[i] = static_cast<uint32_t>(i);
      std::stable_sort(by_key.begin(), by_key.end(), [&](uint32_t a, uint32_t b) {
        return table.key(a) < table.key(b);
      });
    }
    auto record_at = [&](size_t n) {
      return sorted ? static_cast<uint32_t>(n) : by_key[n];
    };
    std::vector<Duplicate> duplicates;
    for (size_t start = 0, end; start < table.size(); start = end) {
      const std::string_view key = table.key(record_at(start));
      for (end = start + 1; end < table.size() && table.key(record_at(end)) == key;)
        ++end;
      if (end - start < 2) continue;
      const auto found = static_cast<uint32_t>(table.search(key));
      for (size_t n = start + 1; n < end; ++n)
        duplicates.push_back({record_at(n), record_at(start), found});
    }
    std::sort(duplicates.begin(), duplicates.end(),
              [](const Duplicate& a, const Duplicate& b) { return a.record < b.record; });
    return duplicates;
  }

  void report_duplicate(const Duplicate& duplicate) {
    std::string message = "key " + describe_key(config_.table.key(duplicate.first)) +
                          " is also on line " + std::to_string(line_of(duplicate.first));
    message += duplicate.found == static_cast<uint32_t>(GlyphTable::kNotFound)
                   ? "; the lookup finds neither"
                   : "; the lookup finds the one on line " +
                         std::to_string(line_of(duplicate.found));
    table_finding(line_of(duplicate.record), message);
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
    add({report_.table_file, 0,
         "no entry for " + std::to_string(count) +
             " ISCII letters and signs: " + missing +
             "; a syllable that ends in one of them vanishes whole, its "
             "known letters included, as the fallback finds no tail",
         true});
  }

  // Glyph strings that hold characters markup reads as its own: the
  // line-by-line mode writes them as they are, as it is specified to.
  void note_markup_glyphs() {
    constexpr std::string_view kMarkup = "<&>\"'";
    size_t count = 0, first = 0;
    for (size_t record = 0; record < config_.table.size(); ++record) {
      if (config_.table.glyphs(record).find_first_of(kMarkup) == std::string_view::npos)
        continue;
      if (count++ == 0) first = record;
    }
    if (count == 0) return;
    add({report_.table_file, 0,
         std::to_string(count) +
             (count == 1 ? " glyph string holds" : " glyph strings hold") +
             " '<', '&', '>' or a quote (the first on line " +
             std::to_string(line_of(first)) +
             "): the line-by-line mode writes them as they are, where a browser may "
             "take them for markup; --html keeps such pages whole",
         true});
  }

  const std::string& fontspec_;
  const Config& config_;
  const LoadReport& report_;
  const FindingSink& sink_;
  const std::string delimiters_;  // the table's field delimiters
  std::optional<Finding> held_;
};

}  // namespace

void check_config(const std::string& fontspec_path, const Config& config,
                  const LoadReport& report, const FindingSink& sink) {
  Checker(fontspec_path, config, report, sink).run();
}

std::vector<Finding> check_config(const std::string& fontspec_path, const Config& config,
                                  const LoadReport& report) {
  std::vector<Finding> findings;
  check_config(fontspec_path, config, report,
               [&findings](const Finding& finding) { findings.push_back(finding); });
  return findings;
}

}  // namespace sulvaro
