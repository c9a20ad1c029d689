#include "render/html_scanner.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

#include "io/ascii.h"
#include "io/byte_scan.h"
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

// Text up to the next '<'; a plain tag there is sent at once.
// Inlined into feed(): most of a page is text and plain tags.
[[gnu::always_inline]] inline size_t HtmlScanner::data(std::string_view bytes, size_t pos,
                                                       ByteBuffer& out) {
  if (passing_) return pass_data(bytes, pos, out);
  if (bytes[pos] != '<') {  // (no text between two tags)
    pos += receiver_.text_to_tag(bytes.substr(pos), out);
    if (pos == bytes.size()) return pos;
  }
  return markup_start(bytes, pos, out);
}

// The '<' at `pos`, in text.
[[gnu::always_inline]] inline size_t HtmlScanner::markup_start(std::string_view bytes,
                                                               size_t pos,
                                                               ByteBuffer& out) {
  assert(bytes[pos] == '<');
  size_t length;
  if (send_known_plain_tag(bytes, pos, length, out)) return pos + length;
  if ((length = plain_tag_length(bytes.substr(pos)))) {
    tag_.end = bytes[pos + 1] == '/';
    spans_.name_end = length - 1;
    send_tag(bytes.substr(pos, length), out);
    remember_plain_tag(bytes.substr(pos, length));
    return pos + length;
  }
  if (send_repeated_tag(bytes, pos, length, out)) return pos + length;
  held_.assign(1, '<');
  state_ = State::kTagOpen;
  return pos + 1;
}

// While passing: text and the tags of passed_tag_length() go to the
// receiver in one piece, up to a '<' that begins anything else.
size_t HtmlScanner::pass_data(std::string_view bytes, size_t pos, ByteBuffer& out) {
  const size_t start = pos;
  while (pos < bytes.size()) {
    if (bytes[pos] != '<') {  // (tags often follow each other)
      pos = find(bytes, pos, '<');
      if (pos == std::string_view::npos) pos = bytes.size();
      if (pos == bytes.size()) break;
    }
    const size_t length = passed_tag_length(bytes, pos);
    if (length == 0) break;
    pos += length;
  }
  if (pos > start) receiver_.other(bytes.substr(start, pos - start), out);
  return pos == bytes.size() ? pos : markup_start(bytes, pos, out);
}

namespace {

// The slot of a plain tag's bytes among those remembered.
size_t plain_tag_slot(uint64_t bytes) { return (bytes * 0x9E3779B97F4A7C15u) >> 58; }

}  // namespace

// The length of the tag at `pos` when the receiver need not see it: one
// known already (a plain tag or the repeated one) that is an end tag, or a
// start tag neither of the element wanted nor of one whose content is
// read otherwise.  Else 0.
size_t HtmlScanner::passed_tag_length(std::string_view bytes, size_t pos) const {
  size_t length;
  ElementKind kind;
  if (const PlainTag* known = known_plain_tag(bytes, pos, length)) {
    if (bytes[pos + 1] == '/') return length;
    kind = known->kind;
  } else if (!repeated_.raw.empty() && bytes.substr(pos).starts_with(repeated_.raw)) {
    length = repeated_.raw.size();
    if (repeated_.end) return length;
    kind = repeated_.kind;
  } else {
    return 0;
  }
  const bool read_otherwise =
      (kind.flags & kRawText) != 0 || kind.name == ElementName::kPlaintext;
  return read_otherwise || kind.name == wanted_ ? 0 : length;
}

// The plain tag remembered whose bytes are at `pos`, or nullptr; `length`
// is then its length.
const HtmlScanner::PlainTag* HtmlScanner::known_plain_tag(std::string_view bytes,
                                                          size_t pos,
                                                          size_t& length) const {
  if constexpr (std::endian::native != std::endian::little) return nullptr;
  if (bytes.size() - pos < 8) return nullptr;
  const uint64_t word = scan::load<uint64_t>(bytes.data() + pos);
  const uint64_t gt = scan::has_byte(word, '>');
  if (gt == 0) return nullptr;
  length = std::countr_zero(gt) / 8 + 1;
  const uint64_t key = length == 8 ? word : word & ((uint64_t{1} << 8 * length) - 1);
  const PlainTag& known = plain_tags_[plain_tag_slot(key)];
  return known.bytes == key ? &known : nullptr;
}

// Sends the tag at `pos` if it is a plain tag remembered, and says so;
// `length` is then its length.
bool HtmlScanner::send_known_plain_tag(std::string_view bytes, size_t pos, size_t& length,
                                       ByteBuffer& out) {
  const PlainTag* known = known_plain_tag(bytes, pos, length);
  if (known == nullptr) return false;
  tag_.raw = bytes.substr(pos, length);
  tag_.end = bytes[pos + 1] == '/';
  tag_.name = std::string_view(known->name, known->name_length);
  tag_.kind = known->kind;
  tag_.attributes.clear();
  tag_.self_closing = false;
  deliver_tag(out);
  return true;
}

// Remembers the plain tag `raw` that was just sent (tag_ still holds it),
// if it is short enough.
void HtmlScanner::remember_plain_tag(std::string_view raw) {
  if (raw.size() > 8 || tag_.name.size() > sizeof(PlainTag::name)) return;
  const uint64_t key = scan::pack_bytes(raw.data(), raw.size());
  PlainTag& entry = plain_tags_[plain_tag_slot(key)];
  entry.bytes = key;
  entry.kind = tag_.kind;
  entry.name_length = static_cast<uint8_t>(tag_.name.size());
  std::copy(tag_.name.begin(), tag_.name.end(), entry.name);
}

// Sends the tag at `pos` if its bytes are those of the tag remembered,
// and says so; `length` is then its length.
bool HtmlScanner::send_repeated_tag(std::string_view bytes, size_t pos, size_t& length,
                                    ByteBuffer& out) {
  const std::string& raw = repeated_.raw;
  if (raw.empty() || bytes.size() - pos < raw.size() ||
      std::memcmp(bytes.data() + pos, raw.data(), raw.size()) != 0)
    return false;
  length = raw.size();
  tag_.raw = bytes.substr(pos, length);
  tag_.end = repeated_.end;
  tag_.name = repeated_.name;
  tag_.kind = repeated_.kind;
  tag_.self_closing = repeated_.self_closing;
  tag_.attributes.clear();
  for (const RepeatedTag::Attribute& a : repeated_.attributes)
    tag_.attributes.push_back(
        {tag_.raw.substr(a.name_begin, a.name_end - a.name_begin),
         a.value_begin == a.value_end && a.value_begin == 0
             ? std::string_view()
             : tag_.raw.substr(a.value_begin, a.value_end - a.value_begin)});
  deliver_tag(out);
  return true;
}

// Remembers tag_, just sent whole, when it has attributes and is short.
void HtmlScanner::remember_repeated_tag() {
  if (tag_.attributes.empty() || tag_.raw.size() > kRepeatLimit) return;
  repeated_.raw.assign(tag_.raw);
  repeated_.name.assign(tag_.name);
  repeated_.kind = tag_.kind;
  repeated_.end = tag_.end;
  repeated_.self_closing = tag_.self_closing;
  repeated_.attributes.clear();
  const char* const base = tag_.raw.data();
  for (const HtmlTag::Attribute& a : tag_.attributes) {
    const bool no_value = a.value.data() == nullptr;
    const size_t value_begin = no_value ? 0 : a.value.data() - base;
    repeated_.attributes.push_back(
        {static_cast<size_t>(a.name.data() - base),
         static_cast<size_t>(a.name.data() - base) + a.name.size(), value_begin,
         no_value ? 0 : value_begin + a.value.size()});
  }
}

void HtmlScanner::feed(std::string_view bytes, ByteBuffer& out) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    switch (state_) {
      case State::kData: pos = data(bytes, pos, out); break;
      case State::kTagOpen: pos = tag_open(bytes, pos, out); break;
      case State::kEndTagOpen: pos = end_tag_open(bytes, pos, out); break;
      case State::kMarkup: pos = markup(bytes, pos, out); break;
      case State::kComment: pos = comment(bytes, pos, out); break;
      case State::kCData: pos = cdata(bytes, pos, out); break;
      case State::kDoctype: pos = doctype(bytes, pos, out); break;
      case State::kBogus: pos = bogus(bytes, pos, out); break;
      case State::kTag:
      case State::kLongTag: pos = tag(bytes, pos, out); break;
      case State::kRawText: pos = raw_text(bytes, pos, out); break;
      case State::kScriptData: pos = script_data(bytes, pos, out); break;
      case State::kPlainText: pos = plain_text(bytes, pos, out); break;
    }
  }
}

// After '<': a tag, an end tag, markup, or a '<' that starts nothing.
size_t HtmlScanner::tag_open(std::string_view bytes, size_t pos, ByteBuffer& out) {
  const unsigned char c = bytes[pos];
  if (is_letter(c)) return start_tag_name(bytes, pos, false);
  if (c != '/' && c != '!' && c != '?') {
    receiver_.text(held_, false, out);  // the '<' is text
    held_.clear();
    state_ = State::kData;
    return pos;
  }
  held_ += static_cast<char>(c);
  ++pos;
  state_ = c == '/' ? State::kEndTagOpen : c == '!' ? State::kMarkup : State::kBogus;
  if (state_ == State::kBogus) flush_held_as_other(out);
  return pos;
}

// After "</": an end tag, "</>", or bogus markup.
size_t HtmlScanner::end_tag_open(std::string_view bytes, size_t pos, ByteBuffer& out) {
  const unsigned char c = bytes[pos];
  if (is_letter(c)) return start_tag_name(bytes, pos, true);
  held_ += static_cast<char>(c);
  ++pos;
  if (c == '>') {
    state_ = State::kData;
    receiver_.dropped(held_, out);
    held_.clear();
    return pos;
  }
  state_ = State::kBogus;
  flush_held_as_other(out);
  return pos;
}

// The first letter of a tag's name, after "<" or "</".
size_t HtmlScanner::start_tag_name(std::string_view bytes, size_t pos, bool end_tag) {
  held_ += bytes[pos];
  begin_tag(end_tag);
  return pos + 1;
}

// A tag begins: its parts are found afresh (a tag too long to hold may
// have left some behind).
void HtmlScanner::begin_tag(bool end_tag) {
  tag_.end = end_tag;
  state_ = State::kTag;
  part_ = TagPart::kName;
  spans_.name_end = 0;
  spans_.attributes.clear();
}

// After "<!": a comment once "<!--" is complete, a CDATA section once
// "<![CDATA[" is (where one may begin), a doctype once "<!DOCTYPE" is (in
// any case), else bogus markup.
size_t HtmlScanner::markup(std::string_view bytes, size_t pos, ByteBuffer& out) {
  constexpr std::string_view kCDataStart = "<![CDATA[";
  constexpr std::string_view kDoctypeStart = "<!doctype";
  const unsigned char c = bytes[pos];
  held_ += static_cast<char>(c);
  ++pos;
  const bool doctype_so_far =
      held_.size() <= kDoctypeStart.size() &&
      ascii::equal_ignoring_case(held_, kDoctypeStart.substr(0, held_.size()));
  if (held_ == "<!--") {
    state_ = State::kComment;
    flush_held_as_other(out);
  } else if (held_ == kCDataStart && receiver_.cdata_allowed()) {
    state_ = State::kCData;
    flush_held_as_other(out);
  } else if (doctype_so_far && held_.size() == kDoctypeStart.size()) {
    state_ = State::kDoctype;
    doctype_ = held_;
    flush_held_as_other(out);
  } else if (held_ != "<!-" && !doctype_so_far &&
             (held_.size() >= kCDataStart.size() || !kCDataStart.starts_with(held_))) {
    state_ = c == '>' ? State::kData : State::kBogus;
    flush_held_as_other(out);
  }
  return pos;
}

// Up to "]]>".
size_t HtmlScanner::cdata(std::string_view bytes, size_t pos, ByteBuffer& out) {
  const size_t start = pos;
  for (; pos < bytes.size(); ++pos) {
    comment_tail_ += bytes[pos];
    if (comment_tail_.size() > 3) comment_tail_.erase(0, 1);
    if (comment_tail_ == "]]>") {
      ++pos;
      state_ = State::kData;
      comment_tail_.clear();
      break;
    }
  }
  receiver_.cdata(bytes.substr(start, pos - start), out);
  return pos;
}

// Up to "-->" or "--!>"; "<!-->" and "<!--->" end at once.
size_t HtmlScanner::comment(std::string_view bytes, size_t pos, ByteBuffer& out) {
  const size_t start = pos;
  bool ended = false;
  for (; pos < bytes.size(); ++pos) {
    const char b = bytes[pos];
    comment_tail_ += b;
    if (comment_tail_.size() > 4) comment_tail_.erase(0, 1);
    ++comment_length_;
    if (b != '>') continue;
    const std::string_view tail = comment_tail_;
    if (tail.ends_with("-->") || tail.ends_with("--!>") || comment_length_ == 1 ||
        (comment_length_ == 2 && tail == "->")) {
      ++pos;
      ended = true;
      break;
    }
  }
  receiver_.other(bytes.substr(start, pos - start), out);  // (in kComment: other_part())
  if (ended) {
    state_ = State::kData;
    comment_tail_.clear();
    comment_length_ = 0;
  }
  return pos;
}

// A doctype, up to '>'.
size_t HtmlScanner::doctype(std::string_view bytes, size_t pos, ByteBuffer& out) {
  const size_t gt = find(bytes, pos, '>');
  const size_t end = gt == std::string_view::npos ? bytes.size() : gt + 1;
  const std::string_view piece = bytes.substr(pos, end - pos);
  if (doctype_.size() + piece.size() <= kDoctypeLimit) {
    doctype_ += piece;
  } else {
    doctype_ = "<!doctype";  // too long to know: as one without a name
  }
  receiver_.other(piece, out);
  if (gt != std::string_view::npos) {
    state_ = State::kData;
    receiver_.doctype(doctype_);
    doctype_.clear();
  }
  return end;
}

// Other markup, up to '>'.
size_t HtmlScanner::bogus(std::string_view bytes, size_t pos, ByteBuffer& out) {
  const size_t gt = find(bytes, pos, '>');
  const size_t end = gt == std::string_view::npos ? bytes.size() : gt + 1;
  receiver_.other(bytes.substr(pos, end - pos), out);
  pos = end;
  if (gt != std::string_view::npos) state_ = State::kData;
  return pos;
}

size_t HtmlScanner::plain_text(std::string_view bytes, size_t pos, ByteBuffer& out) {
  receiver_.other(bytes.substr(pos), out);
  pos = bytes.size();
  return pos;
}

// Takes tag bytes up to the tag's end, finding its real '>' (not one
// inside a quoted value).
size_t HtmlScanner::tag(std::string_view bytes, size_t pos, ByteBuffer& out) {
  const size_t start = pos;
  // A held tag takes no more bytes than the limit allows.
  const size_t limit =
      state_ == State::kLongTag || held_.size() > tag_limit_
          ? bytes.size()
          : std::min(bytes.size(), start + (tag_limit_ + 1 - held_.size()));
  bool ended = false;
  for (; pos < limit && !ended; ++pos) {
    pos = quoted_value_end(bytes, pos, limit);
    if (pos == limit) break;
    ended =
        tag_byte(static_cast<unsigned char>(bytes[pos]), held_.size() + (pos - start));
  }
  // The byte before the '>' of a tag that ended here, which may have come
  // in an earlier piece.
  const char before_end = pos - start >= 2 ? bytes[pos - 2] : last_tag_byte_;
  if (pos > start) last_tag_byte_ = bytes[pos - 1];
  const std::string_view taken = bytes.substr(start, pos - start);
  if (state_ == State::kLongTag) {
    receiver_.other(taken, out);
    if (ended) {
      // Its bytes went out as they came: the receiver learns its name.
      tag_.raw = {};
      tag_.attributes.clear();
      tag_.self_closing = !tag_.end && before_end == '/' && part_ != TagPart::kUnquoted;
      deliver_tag(out);
    } else if (spans_.attributes.size() > 1) {
      // Only the attribute under way matters: memory stays bounded
      // however many attributes the tag has.
      spans_.attributes.erase(spans_.attributes.begin(), spans_.attributes.end() - 1);
    }
    return pos;
  }
  held_.append(taken);
  if (ended) {
    send_tag(held_, out);
    held_.clear();
  } else if (held_.size() > tag_limit_) {
    // Too long to hold: streamed as it comes, its name kept (a name
    // longer than the limit is no element's).
    const size_t name_begin = tag_.end ? 2 : 1;
    name_.clear();
    if (spans_.name_end > name_begin)
      for (size_t i = name_begin; i < spans_.name_end; ++i)
        name_ += ascii::lower(held_[i]);
    tag_.name = name_;
    tag_.kind = element_kind(name_);
    flush_held_as_other(out);
    state_ = State::kLongTag;
  }
  return pos;
}

// Inside a quoted value, the place of its quote, which ends it and
// nothing else: found in one search, not byte by byte (a face name, a long
// URL); `limit` when it lies beyond.  Elsewhere `pos` itself.
size_t HtmlScanner::quoted_value_end(std::string_view bytes, size_t pos,
                                     size_t limit) const {
  if (part_ != TagPart::kDoubleQuoted && part_ != TagPart::kSingleQuoted) return pos;
  const char quote = part_ == TagPart::kDoubleQuoted ? '"' : '\'';
  const void* found = std::memchr(bytes.data() + pos, quote, limit - pos);
  return found == nullptr ? limit : static_cast<const char*>(found) - bytes.data();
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
  if (c == '>') return true;  // (a '/' before it was the value's: no self-closing)
  part_ = TagPart::kBeforeAttribute;
  return false;
}

// Sends the tag whose bytes are `raw`, with its parts where spans_ says,
// and enters what follows it.
void HtmlScanner::send_tag(std::string_view raw, ByteBuffer& out) {
  tag_.raw = raw;
  const size_t name_begin = tag_.end ? 2 : 1;
  name_.resize(spans_.name_end - name_begin);
  for (size_t i = 0; i < name_.size(); ++i) name_[i] = ascii::lower(raw[name_begin + i]);
  tag_.name = name_;
  tag_.kind = element_kind(name_);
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
  tag_.self_closing =
      !tag_.end && raw.size() > 3 && raw.ends_with("/>") && part_ != TagPart::kUnquoted;
  remember_repeated_tag();
  deliver_tag(out);
}

// Hands tag_ to the receiver and enters what follows it.
void HtmlScanner::deliver_tag(ByteBuffer& out) {
  const bool html_element = receiver_.tag(tag_, out) && !tag_.end;
  state_ = State::kData;
  if (!html_element) {
    // Its content is read as any other.
  } else if (tag_.kind.name == ElementName::kScript) {
    state_ = State::kScriptData;
    script_escape_ = ScriptEscape::kNone;
    script_tail_.clear();
  } else if (tag_.kind.flags & kRawText) {
    state_ = State::kRawText;
    raw_element_ = tag_.name;
  } else if (tag_.kind.name == ElementName::kPlaintext) {
    state_ = State::kPlainText;
  }
  spans_.name_end = 0;
  spans_.attributes.clear();  // keeps its memory for the next tag
}

// Raw text, up to the raw text element's end tag.
size_t HtmlScanner::raw_text(std::string_view bytes, size_t pos, ByteBuffer& out) {
  if (held_.empty()) {
    const size_t lt = find(bytes, pos, '<');
    const size_t end = lt == std::string_view::npos ? bytes.size() : lt;
    if (end > pos) receiver_.other(bytes.substr(pos, end - pos), out);
    if (lt == std::string_view::npos) {
      pos = bytes.size();
      return pos;
    }
    held_.assign(1, '<');
    pos = end + 1;
  }
  // held_ is a possible start of "</NAME" + a space, '/' or '>'.
  const std::string wanted = "</" + raw_element_;
  while (pos < bytes.size()) {
    const char c = bytes[pos];
    if (held_.size() < wanted.size()) {
      if (ascii::lower(c) != wanted[held_.size()]) break;
      held_ += c;
      ++pos;
      continue;
    }
    if (is_html_space(c) || c == '/' || c == '>') {
      // The end tag: scanned as any tag from here.
      begin_tag(true);
      return pos;
    }
    break;
  }
  if (pos < bytes.size()) flush_held_as_other(out);  // not the end tag
  return pos;
}

// Script data, as a browser's tokenizer reads it: "</script" and a space,
// '/' or '>' end it, except where a "<script" inside a "<!--" escape has
// escaped it twice (legacy pages write scripts with document.write so:
// <script><!-- document.write("<script></script>"); --></script>).
// A possible end tag is held; everything else goes out as other bytes.
size_t HtmlScanner::script_data(std::string_view bytes, size_t pos, ByteBuffer& out) {
  constexpr std::string_view kEndTag = "</script";
  size_t start = pos;  // of the bytes not yet handed over
  while (pos < bytes.size()) {
    const char c = bytes[pos];
    if (!held_.empty()) {
      if (held_.size() < kEndTag.size() && ascii::lower(c) == kEndTag[held_.size()]) {
        held_ += c;
        follow_script_escapes(c);
        start = ++pos;
        continue;
      }
      if (held_.size() == kEndTag.size() && (is_html_space(c) || c == '/' || c == '>') &&
          script_escape_ != ScriptEscape::kDoubleEscaped) {
        begin_tag(true);  // the end tag: scanned as any tag from here
        return pos;
      }
      flush_held_as_other(out);  // not the end tag; `c` is read anew
      start = pos;
      continue;
    }
    if (c == '<') {
      if (pos > start) receiver_.other(bytes.substr(start, pos - start), out);
      held_.assign(1, c);
      follow_script_escapes(c);
      start = ++pos;
      continue;
    }
    follow_script_escapes(c);
    ++pos;
  }
  if (pos > start) receiver_.other(bytes.substr(start, pos - start), out);
  return pos;
}

// Moves between the escapes of script data with the byte `c`.
void HtmlScanner::follow_script_escapes(char c) {
  const bool delimiter = is_html_space(c) || c == '/' || c == '>';
  const std::string_view before = script_tail_;
  switch (script_escape_) {
    case ScriptEscape::kNone: break;
    case ScriptEscape::kEscaped:
      if (delimiter && before.ends_with("<script"))
        script_escape_ = ScriptEscape::kDoubleEscaped;
      break;
    case ScriptEscape::kDoubleEscaped:
      if (delimiter && before.ends_with("</script"))
        script_escape_ = ScriptEscape::kEscaped;
      break;
  }
  script_tail_ += ascii::lower(c);
  if (script_tail_.size() > 9) script_tail_.erase(0, script_tail_.size() - 9);
  const std::string_view tail = script_tail_;
  if (script_escape_ == ScriptEscape::kNone && tail.ends_with("<!--")) {
    script_escape_ = ScriptEscape::kEscaped;
  } else if (script_escape_ != ScriptEscape::kNone && tail.ends_with("-->")) {
    script_escape_ = ScriptEscape::kNone;
  }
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
  doctype_.clear();
}

}  // namespace sulvaro
