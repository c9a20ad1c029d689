// Making a page declare the character set it is in (`--charset NAME`):
// a filter over the converted page.
//
//   - every declaration is rewritten to NAME:
//       <META CHARSET="x-iscii-de">  ->  <META CHARSET="utf-8">
//       <META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=x">
//         ->  ... CONTENT="text/html; charset=utf-8">
//   - a page that declares none gets one at the start of its head, or,
//     without a head start tag, in front of its first content:
//       <HTML><HEAD><TITLE>  ->  <HTML><HEAD><META CHARSET="utf-8"><TITLE>
//
// To know whether the head declares one, what follows the head start tag
// is held until the head's declaration, its end or the body's first
// content (at most kHoldLimit bytes: browsers look for the declaration
// in the first 1024).  A declaration is rewritten in a META tag of up to
// kTagLimit bytes; a longer META tag goes out as it is, and
// missed_declaration() says so.
#ifndef SULVARO_RENDER_CHARSET_FILTER_H_
#define SULVARO_RENDER_CHARSET_FILTER_H_

#include <string>
#include <string_view>

#include "io/byte_buffer.h"
#include "render/html_scanner.h"

namespace sulvaro {

class CharsetFilter : private HtmlReceiver {
 public:
  static constexpr size_t kHoldLimit = 64 * 1024;
  static constexpr size_t kTagLimit = 4 << 20;

  // `charset` is a character set name: letters, digits, "-_.:".
  explicit CharsetFilter(std::string charset);

  // Filters the next bytes of the page, appending to `out`.
  void feed(std::string_view bytes, ByteBuffer& out);

  // Ends the page and starts afresh.
  void finish(ByteBuffer& out);

  // Called before the first bytes of each page.
  void begin_page();

  // Whether the page had a META tag too long to rewrite (more than
  // kTagLimit bytes), which may declare another character set.  Until the
  // next page begins.
  bool missed_declaration() const { return missed_declaration_; }

 private:
  enum class State {
    kLooking,  // no head start tag and no content yet
    kHolding,  // after the head start tag: held_ waits
    kDone,     // declared or inserted: declarations are still rewritten
  };

  void text(std::string_view bytes, bool lt_follows, ByteBuffer& out) override;
  bool tag(const HtmlTag& tag, ByteBuffer& out) override;
  void other(std::string_view bytes, ByteBuffer& out) override { write(bytes, out); }

  void write(std::string_view bytes, ByteBuffer& out);
  void pass_on(ByteBuffer& out);
  void content_begins(ByteBuffer& out);
  void insert_and_release(ByteBuffer& out);
  void release(ByteBuffer& out);
  void declared();
  bool rewrite_declaration(const HtmlTag& tag, std::string& rewritten) const;

  const std::string charset_;
  const std::string declaration_;  // <META CHARSET="...">
  HtmlScanner scanner_;
  State state_ = State::kLooking;
  std::string held_;
  bool missed_declaration_ = false;
  // During feed(): the bytes fed, and those of them to go out unchanged
  // that are not copied yet.
  std::string_view fed_;
  std::string_view passing_;
};

}  // namespace sulvaro

#endif  // SULVARO_RENDER_CHARSET_FILTER_H_
