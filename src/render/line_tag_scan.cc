#include "render/line_tag_scan.h"

#include <cstring>

namespace sulvaro {
namespace {

// Whether `pattern` stands in `run` at `pos`, its letters in either case.
bool matches_at(std::string_view run, size_t pos, std::string_view pattern) {
  if (pattern.empty() || run.size() - pos < pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = run[pos + i], p = pattern[i];
    const bool letter = (p >= 'A' && p <= 'Z');
    if (letter ? (c | 0x20) != (p | 0x20) : c != p) return false;
  }
  return true;
}

// Records `tag` at `pos` if `pattern`, or its i-prefixed form, stands
// there and the tag was not found before.
void look_for(std::string_view run, size_t pos, Tag tag, std::string_view pattern,
              std::string_view i_pattern, TagScan& scan) {
  const size_t t = static_cast<size_t>(tag);
  if (scan.positions[t] != TagScan::kNone) return;
  if (matches_at(run, pos, pattern)) {
    scan.positions[t] = static_cast<uint32_t>(pos);
  } else if (!i_pattern.empty() && matches_at(run, pos, i_pattern)) {
    scan.positions[t] = static_cast<uint32_t>(pos);
    scan.i_prefixed |= 1u << t;
  }
}

}  // namespace

TagScan scan_tags(std::string_view run) {
  TagScan scan;
  // The byte after '<' (and after "</") tells which tags can start there.
  for (size_t pos = run.find('<'); pos != std::string_view::npos && pos + 2 < run.size();
       pos = run.find('<', pos + 1)) {
    switch (run[pos + 1] | 0x20) {
      case 'h':
        look_for(run, pos, Tag::kDocumentStart, "<HTML>", "", scan);
        look_for(run, pos, Tag::kHeadStart, "<HEAD>", "", scan);
        break;
      case 'b':
        look_for(run, pos, Tag::kBodyStart, "<BODY>", "", scan);
        look_for(run, pos, Tag::kBase, "<BASE", "", scan);
        break;
      case 'f': look_for(run, pos, Tag::kFormStart, "<FORM", "", scan); break;
      case 'i':
        look_for(run, pos, Tag::kDocumentStart, "", "<IHTML>", scan);
        look_for(run, pos, Tag::kBase, "", "<IBASE", scan);
        break;
      case '/':
        switch (run[pos + 2] | 0x20) {
          case 'h':
            look_for(run, pos, Tag::kDocumentEnd, "</HTML>", "", scan);
            look_for(run, pos, Tag::kHeadEnd, "</HEAD>", "", scan);
            break;
          case 'b': look_for(run, pos, Tag::kBodyEnd, "</BODY>", "", scan); break;
          case 'i': look_for(run, pos, Tag::kDocumentEnd, "", "</IHTML>", scan); break;
        }
        break;
    }
  }
  return scan;
}

bool has_submit(std::string_view run) {
  for (size_t pos = 0; pos + 6 <= run.size(); ++pos) {
    if ((run[pos] | 0x20) == 's' && matches_at(run, pos, "SUBMIT")) return true;
  }
  return false;
}

void rewrite_i_prefixed(char* run, Tag tag, const TagMatch& match) {
  // The bytes in front of the i: "<", or "</".
  const size_t prefix_length = tag == Tag::kDocumentEnd ? 2 : 1;
  char* at = run + match.position;
  for (size_t i = prefix_length; i > 0; --i) at[i] = at[i - 1];
  at[0] = ' ';
}

}  // namespace sulvaro
