#include "render/html_scanner.h"

#include <algorithm>
#include <cstring>

#include "io/ascii.h"
#include "render/html_elements.h"

namespace sulvaro {
namespace {

using ascii::is_html_space;
using ascii::is_letter;

// The length of the tag at the start of `bytes` when it is a plain one,
// a name of letters and digits alone ("<P>", "</TD>"), there whole; else
// 0.  Most tags are: they are sent at once, without being held.
size_t plain_tag_length(std::string_view bytes) {
  size_t i = bytes.size() > 1 && bytes[1] == '/' ? 2 : 1;
  if (i >= bytes.size() || !is_letter(bytes[i])) return 0;
  for (++i; i < bytes.size(); ++i) {
    const unsigned char c = bytes[i];
    if (c == '>') return i + 1;
    if (!is_letter(c) && !ascii::is_digit(c)) return 0;
  }
  return 0;
}

// Where `c` is in `bytes` from `pos` on, or npos.
size_t find(std::string_view bytes, size_t pos, char c) {
  const void* found = std::memchr(bytes.data() + pos, c, bytes.size() - pos);
  return found == nullptr ? std::string_view::npos
                          : static_cast<const char*>(found) - bytes.data();
}

}  // namespace

const HtmlTag::Attribute* HtmlTag::attribute(std::string_view wanted) const {
  for (const Attribute& a : attributes)
    if (ascii::equal_ignoring_case(a.name, wanted)) return &a;
  return nullptr;
}

void HtmlScanner::feed(std::string_view bytes, ByteBuffer& out) {
  Input in{bytes, 0, out};
  while (in.pos < bytes.size()) {
    switch (state_) {
      case State::kData: data(in); break;
      case State::kTagOpen: tag_open(in); break;
      case State::kEndTagOpen: end_tag_open(in); break;
      case State::kMarkup: markup(in); break;
      case State::kComment: comment(in); break;
      case State::kBogus: bogus(in); break;
      case State::kTag:
      case State::kLongTag: tag(in); break;
      case State::kRawText: raw_text(in); break;
      case State::kPlainText: plain_text(in); break;
    }
  }
}

// Text up to the next '<'; a plain tag there is sent at once.
void HtmlScanner::data(Input& in) {
  const size_t lt = find(in.bytes, in.pos, '<');
  const size_t end = lt == std::string_view::npos ? in.bytes.size() : lt;
  if (end > in.pos)
    receiver_.text(in.bytes.substr(in.pos, end - in.pos), lt != std::string_view::npos,
                   in.out);
  in.pos = end;
  if (lt == std::string_view::npos) return;
  if (const size_t length = plain_tag_length(in.rest())) {
    tag_.end = in.bytes[in.pos + 1] == '/';
    spans_.name_end = length - 1;
    send_tag(in.bytes.substr(in.pos, length), in.out);
    in.pos += length;
    return;
  }
  held_.assign(1, '<');
  state_ = State::kTagOpen;
  ++in.pos;
}

// After '<': a tag, an end tag, markup, or a '<' that starts nothing.
void HtmlScanner::tag_open(Input& in) {
  const unsigned char c = in.next();
  if (is_letter(c)) {
    start_tag_name(in, false);
    return;
  }
  if (c != '/' && c != '!' && c != '?') {
    receiver_.text(held_, false, in.out);  // the '<' is text
    held_.clear();
    state_ = State::kData;
    return;
  }
  held_ += static_cast<char>(c);
  ++in.pos;
  state_ = c == '/' ? State::kEndTagOpen : c == '!' ? State::kMarkup : State::kBogus;
  if (state_ == State::kBogus) flush_held_as_other(in.out);
}

// After "</": an end tag, "</>", or bogus markup.
void HtmlScanner::end_tag_open(Input& in) {
  const unsigned char c = in.next();
  if (is_letter(c)) {
    start_tag_name(in, true);
    return;
  }
  held_ += static_cast<char>(c);
  ++in.pos;
  state_ = c == '>' ? State::kData : State::kBogus;
  flush_held_as_other(in.out);
}

// The first letter of a tag's name, after "<" or "</".
void HtmlScanner::start_tag_name(Input& in, bool end_tag) {
  tag_.end = end_tag;
  held_ += static_cast<char>(in.next());
  ++in.pos;
  state_ = State::kTag;
  part_ = TagPart::kName;
}

// After "<!": a comment once "<!--" is complete, else bogus markup.
void HtmlScanner::markup(Input& in) {
  const unsigned char c = in.next();
  held_ += static_cast<char>(c);
  ++in.pos;
  if (held_ == "<!--") {
    state_ = State::kComment;
    flush_held_as_other(in.out);
  } else if (held_ != "<!-") {
    state_ = c == '>' ? State::kData : State::kBogus;
    flush_held_as_other(in.out);
  }
}

// Up to "-->" or "--!>"; "<!-->" and "<!--->" end at once.
void HtmlScanner::comment(Input& in) {
  const size_t start = in.pos;
  for (; in.pos < in.bytes.size(); ++in.pos) {
    const char b = in.bytes[in.pos];
    comment_tail_ += b;
    if (comment_tail_.size() > 4) comment_tail_.erase(0, 1);
    ++comment_length_;
    if (b != '>') continue;
    const std::string_view tail = comment_tail_;
    if (tail.ends_with("-->") || tail.ends_with("--!>") || comment_length_ == 1 ||
        (comment_length_ == 2 && tail == "->")) {
      ++in.pos;
      state_ = State::kData;
      comment_tail_.clear();
      comment_length_ = 0;
      break;
    }
  }
  receiver_.other(in.bytes.substr(start, in.pos - start), in.out);
}

// Other markup, up to '>'.
void HtmlScanner::bogus(Input& in) {
  const size_t gt = find(in.bytes, in.pos, '>');
  const size_t end = gt == std::string_view::npos ? in.bytes.size() : gt + 1;
  receiver_.other(in.bytes.substr(in.pos, end - in.pos), in.out);
  in.pos = end;
  if (gt != std::string_view::npos) state_ = State::kData;
}

void HtmlScanner::plain_text(Input& in) {
  receiver_.other(in.rest(), in.out);
  in.pos = in.bytes.size();
}

// Takes tag bytes up to the tag's end, finding its real '>' (not one
// inside a quoted value).
void HtmlScanner::tag(Input& in) {
  const size_t start = in.pos;
  // A held tag takes no more bytes than the limit allows.
  const size_t limit =
      state_ == State::kLongTag || held_.size() > kTagLimit
          ? in.bytes.size()
          : std::min(in.bytes.size(), start + (kTagLimit + 1 - held_.size()));
  bool ended = false;
  for (; in.pos < limit && !ended; ++in.pos)
    ended = tag_byte(in.next(), held_.size() + (in.pos - start));
  const std::string_view taken = in.bytes.substr(start, in.pos - start);
  if (state_ == State::kLongTag) {
    receiver_.other(taken, in.out);
    if (ended) state_ = State::kData;
    return;
  }
  held_.append(taken);
  if (ended) {
    send_tag(held_, in.out);
    held_.clear();
  } else if (held_.size() > kTagLimit) {
    flush_held_as_other(in.out);  // too long to hold: streamed as it comes
    state_ = State::kLongTag;
  }
}

bool HtmlScanner::tag_byte(unsigned char c, size_t at) {
  switch (part_) {
    case TagPart::kName: return name_byte(c, at);
    case TagPart::kBeforeAttribute: return before_attribute_byte(c, at);
    case TagPart::kAttributeName: return attribute_name_byte(c, at);
    case TagPart::kAfterAttributeName: return after_attribute_name_byte(c, at);
    case TagPart::kBeforeValue: return before_value_byte(c, at);
    case TagPart::kDoubleQuoted:
    case TagPart::kSingleQuoted: return quoted_value_byte(c, at);
    case TagPart::kUnquoted: return unquoted_value_byte(c, at);
  }
  return false;
}

bool HtmlScanner::name_byte(unsigned char c, size_t at) {
  if (is_html_space(c) || c == '/') {
    spans_.name_end = at;
    part_ = TagPart::kBeforeAttribute;
  } else if (c == '>') {
    spans_.name_end = at;
    return true;
  }
  return false;
}

bool HtmlScanner::before_attribute_byte(unsigned char c, size_t at) {
  if (c == '>') return true;
  if (!is_html_space(c) && c != '/') {
    spans_.attributes.push_back({at, at + 1});
    part_ = TagPart::kAttributeName;
  }
  return false;
}

bool HtmlScanner::attribute_name_byte(unsigned char c, size_t at) {
  if (!is_html_space(c) && c != '/' && c != '=' && c != '>') return false;
  spans_.attributes.back().name_end = at;
  part_ = c == '='   ? TagPart::kBeforeValue
          : c == '/' ? TagPart::kBeforeAttribute
                     : TagPart::kAfterAttributeName;
  return c == '>';
}

bool HtmlScanner::after_attribute_name_byte(unsigned char c, size_t at) {
  if (c == '=') {
    part_ = TagPart::kBeforeValue;
  } else if (c == '>') {
    return true;
  } else if (c == '/') {
    part_ = TagPart::kBeforeAttribute;
  } else if (!is_html_space(c)) {
    spans_.attributes.push_back({at, at + 1});
    part_ = TagPart::kAttributeName;
  }
  return false;
}

bool HtmlScanner::before_value_byte(unsigned char c, size_t at) {
  if (c == '"' || c == '\'') {
    spans_.attributes.back().value_begin = at + 1;
    part_ = c == '"' ? TagPart::kDoubleQuoted : TagPart::kSingleQuoted;
  } else if (c == '>') {
    return true;
  } else if (!is_html_space(c)) {
    spans_.attributes.back().value_begin = at;
    part_ = TagPart::kUnquoted;
  }
  return false;
}

bool HtmlScanner::quoted_value_byte(unsigned char c, size_t at) {
  const unsigned char quote = part_ == TagPart::kDoubleQuoted ? '"' : '\'';
  if (c == quote) {
    spans_.attributes.back().value_end = at;
    part_ = TagPart::kBeforeAttribute;
  }
  return false;
}

bool HtmlScanner::unquoted_value_byte(unsigned char c, size_t at) {
  if (!is_html_space(c) && c != '>') return false;
  spans_.attributes.back().value_end = at;
  part_ = TagPart::kBeforeAttribute;
  return c == '>';
}

// Sends the tag whose bytes are `raw`, with its parts where spans_ says,
// and enters what follows it.
void HtmlScanner::send_tag(std::string_view raw, ByteBuffer& out) {
  tag_.raw = raw;
  const size_t name_begin = tag_.end ? 2 : 1;
  tag_.name.resize(spans_.name_end - name_begin);
  for (size_t i = 0; i < tag_.name.size(); ++i)
    tag_.name[i] = ascii::lower(raw[name_begin + i]);
  tag_.attributes.clear();
  for (const TagSpans::Attribute& a : spans_.attributes) {
    const size_t name_end = a.name_end > a.name_begin ? a.name_end : raw.size() - 1;
    std::string_view value;
    if (a.value_begin != 0) {
      const size_t value_end =
          a.value_end >= a.value_begin ? a.value_end : raw.size() - 1;
      value = raw.substr(a.value_begin, value_end - a.value_begin);
    }
    tag_.attributes.push_back({raw.substr(a.name_begin, name_end - a.name_begin), value});
  }
  tag_.flags = element_flags(tag_.name);
  receiver_.tag(tag_, out);
  state_ = State::kData;
  if (!tag_.end && (tag_.flags & kRawText)) {
    state_ = State::kRawText;
    raw_element_ = tag_.name;
  } else if (!tag_.end && tag_.name == "plaintext") {
    state_ = State::kPlainText;
  }
  spans_.name_end = 0;
  spans_.attributes.clear();  // keeps its memory for the next tag
}

// Raw text, up to the raw text element's end tag.
void HtmlScanner::raw_text(Input& in) {
  if (held_.empty()) {
    const size_t lt = find(in.bytes, in.pos, '<');
    const size_t end = lt == std::string_view::npos ? in.bytes.size() : lt;
    if (end > in.pos) receiver_.other(in.bytes.substr(in.pos, end - in.pos), in.out);
    if (lt == std::string_view::npos) {
      in.pos = in.bytes.size();
      return;
    }
    held_.assign(1, '<');
    in.pos = end + 1;
  }
  // held_ is a possible start of "</NAME" + a space, '/' or '>'.
  const std::string wanted = "</" + raw_element_;
  while (in.pos < in.bytes.size()) {
    const char c = in.bytes[in.pos];
    if (held_.size() < wanted.size()) {
      if (ascii::lower(c) != wanted[held_.size()]) break;
      held_ += c;
      ++in.pos;
      continue;
    }
    if (is_html_space(c) || c == '/' || c == '>') {
      // The end tag: scanned as any tag from here.
      tag_.end = true;
      state_ = State::kTag;
      part_ = TagPart::kName;
      return;
    }
    break;
  }
  if (in.pos < in.bytes.size()) flush_held_as_other(in.out);  // not the end tag
}

void HtmlScanner::flush_held_as_other(ByteBuffer& out) {
  if (!held_.empty()) receiver_.other(held_, out);
  held_.clear();
}

void HtmlScanner::finish(ByteBuffer& out) {
  if (state_ == State::kTagOpen) {
    receiver_.text(held_, false, out);  // a '<' at the very end is text
    held_.clear();
  }
  flush_held_as_other(out);
  state_ = State::kData;
  spans_ = TagSpans();
  comment_tail_.clear();
  comment_length_ = 0;
}

}  // namespace sulvaro
