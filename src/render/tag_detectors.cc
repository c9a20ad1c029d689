/*
 * Scans a text run for HTML structure tags, recording each at the first '<' where it matches and
 * flagging a match in its i-prefixed form. It also finds SUBMIT anywhere, and turns an i-prefixed
 * tag back into the standard one in place.
 */
#include "render/tag_detectors.h"

#include <cstring>

namespace sulvaro {
namespace {

// Whether `pattern` stands in `run` at `pos`, its letters in either case.
bool matches_at(std::string_view run, size_t pos, std::string_view pattern) {
  // Callers keep pos within the run, so the subtraction cannot wrap; a pattern running past the
  // end never matches, e.g. "<HTML" (5 bytes) against "<HTML>" (6).
  if (run.size() - pos < pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = run[pos + i], p = pattern[i];
    const bool letter = (p >= 'A' && p <= 'Z');
    // Only pattern letters fold case, by setting bit 0x20 on both sides; '<', '/' and '>' must
    // match exactly.
    if (letter ? (c | 0x20) != (p | 0x20) : c != p) return false;
  }
  return true;
}

struct Pattern {
  Tag tag;
  std::string_view plain, i_prefixed;  // "" when there is no i form
};

// Every pattern starts with '<'.
constexpr Pattern kPatterns[] = {
    {Tag::kDocumentStart, "<HTML>", "<IHTML>"},
    {Tag::kDocumentEnd, "</HTML>", "</IHTML>"},
    {Tag::kHeadStart, "<HEAD>", ""},
    {Tag::kHeadEnd, "</HEAD>", ""},
    {Tag::kBodyStart, "<BODY>", ""},
    {Tag::kBodyEnd, "</BODY>", ""},
    {Tag::kBase, "<BASE", "<IBASE"},
    {Tag::kFormStart, "<FORM", ""},
};

}  // namespace

TagScan scan_tags(std::string_view run) {
  TagScan scan;
  size_t unfound = std::size(kPatterns);
  // The loop stops once every pattern has a match; a found tag is never replaced, so the earliest
  // position wins.
  for (size_t pos = run.find('<'); pos != std::string_view::npos && unfound > 0;
       pos = run.find('<', pos + 1)) {
    for (const Pattern& pattern : kPatterns) {
      TagMatch& match = scan.tags[static_cast<size_t>(pattern.tag)];
      if (match.found()) continue;
      const bool plain = matches_at(run, pos, pattern.plain);
      if (plain || (!pattern.i_prefixed.empty() &&
                    matches_at(run, pos, pattern.i_prefixed))) {
        match = {pos, !plain};
        --unfound;
      }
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
  // For "</IHTML>" at p: '/' moves over the I, '<' over the '/', and a blank fills p, giving "
  // </HTML>" of the same length.
  for (size_t i = prefix_length; i > 0; --i) at[i] = at[i - 1];
  at[0] = ' ';
}

}  // namespace sulvaro
