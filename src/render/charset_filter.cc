#include "render/charset_filter.h"

#include <algorithm>
#include <functional>

#include "io/ascii.h"
#include "render/html_elements.h"

namespace sulvaro {

CharsetFilter::CharsetFilter(std::string charset)
    : charset_(std::move(charset)),
      declaration_("<META CHARSET=\"" + charset_ + "\">"),
      scanner_(*this, kTagLimit) {}

void CharsetFilter::finish(ByteBuffer& out) {
  scanner_.finish(out);
  if (state_ == State::kHolding) insert_and_release(out);
  pass_on(out);
  state_ = State::kLooking;
  scanner_.pass_nothing();
}

void CharsetFilter::begin_page() { missed_declaration_ = false; }

void CharsetFilter::feed(std::string_view bytes, ByteBuffer& out) {
  fed_ = bytes;
  scanner_.feed(bytes, out);
  pass_on(out);
  fed_ = {};
}

// Bytes of the bytes fed that go out unchanged are passed on in one copy:
// a piece that follows the last one extends it.  Others (a tag the
// scanner held across two feeds, a rewritten one) are copied at once.
void CharsetFilter::write(std::string_view bytes, ByteBuffer& out) {
  if (state_ == State::kHolding) {
    held_.append(bytes);
    if (held_.size() > kHoldLimit) insert_and_release(out);
    return;
  }
  const std::less_equal<const char*> at_most;  // a total order, any two pointers
  const bool fed = !bytes.empty() && at_most(fed_.data(), bytes.data()) &&
                   at_most(bytes.data() + bytes.size(), fed_.data() + fed_.size());
  if (fed && !passing_.empty() && bytes.data() == passing_.data() + passing_.size()) {
    passing_ = std::string_view(passing_.data(), passing_.size() + bytes.size());
    return;
  }
  pass_on(out);
  if (fed) {
    passing_ = bytes;
  } else {
    out.append(bytes);
  }
}

// Writes the bytes that wait to be passed on: before anything else goes
// out, and at the end of the bytes fed, which they point into.
void CharsetFilter::pass_on(ByteBuffer& out) {
  out.append(passing_);
  passing_ = {};
}

// Writes the declaration where the head begins, then what was held.
void CharsetFilter::insert_and_release(ByteBuffer& out) {
  pass_on(out);
  out += declaration_;
  release(out);
}

// The page declares its charset now: only META tags matter from here on,
// and the scanner hands on the rest in long pieces.
void CharsetFilter::declared() {
  state_ = State::kDone;
  scanner_.pass_all_but(ElementName::kMeta);
}

void CharsetFilter::release(ByteBuffer& out) {
  pass_on(out);
  out.append(held_);
  held_.clear();
  declared();
}

// Content of the body: a page without a declaration gets it here.
void CharsetFilter::content_begins(ByteBuffer& out) {
  if (state_ == State::kLooking) {
    pass_on(out);
    out += declaration_;
    declared();
  } else if (state_ == State::kHolding) {
    insert_and_release(out);
  }
}

// The declaration goes in front of the first text that is not blanks,
// after its blanks: before the head, a parser drops them, where in the
// head it would keep them.
void CharsetFilter::text(std::string_view bytes, bool /*lt_follows*/, ByteBuffer& out) {
  if (state_ != State::kDone) {
    const auto filled =
        std::find_if_not(bytes.begin(), bytes.end(), ascii::is_html_space);
    if (filled != bytes.end()) {
      write(bytes.substr(0, filled - bytes.begin()), out);
      bytes.remove_prefix(filled - bytes.begin());
      content_begins(out);
    }
  }
  write(bytes, out);
}

// The tag with its declaration rewritten to the charset; false when it
// declares none.
bool CharsetFilter::rewrite_declaration(const HtmlTag& tag,
                                        std::string& rewritten) const {
  if (tag.end || tag.name != "meta") return false;
  std::string_view raw = tag.raw;
  auto splice = [&](std::string_view old_part, std::string_view new_part) {
    size_t at = old_part.data() - raw.data();
    rewritten = std::string(raw.substr(0, at)) + std::string(new_part) +
                std::string(raw.substr(at + old_part.size()));
  };
  if (const HtmlTag::Attribute* charset = tag.attribute("charset")) {
    if (charset->value.data() == nullptr) return false;
    splice(charset->value, charset_);
    return true;
  }
  const HtmlTag::Attribute* equiv = tag.attribute("http-equiv");
  const HtmlTag::Attribute* content = tag.attribute("content");
  if (equiv == nullptr || content == nullptr || content->value.data() == nullptr ||
      !ascii::equal_ignoring_case(equiv->value, "content-type"))
    return false;
  std::string_view value = content->value;
  size_t at = ascii::find_ignoring_case(value, "charset=");
  if (at == std::string_view::npos) {
    splice(value, std::string(value) + "; charset=" + charset_);
  } else {
    size_t begin = at + 8, end = begin;
    while (end < value.size() && value[end] != ';' && value[end] != ' ') ++end;
    splice(value.substr(begin, end - begin), charset_);
  }
  return true;
}

// Every start tag is taken as an HTML element: whether its content is
// raw text matters only to where a declaration could be.
bool CharsetFilter::tag(const HtmlTag& tag, ByteBuffer& out) {
  // A tag too long to hold went out as it came: its attributes are unknown.
  if (tag.raw.empty() && !tag.end && tag.name == "meta") missed_declaration_ = true;
  std::string rewritten;
  if (rewrite_declaration(tag, rewritten)) {
    if (state_ == State::kHolding) release(out);
    declared();
    write(rewritten, out);
    return true;
  }
  if (state_ == State::kLooking && !tag.end && tag.name == "head") {
    write(tag.raw, out);
    state_ = State::kHolding;
    return true;
  }
  if (state_ != State::kDone && ((tag.end && tag.name == "head") ||
                                 (!tag.end && !(element_flags(tag.name) & kInHead))))
    content_begins(out);
  write(tag.raw, out);
  return true;
}

}  // namespace sulvaro
