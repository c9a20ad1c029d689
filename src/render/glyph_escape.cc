#include "render/glyph_escape.h"

#include <cassert>

#include "io/ascii.h"

namespace sulvaro {
namespace {

bool is_ascii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// Longer than any reference's name and any end tag's name that ends raw
// text: letters further back cannot join the glyphs into either.
constexpr size_t kJoinReach = 40;

// The bytes markup would read as its own in `place`, that have no escape.
std::string_view changing_bytes(GlyphPlace place) {
  switch (place) {
    case GlyphPlace::kRawText: return "<";
    case GlyphPlace::kScript: return "<-!>";
    case GlyphPlace::kCData: return "]>";
    case GlyphPlace::kComment: return "-!>";
    case GlyphPlace::kBogus: return ">";
    default: return "";
  }
}

}  // namespace

bool could_join(std::string_view before, bool before_is_all) {
  size_t i = before.size();
  const size_t reach = i > kJoinReach ? i - kJoinReach : 0;
  while (i > reach && (ascii::is_letter(before[i - 1]) ||
                       ascii::is_digit(before[i - 1]) || before[i - 1] == '#'))
    --i;
  if (i == 0) return !before_is_all;
  if (i == reach) return false;
  const char c = before[i - 1];
  if (c == '&' || c == '<') return true;
  if (c != '/' && c != '!') return false;
  return i == 1 ? !before_is_all : before[i - 2] == '<';
}

void escape_glyphs(ByteBuffer& out, size_t mark, GlyphPlace place, bool first_joins,
                   std::string& scratch) {
  assert(mark <= out.size());
  assert(place == GlyphPlace::kText || place == GlyphPlace::kDoubleQuoted ||
         place == GlyphPlace::kSingleQuoted);
  // In text '<' has its reference; in a value the quote that ends it.
  const char ender = place == GlyphPlace::kDoubleQuoted   ? '"'
                     : place == GlyphPlace::kSingleQuoted ? '\''
                                                          : '<';
  const char specials[] = {'&', '\r', ender};
  const std::string_view glyphs = out.view().substr(mark);
  first_joins = first_joins && !glyphs.empty() && is_ascii(glyphs[0]);
  const size_t from =
      first_joins ? 0 : glyphs.find_first_of(std::string_view(specials, sizeof specials));
  if (from == std::string_view::npos) return;  // (most glyphs)
  scratch.assign(glyphs.substr(from));
  out.truncate(mark + from);
  for (size_t i = 0; i < scratch.size(); ++i) {
    const char c = scratch[i];
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<' && ender == '<') {
      out += "&lt;";
    } else if (c == '"' && ender == '"') {
      out += "&quot;";
    } else if (c == '\r' || c == ender || (i == 0 && first_joins)) {
      out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
    } else {
      out.push_back(c);
    }
  }
}

bool escape_joining_byte(ByteBuffer& out, size_t mark, std::string& scratch) {
  const std::string_view before = out.view().substr(0, mark);
  size_t i = before.size();
  const size_t reach = i > kJoinReach ? i - kJoinReach : 0;
  while (i > reach && (ascii::is_letter(before[i - 1]) ||
                       ascii::is_digit(before[i - 1]) || before[i - 1] == '#'))
    --i;
  if (i == 0) return false;
  size_t at = i - 1;
  if ((before[at] == '/' || before[at] == '!') && at > 0) --at;
  if (before[at] != '<' && before[at] != '&') return true;  // (nothing joins)
  scratch.assign(out.view().substr(at + 1));
  const char* const reference = before[at] == '<' ? "&lt;" : "&amp;";
  out.truncate(at);
  out += reference;
  out += scratch;
  return true;
}

bool glyphs_change(std::string_view glyphs, GlyphPlace place, bool first_joins) {
  if (place == GlyphPlace::kPlainText) return false;
  if (glyphs.empty()) return true;
  if (place == GlyphPlace::kMarkup) {
    for (char c : glyphs)
      if (is_ascii(c)) return true;
    return false;
  }
  if (glyphs.find_first_of(changing_bytes(place)) != std::string_view::npos) return true;
  // The bytes before may have begun an end tag ("</scr") or a script's
  // "<script" that a letter, a blank, '/' or '>' would go on with.
  return place != GlyphPlace::kCData && place != GlyphPlace::kComment &&
         is_ascii(glyphs[0]) && first_joins;
}

}  // namespace sulvaro
