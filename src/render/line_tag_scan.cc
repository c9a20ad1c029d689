#include "render/line_tag_scan.h"

#include <algorithm>
#include <bit>

#include "io/byte_scan.h"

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

// Records the tags that may begin at the '<' at `pos`: the byte after it
// (and after "</") tells which.
void look_at_tag(std::string_view run, size_t pos, TagScan& scan) {
  if (pos + 2 >= run.size()) return;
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

// The high bit of each zero byte of `word`, and of no other byte.
constexpr uint64_t zero_bytes(uint64_t word) {
  constexpr uint64_t kLow7 = ~scan::kHighBits;
  return ~(((word & kLow7) + kLow7) | word | kLow7);
}

// The high bit of each byte of `word` where a tag may begin ('<') and,
// with `submit`, where SUBMIT may ('s' in either case: ORing 0x20 into a
// byte makes 'S' an 's').
constexpr uint64_t tag_or_submit_bytes(uint64_t word, bool submit) {
  const uint64_t tags = zero_bytes(word ^ (scan::kOnes * '<'));
  if (!submit) return tags;
  return tags | zero_bytes((word | scan::kOnes * 0x20) ^ (scan::kOnes * 's'));
}

// Looks further at the byte at `at`, where a tag or SUBMIT may begin.
void look_at(std::string_view run, size_t at, TagScan& scan) {
  if (run[at] == '<') {
    look_at_tag(run, at, scan);
  } else if (!scan.submit && matches_at(run, at, "SUBMIT")) {
    scan.submit = true;
  }
}

}  // namespace

// Text runs are short (a tag or two and a few words), so the run is read
// eight bytes at a time, its last few bytes as one word too, and only the
// bytes where a tag or SUBMIT may begin are looked at further.
TagScan scan_tags(std::string_view run) {
  TagScan scan;
  const char* const data = run.data();
  const size_t size = run.size();
  if constexpr (std::endian::native != std::endian::little) {
    for (size_t at = 0; at < size; ++at)
      if (data[at] == '<' || (!scan.submit && (data[at] | 0x20) == 's'))
        look_at(run, at, scan);
    return scan;
  }
  for (size_t pos = 0; pos < size; pos += 8) {
    // The next eight bytes, or the last few with zero bytes above them
    // (which are neither '<' nor 's').
    const size_t n = std::min<size_t>(size - pos, 8);
    const uint64_t word = n == 8 ? scan::load<uint64_t>(data + pos)
                          : size >= 8
                              ? scan::load<uint64_t>(data + size - 8) >> (64 - 8 * n)
                              : scan::pack_bytes(data + pos, n);
    for (uint64_t wanted = tag_or_submit_bytes(word, !scan.submit); wanted != 0;
         wanted &= wanted - 1)
      look_at(run, pos + std::countr_zero(wanted) / 8, scan);
  }
  return scan;
}

void rewrite_i_prefixed(char* run, Tag tag, const TagMatch& match) {
  // The bytes in front of the i: "<", or "</".
  const size_t prefix_length = tag == Tag::kDocumentEnd ? 2 : 1;
  char* at = run + match.position;
  for (size_t i = prefix_length; i > 0; --i) at[i] = at[i - 1];
  at[0] = ' ';
}

}  // namespace sulvaro
