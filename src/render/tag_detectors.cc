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

// A detector of one pattern.
int detect(const std::string& run, std::string_view pattern) {
  for (size_t pos = next_candidate(run, 0, pattern); pos < run.size();
       pos = next_candidate(run, pos + 1, pattern)) {
    if (matches_at(run, pos, pattern)) return 1;
  }
  return 0;
}

// A detector of a pattern and its i-prefixed form, `prefix_length` being
// the bytes in front of the i ("<" or "</").  The i-prefixed form is
// rewritten by shifting those bytes over the i and blanking their place.
int detect_or_rewrite(std::string& run, std::string_view pattern,
                      std::string_view i_pattern, size_t prefix_length) {
  for (size_t pos = next_candidate(run, 0, pattern); pos < run.size();
       pos = next_candidate(run, pos + 1, pattern)) {
    if (matches_at(run, pos, pattern)) return 1;
    if (matches_at(run, pos, i_pattern)) {
      for (size_t i = prefix_length; i > 0; --i)
        run[pos + i] = run[pos + i - 1];
      run[pos] = ' ';
      return 2;
    }
  }
  return 0;
}

}  // namespace

int html_start_mark(std::string& run) {
  return detect_or_rewrite(run, "<HTML>", "<iHTML>", 1);
}
int head_start_mark(std::string& run) { return detect(run, "<HEAD>"); }
int head_end_mark(std::string& run) { return detect(run, "</HEAD>"); }
int body_start_mark(std::string& run) { return detect(run, "<BODY>"); }
int body_end_mark(std::string& run) { return detect(run, "</BODY>"); }
int html_end_mark(std::string& run) {
  return detect_or_rewrite(run, "</HTML>", "</iHTML>", 2);
}
int base_mark(std::string& run) {
  return detect_or_rewrite(run, "<BASE", "<iBASE", 1);
}
int form(std::string& run) { return detect(run, "<FORM"); }
int submit_button(std::string& run) { return detect(run, "SUBMIT"); }

}  // namespace sulvaro
