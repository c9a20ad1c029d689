#include "render/html_scanner.h"

#include "render/html_elements.h"

#include <algorithm>
#include <cstring>

namespace sulvaro {
namespace {

bool is_letter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_space(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// The length of the tag at the start of `bytes` when it is a plain one,
// a name of letters and digits alone ("<P>", "</TD>"), there whole; else
// 0.  Most tags are: they are sent at once, without being held.
size_t plain_tag_length(std::string_view bytes) {
  size_t i = bytes.size() > 1 && bytes[1] == '/' ? 2 : 1;
  if (i >= bytes.size() || !is_letter(bytes[i])) return 0;
  for (++i; i < bytes.size(); ++i) {
    const unsigned char c = bytes[i];
    if (c == '>') return i + 1;
    if (!is_letter(c) && !(c >= '0' && c <= '9')) return 0;
  }
  return 0;
}

}  // namespace

const HtmlTag::Attribute* HtmlTag::attribute(std::string_view wanted) const {
  for (const Attribute& a : attributes)
    if (equal_ignoring_case(a.name, wanted)) return &a;
  return nullptr;
}

void HtmlScanner::feed(std::string_view bytes) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    const unsigned char c = bytes[pos];
    switch (state_) {
      case State::kData: {
        const void* lt = std::memchr(bytes.data() + pos, '<', bytes.size() - pos);
        size_t end = lt == nullptr ? bytes.size()
                                   : static_cast<const char*>(lt) - bytes.data();
        if (end > pos) receiver_.text(bytes.substr(pos, end - pos), lt != nullptr);
        pos = end;
        if (lt == nullptr) break;
        if (size_t length = plain_tag_length(bytes.substr(pos))) {
          tag_.end = bytes[pos + 1] == '/';
          spans_.name_end = length - 1;
          send_tag(bytes.substr(pos, length));
          pos += length;
          break;
        }
        held_.assign(1, '<');
        state_ = State::kTagOpen;
        ++pos;
        break;
      }
      case State::kTagOpen:
        if (is_letter(c)) {
          tag_.end = false;
          held_ += static_cast<char>(c);
          state_ = State::kTag;
          part_ = TagPart::kName;
          ++pos;
        } else if (c == '/' || c == '!' || c == '?') {
          held_ += static_cast<char>(c);
          state_ = c == '/' ? State::kEndTagOpen : c == '!' ? State::kMarkup : State::kBogus;
          ++pos;
          if (state_ == State::kBogus) flush_held_as_other();
        } else {
          receiver_.text(held_, false);  // a '<' that starts nothing
          held_.clear();
          state_ = State::kData;
        }
        break;
      case State::kEndTagOpen:
        if (is_letter(c)) {
          tag_.end = true;
          held_ += static_cast<char>(c);
          state_ = State::kTag;
          part_ = TagPart::kName;
        } else {
          held_ += static_cast<char>(c);  // "</>" or bogus markup
          state_ = c == '>' ? State::kData : State::kBogus;
          flush_held_as_other();
        }
        ++pos;
        break;
      case State::kMarkup:
        held_ += static_cast<char>(c);
        ++pos;
        if (held_ == "<!--") {
          state_ = State::kComment;
          flush_held_as_other();
        } else if (held_ != "<!-") {
          state_ = c == '>' ? State::kData : State::kBogus;
          flush_held_as_other();
        }
        break;
      case State::kComment: {
        // Up to "-->" or "--!>"; "<!-->" and "<!--->" end at once.
        size_t start = pos;
        for (; pos < bytes.size(); ++pos) {
          const char b = bytes[pos];
          comment_tail_ += b;
          if (comment_tail_.size() > 4) comment_tail_.erase(0, 1);
          ++comment_length_;
          if (b != '>') continue;
          std::string_view tail = comment_tail_;
          if ((tail.size() >= 3 && tail.substr(tail.size() - 3) == "-->") ||
              (tail.size() >= 4 && tail.substr(tail.size() - 4) == "--!>") ||
              comment_length_ == 1 || (comment_length_ == 2 && tail == "->")) {
            ++pos;
            state_ = State::kData;
            comment_tail_.clear();
            comment_length_ = 0;
            break;
          }
        }
        receiver_.other(bytes.substr(start, pos - start));
        break;
      }
      case State::kBogus: {
        const void* gt = std::memchr(bytes.data() + pos, '>', bytes.size() - pos);
        size_t end = gt == nullptr ? bytes.size()
                                   : static_cast<const char*>(gt) - bytes.data() + 1;
        receiver_.other(bytes.substr(pos, end - pos));
        pos = end;
        if (gt != nullptr) state_ = State::kData;
        break;
      }
      case State::kTag:
      case State::kLongTag:
        pos = scan_tag(bytes, pos);
        break;
      case State::kRawText:
        pos = scan_raw_text(bytes, pos);
        break;
      case State::kPlainText:
        receiver_.other(bytes.substr(pos));
        pos = bytes.size();
        break;
    }
  }
}

// Takes tag bytes from `pos` up to the tag's end, finding its real '>'
// (not one inside a quoted value).  Returns where it stopped.
size_t HtmlScanner::scan_tag(std::string_view bytes, size_t pos) {
  const size_t start = pos;
  // A held tag takes no more bytes than the limit allows.
  const size_t limit =
      state_ == State::kLongTag || held_.size() > kTagLimit
          ? bytes.size()
          : std::min(bytes.size(), pos + (kTagLimit + 1 - held_.size()));
  bool ended = false;
  for (; pos < limit && !ended; ++pos) {
    const unsigned char c = bytes[pos];
    const size_t at = held_.size() + (pos - start);  // the byte's place in the tag
    switch (part_) {
      case TagPart::kName:
        if (is_space(c) || c == '/') {
          spans_.name_end = at;
          part_ = TagPart::kBeforeAttribute;
        } else if (c == '>') {
          spans_.name_end = at;
          ended = true;
        }
        break;
      case TagPart::kBeforeAttribute:
        if (c == '>') {
          ended = true;
        } else if (!is_space(c) && c != '/') {
          spans_.attributes.push_back({at, at + 1});
          part_ = TagPart::kAttributeName;
        }
        break;
      case TagPart::kAttributeName:
        if (is_space(c) || c == '/' || c == '=' || c == '>') {
          spans_.attributes.back().name_end = at;
          part_ = c == '=' ? TagPart::kBeforeValue
                  : c == '/' ? TagPart::kBeforeAttribute
                             : TagPart::kAfterAttributeName;
          ended = c == '>';
        }
        break;
      case TagPart::kAfterAttributeName:
        if (c == '=') {
          part_ = TagPart::kBeforeValue;
        } else if (c == '>') {
          ended = true;
        } else if (c == '/') {
          part_ = TagPart::kBeforeAttribute;
        } else if (!is_space(c)) {
          spans_.attributes.push_back({at, at + 1});
          part_ = TagPart::kAttributeName;
        }
        break;
      case TagPart::kBeforeValue:
        if (c == '"' || c == '\'') {
          spans_.attributes.back().value_begin = at + 1;
          part_ = c == '"' ? TagPart::kDoubleQuoted : TagPart::kSingleQuoted;
        } else if (c == '>') {
          ended = true;
        } else if (!is_space(c)) {
          spans_.attributes.back().value_begin = at;
          part_ = TagPart::kUnquoted;
        }
        break;
      case TagPart::kDoubleQuoted:
      case TagPart::kSingleQuoted:
        if (c == (part_ == TagPart::kDoubleQuoted ? '"' : '\'')) {
          spans_.attributes.back().value_end = at;
          part_ = TagPart::kBeforeAttribute;
        }
        break;
      case TagPart::kUnquoted:
        if (is_space(c) || c == '>') {
          spans_.attributes.back().value_end = at;
          part_ = TagPart::kBeforeAttribute;
          ended = c == '>';
        }
        break;
    }
  }
  if (state_ == State::kLongTag) {
    receiver_.other(bytes.substr(start, pos - start));
    if (ended) state_ = State::kData;
    return pos;
  }
  held_.append(bytes.substr(start, pos - start));
  if (ended) {
    end_tag();
  } else if (held_.size() > kTagLimit) {
    flush_held_as_other();  // too long to hold: streamed as it comes
    state_ = State::kLongTag;
  }
  return pos;
}

// Sends the tag just ended, held in held_, and enters what follows it.
void HtmlScanner::end_tag() {
  send_tag(held_);
  held_.clear();
}

// Sends the tag whose bytes are `raw`, with its parts where spans_ says,
// and enters what follows it.
void HtmlScanner::send_tag(std::string_view raw) {
  tag_.raw = raw;
  const size_t name_begin = tag_.end ? 2 : 1;
  tag_.name.resize(spans_.name_end - name_begin);
  for (size_t i = 0; i < tag_.name.size(); ++i) tag_.name[i] = lower(raw[name_begin + i]);
  tag_.attributes.clear();
  for (const TagSpans::Attribute& a : spans_.attributes) {
    size_t name_end = a.name_end > a.name_begin ? a.name_end : raw.size() - 1;
    std::string_view value;
    if (a.value_begin != 0) {
      size_t value_end = a.value_end >= a.value_begin ? a.value_end : raw.size() - 1;
      value = raw.substr(a.value_begin, value_end - a.value_begin);
    }
    tag_.attributes.push_back({raw.substr(a.name_begin, name_end - a.name_begin), value});
  }
  tag_.flags = element_flags(tag_.name);
  receiver_.tag(tag_);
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

// Takes raw text from `pos`, up to the raw text element's end tag.
size_t HtmlScanner::scan_raw_text(std::string_view bytes, size_t pos) {
  if (held_.empty()) {
    const void* lt = std::memchr(bytes.data() + pos, '<', bytes.size() - pos);
    size_t end = lt == nullptr ? bytes.size()
                               : static_cast<const char*>(lt) - bytes.data();
    if (end > pos) receiver_.other(bytes.substr(pos, end - pos));
    if (lt == nullptr) return bytes.size();
    held_.assign(1, '<');
    pos = end + 1;
  }
  // held_ is a possible start of "</NAME" + a space, '/' or '>'.
  const std::string wanted = "</" + raw_element_;
  while (pos < bytes.size()) {
    const char c = bytes[pos];
    if (held_.size() < wanted.size()) {
      if (lower(c) != wanted[held_.size()]) break;
      held_ += c;
      ++pos;
      continue;
    }
    if (is_space(c) || c == '/' || c == '>') {
      // The end tag: scanned as any tag from here.
      tag_.end = true;
      state_ = State::kTag;
      part_ = TagPart::kName;
      return pos;
    }
    break;
  }
  if (pos < bytes.size()) flush_held_as_other();  // not the end tag
  return pos;
}

void HtmlScanner::flush_held_as_other() {
  if (!held_.empty()) receiver_.other(held_);
  held_.clear();
}

void HtmlScanner::finish() {
  if (state_ == State::kTagOpen) {
    receiver_.text(held_, false);  // a '<' at the very end is text
    held_.clear();
  }
  flush_held_as_other();
  state_ = State::kData;
  spans_ = TagSpans();
  comment_tail_.clear();
  comment_length_ = 0;
}

}  // namespace sulvaro
