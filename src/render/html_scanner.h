// Splitting HTML, as it streams in, into text, tags and other markup, the
// way a browser's tokenizer splits it:
//
//   <P CLASS="x">Hello <!-- c --><SCRIPT>if (a<b) f()</SCRIPT>
//   tag "p" | text "Hello " | other "<!-- c -->" | tag "script"
//   | other "if (a<b) f()" | tag "/script"
//
// Text is the content of elements, where markup may stand.  Everything
// else that is not a tag is "other": comments, doctypes, bogus markup,
// the content of SCRIPT, STYLE, TITLE, TEXTAREA and the other raw text
// elements, and the bytes of a tag too long to hold (a tag is held whole
// up to kTagLimit bytes, so that memory stays bounded).  Every byte of the
// input goes out in exactly one piece, in order.  Bytes are never decoded:
// ISCII bytes are text like any other.
#ifndef SULVARO_RENDER_HTML_SCANNER_H_
#define SULVARO_RENDER_HTML_SCANNER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sulvaro {

// A start or end tag, held whole.
struct HtmlTag {
  struct Attribute {
    std::string_view name;   // as written
    std::string_view value;  // without its quotes; empty when there is none
  };
  std::string_view raw;   // from '<' to '>'
  std::string name;       // in lower case, without '/'
  bool end = false;       // an end tag
  uint8_t flags = 0;      // element_flags(name)
  std::vector<Attribute> attributes;

  // The value of the attribute named `name` (in any case), or nullptr.
  const Attribute* attribute(std::string_view name) const;
};

// What the scanner hands its pieces to.
class HtmlReceiver {
 public:
  virtual ~HtmlReceiver() = default;
  // `lt_follows`: the byte after `bytes` is a '<', so that an ISCII run
  // at their end ends there; else more text may follow.
  virtual void text(std::string_view bytes, bool lt_follows) = 0;
  virtual void tag(const HtmlTag& tag) = 0;
  virtual void other(std::string_view bytes) = 0;
};

class HtmlScanner {
 public:
  static constexpr size_t kTagLimit = 64 * 1024;

  explicit HtmlScanner(HtmlReceiver& receiver) : receiver_(receiver) {}

  // Scans the next bytes of the page.
  void feed(std::string_view bytes);

  // Ends the page: hands over what is still held.
  void finish();

 private:
  enum class State {
    kData,          // text
    kTagOpen,       // after '<'
    kEndTagOpen,    // after "</"
    kTag,           // inside a tag, held in tag_
    kLongTag,       // inside a tag too long to hold
    kMarkup,        // after "<!"
    kComment,       // inside "<!-- ... -->"
    kBogus,         // inside other markup, up to '>'
    kRawText,       // inside a raw text element, up to its end tag
    kPlainText,     // after PLAINTEXT: everything is text
  };
  // Where a tag's bytes are, for finding its real end.
  enum class TagPart {
    kName, kBeforeAttribute, kAttributeName, kAfterAttributeName,
    kBeforeValue, kDoubleQuoted, kSingleQuoted, kUnquoted,
  };

  // Where the parts of the held tag are, as offsets into held_.
  struct TagSpans {
    size_t name_end = 0;
    struct Attribute {
      size_t name_begin, name_end, value_begin = 0, value_end = 0;
    };
    std::vector<Attribute> attributes;
  };

  size_t scan_tag(std::string_view bytes, size_t pos);
  size_t scan_raw_text(std::string_view bytes, size_t pos);
  void end_tag();
  void send_tag(std::string_view raw);
  void flush_held_as_other();

  HtmlReceiver& receiver_;
  State state_ = State::kData;
  TagPart part_ = TagPart::kName;
  std::string held_;         // the tag or markup being held
  std::string raw_element_;  // the raw text element whose end is awaited
  TagSpans spans_;
  HtmlTag tag_;
  std::string comment_tail_;  // the last bytes of the comment
  size_t comment_length_ = 0;
};

}  // namespace sulvaro

#endif  // SULVARO_RENDER_HTML_SCANNER_H_
