#include "render/charset_filter.h"

namespace sulvaro {
namespace {

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where `wanted` (lower case) is in `text`, in any case.
size_t find_ignoring_case(std::string_view text, std::string_view wanted) {
  for (size_t i = 0; i + wanted.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < wanted.size() && lower(text[i + k]) == wanted[k]) ++k;
    if (k == wanted.size()) return i;
  }
  return std::string_view::npos;
}

bool belongs_in_head(std::string_view name) {
  for (std::string_view head : {"html", "head", "title", "meta", "link", "style",
                                "script", "base", "basefont", "bgsound",
                                "noscript", "template"})
    if (name == head) return true;
  return false;
}

}  // namespace

CharsetFilter::CharsetFilter(std::string charset)
    : charset_(std::move(charset)), scanner_(*this) {}

void CharsetFilter::feed(std::string_view bytes, ByteBuffer& out) {
  out_ = &out;
  scanner_.feed(bytes);
  out_ = nullptr;
}

void CharsetFilter::finish(ByteBuffer& out) {
  out_ = &out;
  scanner_.finish();
  if (state_ == State::kHolding) insert_and_release();
  state_ = State::kLooking;
  out_ = nullptr;
}

void CharsetFilter::write(std::string_view bytes) {
  if (state_ != State::kHolding) {
    out_->append(bytes);
    return;
  }
  held_.append(bytes);
  if (held_.size() > kHoldLimit) insert_and_release();
}

// Writes the declaration where the head begins, then what was held.
void CharsetFilter::insert_and_release() {
  *out_ += "<META CHARSET=\"" + charset_ + "\">";
  release();
}

void CharsetFilter::release() {
  out_->append(held_);
  held_.clear();
  state_ = State::kDone;
}

// Content of the body: a page without a declaration gets it here.
void CharsetFilter::content_begins() {
  if (state_ == State::kLooking) {
    *out_ += "<META CHARSET=\"" + charset_ + "\">";
    state_ = State::kDone;
  } else if (state_ == State::kHolding) {
    insert_and_release();
  }
}

void CharsetFilter::text(std::string_view bytes, bool /*lt_follows*/) {
  if (state_ != State::kDone &&
      bytes.find_first_not_of(" \t\n\r\f") != std::string_view::npos)
    content_begins();
  write(bytes);
}

void CharsetFilter::other(std::string_view bytes) { write(bytes); }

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
      find_ignoring_case(equiv->value, "content-type") != 0 ||
      equiv->value.size() != 12)
    return false;
  std::string_view value = content->value;
  size_t at = find_ignoring_case(value, "charset=");
  if (at == std::string_view::npos) {
    splice(value, std::string(value) + "; charset=" + charset_);
  } else {
    size_t begin = at + 8, end = begin;
    while (end < value.size() && value[end] != ';' && value[end] != ' ') ++end;
    splice(value.substr(begin, end - begin), charset_);
  }
  return true;
}

void CharsetFilter::tag(const HtmlTag& tag) {
  std::string rewritten;
  if (rewrite_declaration(tag, rewritten)) {
    if (state_ == State::kHolding) release();
    state_ = State::kDone;
    write(rewritten);
    return;
  }
  if (state_ == State::kLooking && !tag.end && tag.name == "head") {
    write(tag.raw);
    state_ = State::kHolding;
    return;
  }
  if (state_ != State::kDone &&
      ((tag.end && tag.name == "head") || (!tag.end && !belongs_in_head(tag.name))))
    content_begins();
  write(tag.raw);
}

}  // namespace sulvaro
