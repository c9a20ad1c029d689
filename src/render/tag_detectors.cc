#include "render/tag_detectors.h"

#include <string_view>

namespace sulvaro {
namespace {

// Whether `pattern` stands in `run` at `pos`, its letters in either case.
bool matches_at(std::string_view run, size_t pos, std::string_view pattern) {
  if (run.size() - pos < pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = run[pos + i], p = pattern[i];
    if (c != p && !(p >= 'A' && p <= 'Z' && c == p - 'A' + 'a') &&
        !(p >= 'a' && p <= 'z' && c == p - 'a' + 'A'))
      return false;
  }
  return true;
}

// The next position from `pos` where a tag could start: every tag pattern
// starts with an angle bracket, so the scan can jump from one to the next.
size_t next_candidate(std::string_view run, size_t pos,
                      std::string_view pattern) {
  if (pattern[0] != '<') return pos;
  pos = run.find('<', pos);
  return pos == std::string_view::npos ? run.size() : pos;
}

// A finder of one pattern.
TagMatch find(const std::string& run, std::string_view pattern) {
  for (size_t pos = next_candidate(run, 0, pattern); pos < run.size();
       pos = next_candidate(run, pos + 1, pattern)) {
    if (matches_at(run, pos, pattern)) return TagMatch::kFound;
  }
  return TagMatch::kNotFound;
}

// A finder of a pattern and its i-prefixed form, `prefix_length` being
// the bytes in front of the i ("<" or "</").  The i-prefixed form is
// rewritten by shifting those bytes over the i and blanking their place.
TagMatch find_or_rewrite(std::string& run, std::string_view pattern,
                         std::string_view i_pattern, size_t prefix_length) {
  for (size_t pos = next_candidate(run, 0, pattern); pos < run.size();
       pos = next_candidate(run, pos + 1, pattern)) {
    if (matches_at(run, pos, pattern)) return TagMatch::kFound;
    if (matches_at(run, pos, i_pattern)) {
      for (size_t i = prefix_length; i > 0; --i)
        run[pos + i] = run[pos + i - 1];
      run[pos] = ' ';
      return TagMatch::kRewritten;
    }
  }
  return TagMatch::kNotFound;
}

}  // namespace

TagMatch find_document_start(std::string& run) {
  return find_or_rewrite(run, "<HTML>", "<iHTML>", 1);
}
TagMatch find_document_end(std::string& run) {
  return find_or_rewrite(run, "</HTML>", "</iHTML>", 2);
}
TagMatch find_head_start(std::string& run) { return find(run, "<HEAD>"); }
TagMatch find_head_end(std::string& run) { return find(run, "</HEAD>"); }
TagMatch find_body_start(std::string& run) { return find(run, "<BODY>"); }
TagMatch find_body_end(std::string& run) { return find(run, "</BODY>"); }
TagMatch find_base(std::string& run) {
  return find_or_rewrite(run, "<BASE", "<iBASE", 1);
}
TagMatch find_form_start(std::string& run) { return find(run, "<FORM"); }
TagMatch find_submit(std::string& run) { return find(run, "SUBMIT"); }

}  // namespace sulvaro
