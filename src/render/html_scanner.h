// Splitting HTML, as it streams in, into text, tags and other markup, the
// way a browser's tokenizer splits it (the HTML standard's tokenization):
//
//   <P CLASS="x">Hello <!-- c --><SCRIPT>if (a<b) f()</SCRIPT>
//   tag "p" | text "Hello " | other "<!-- c -->" | tag "script"
//   | other "if (a<b) f()" | tag "/script"
//
// Text is the content of elements, where markup may stand.  Everything
// else that is not a tag is "other": comments ("<!-->", "<!--->" and
// "--!>" end them as in a browser), doctypes, bogus markup ("<?x>",
// "</3>"), "</>" (which a parser drops), CDATA sections (where the
// receiver says they may begin: in SVG and MathML; elsewhere
// "<![CDATA[" is bogus markup up to '>'), the content of SCRIPT (with its
// "<!--" escapes, inside which a "<script" makes "</script>" end nothing),
// STYLE, TITLE, TEXTAREA and the other raw text elements, PLAINTEXT, and
// the bytes of a tag too long to hold.  A tag is held whole up to
// kTagLimit bytes (or the limit the scanner is made with), so that memory
// stays bounded; a longer one streams out
// as other bytes and the receiver then learns its name alone.  Raw text
// begins after a start tag only where the receiver says the tag made an
// HTML element (a STYLE in SVG does not).  Every byte of the input goes
// out in exactly one piece, in order.  Bytes are never decoded: ISCII
// bytes are text like any other.
#ifndef SULVARO_RENDER_HTML_SCANNER_H_
#define SULVARO_RENDER_HTML_SCANNER_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/byte_buffer.h"
#include "render/html_elements.h"

namespace sulvaro {

// A start or end tag, held whole.
struct HtmlTag {
  struct Attribute {
    std::string_view name;   // as written
    std::string_view value;  // without its quotes; empty when there is none
  };
  // From '<' to '>'; empty for a tag too long to hold, whose bytes went
  // out as other bytes (its name and self_closing are still set).
  std::string_view raw;
  std::string_view name;      // in lower case, without '/'
  bool end = false;           // an end tag
  bool self_closing = false;  // ends in "/>": <circle r="1"/>, not <a href=x/>
  ElementKind kind;           // element_kind(name)
  std::vector<Attribute> attributes;

  // The value of the attribute named `name` (in any case), or nullptr.
  const Attribute* attribute(std::string_view name) const;
};

// What the scanner hands its pieces to, with the output that the bytes
// it is fed go to.
class HtmlReceiver {
 public:
  virtual ~HtmlReceiver() = default;
  // `lt_follows`: the byte after `bytes` is a '<', so that an ISCII run
  // at their end ends there; else more text may follow.
  virtual void text(std::string_view bytes, bool lt_follows, ByteBuffer& out) = 0;
  // The text at the start of `bytes` (which begin with a byte other than
  // '<'), up to their first '<' or their end: handed on as text() does;
  // returns its length.  A receiver that reads the text byte by byte
  // anyway may find the '<' as it goes, instead of in a search of its own.
  virtual size_t text_to_tag(std::string_view bytes, ByteBuffer& out) {
    const size_t lt = bytes.find('<');
    const size_t length = lt == std::string_view::npos ? bytes.size() : lt;
    text(bytes.substr(0, length), lt != std::string_view::npos, out);
    return length;
  }
  // Returns whether a start tag made an HTML element, whose content the
  // tokenizer then reads as its name says (raw text, script data, plain
  // text); a parser ignores a TITLE in a SELECT, and a STYLE in SVG is an
  // SVG element.
  virtual bool tag(const HtmlTag& tag, ByteBuffer& out) = 0;
  virtual void other(std::string_view bytes, ByteBuffer& out) = 0;
  // Whether a "<![CDATA[" here begins a CDATA section, which ends at
  // "]]>" (in SVG and MathML), rather than bogus markup ending at '>'.
  virtual bool cdata_allowed() const { return false; }
  // A doctype, whole (at most kDoctypeLimit bytes of it; empty when longer),
  // after its bytes went out as other bytes.
  virtual void doctype(std::string_view /*text*/) {}
  // "</>", which a parser drops without a trace: text on both sides of it
  // is one text to it.
  virtual void dropped(std::string_view bytes, ByteBuffer& out) { other(bytes, out); }
  // The content of a CDATA section: text to a parser, but no markup can
  // go inside it.
  virtual void cdata(std::string_view bytes, ByteBuffer& out) { other(bytes, out); }
};

class HtmlScanner {
 public:
  static constexpr size_t kTagLimit = 64 * 1024;
  static constexpr size_t kDoctypeLimit = 1024;

  // Holds tags whole up to `tag_limit` bytes (kTagLimit unless told).
  explicit HtmlScanner(HtmlReceiver& receiver, size_t tag_limit = kTagLimit)
      : receiver_(receiver), tag_limit_(tag_limit) {}

  // Scans the next bytes of the page; the receiver is handed `out` with
  // each piece.
  void feed(std::string_view bytes, ByteBuffer& out);

  // Ends the page: hands over what is still held, and starts afresh.
  void finish(ByteBuffer& out);

  // Until pass_nothing(): text, and tags that are not start tags of
  // `wanted` and change nothing the scanner does, go to the receiver as
  // other bytes, in as few pieces as it can.  A receiver that needs one
  // kind of tag alone spends nothing on the others:
  //
  //   scanner.pass_all_but(ElementName::kMeta);  // only <META> is handed on
  //
  // Raw text, script data and comments are still found as before.
  void pass_all_but(ElementName wanted) {
    passing_ = true;
    wanted_ = wanted;
  }
  void pass_nothing() { passing_ = false; }

  // While the receiver's other() runs, outside raw text: whether the bytes
  // are part of a comment, of bogus markup ("<?x>", "</3>", "<!x>", which
  // ends at '>'), or of something else (a doctype, a tag too long to hold).
  enum class OtherPart { kComment, kBogus, kElse };
  OtherPart other_part() const {
    if (state_ == State::kComment) return OtherPart::kComment;
    return state_ == State::kBogus ? OtherPart::kBogus : OtherPart::kElse;
  }

  // Whether the bytes so far end in text, where markup added at the end of
  // the page would be markup; not inside a comment, a tag, raw text or
  // script data left open, where it would be their text.
  bool in_text() const { return state_ == State::kData || state_ == State::kTagOpen; }

 private:
  enum class State {
    kData,        // text
    kTagOpen,     // after '<'
    kEndTagOpen,  // after "</"
    kTag,         // inside a tag, held in held_
    kLongTag,     // inside a tag too long to hold
    kMarkup,      // after "<!"
    kComment,     // inside "<!-- ... -->"
    kCData,       // inside "<![CDATA[ ... ]]>"
    kDoctype,     // inside "<!DOCTYPE ... >"
    kBogus,       // inside other markup, up to '>'
    kRawText,     // inside a raw text element, up to its end tag
    kScriptData,  // inside SCRIPT, up to its end tag outside double escapes
    kPlainText,   // after PLAINTEXT: everything is text
  };
  // Where a tag's bytes are, for finding its real end.
  enum class TagPart {
    kName,
    kBeforeAttribute,
    kAttributeName,
    kAfterAttributeName,
    kBeforeValue,
    kDoubleQuoted,
    kSingleQuoted,
    kUnquoted,
  };

  // Where the parts of the held tag are, as offsets into held_.
  struct TagSpans {
    size_t name_end = 0;
    struct Attribute {
      size_t name_begin, name_end, value_begin = 0, value_end = 0;
    };
    std::vector<Attribute> attributes;
  };

  // One method a state: each takes bytes of `bytes` from `pos` on, hands
  // what it completes to the receiver with `out`, and returns where it
  // stopped (past at least one byte, or in another state).
  size_t data(std::string_view bytes, size_t pos, ByteBuffer& out);
  size_t tag_open(std::string_view bytes, size_t pos, ByteBuffer& out);
  size_t end_tag_open(std::string_view bytes, size_t pos, ByteBuffer& out);
  size_t markup(std::string_view bytes, size_t pos, ByteBuffer& out);
  size_t comment(std::string_view bytes, size_t pos, ByteBuffer& out);
  size_t cdata(std::string_view bytes, size_t pos, ByteBuffer& out);
  size_t doctype(std::string_view bytes, size_t pos, ByteBuffer& out);
  size_t bogus(std::string_view bytes, size_t pos, ByteBuffer& out);
  size_t tag(std::string_view bytes, size_t pos, ByteBuffer& out);
  size_t raw_text(std::string_view bytes, size_t pos, ByteBuffer& out);
  size_t script_data(std::string_view bytes, size_t pos, ByteBuffer& out);
  void follow_script_escapes(char c);
  size_t plain_text(std::string_view bytes, size_t pos, ByteBuffer& out);

  // One method a part of a tag: each takes the byte `c`, at `at` in the
  // tag, and says whether it ended the tag.
  size_t quoted_value_end(std::string_view bytes, size_t pos, size_t limit) const;
  bool tag_byte(unsigned char c, size_t at);
  bool name_byte(unsigned char c, size_t at);
  bool before_attribute_byte(unsigned char c, size_t at);
  bool attribute_name_byte(unsigned char c, size_t at);
  bool after_attribute_name_byte(unsigned char c, size_t at);
  bool before_value_byte(unsigned char c, size_t at);
  bool quoted_value_byte(unsigned char c, size_t at);
  bool unquoted_value_byte(unsigned char c, size_t at);

  size_t pass_data(std::string_view bytes, size_t pos, ByteBuffer& out);
  size_t passed_tag_length(std::string_view bytes, size_t pos) const;
  size_t markup_start(std::string_view bytes, size_t pos, ByteBuffer& out);
  struct PlainTag;
  const PlainTag* known_plain_tag(std::string_view bytes, size_t pos,
                                  size_t& length) const;
  bool send_known_plain_tag(std::string_view bytes, size_t pos, size_t& length,
                            ByteBuffer& out);
  void remember_plain_tag(std::string_view raw);
  size_t start_tag_name(std::string_view bytes, size_t pos, bool end_tag);
  void begin_tag(bool end_tag);
  void send_tag(std::string_view raw, ByteBuffer& out);
  void deliver_tag(ByteBuffer& out);
  void flush_held_as_other(ByteBuffer& out);

  HtmlReceiver& receiver_;
  const size_t tag_limit_;
  bool passing_ = false;  // see pass_all_but()
  ElementName wanted_ = ElementName::kUnknown;
  State state_ = State::kData;
  TagPart part_ = TagPart::kName;
  std::string held_;         // the tag or markup being held
  std::string raw_element_;  // the raw text element whose end is awaited
  // Inside SCRIPT: whether a "<!--" escaped the text, and a "<script"
  // inside that escaped it twice (where "</script>" ends nothing); the
  // last bytes, in lower case, that say so.
  enum class ScriptEscape { kNone, kEscaped, kDoubleEscaped };
  ScriptEscape script_escape_ = ScriptEscape::kNone;
  std::string script_tail_;
  TagSpans spans_;
  HtmlTag tag_;
  std::string name_;  // the name of the tag sent, in lower case (tag_.name)
  // Plain tags of up to eight bytes ("<TD>", "</A>") sent before, by their
  // bytes: most tags of a page come again, and are then sent with one load
  // and a compare instead of a scan of their bytes and a lookup.
  struct PlainTag {
    uint64_t bytes = 0;  // the tag's bytes, the first the lowest; 0 for none
    ElementKind kind;
    uint8_t name_length = 0;
    char name[6] = {};  // in lower case
  };
  std::array<PlainTag, 64> plain_tags_ = {};
  // The last tag with attributes of up to kRepeatLimit bytes that was
  // sent, as it was read: a page repeats such tags too (its CLASS and
  // ALIGN, a converted page its FONT elements), and the same bytes from
  // '<' are the same tag.
  static constexpr size_t kRepeatLimit = 256;
  struct RepeatedTag {
    std::string raw;  // empty for none
    std::string name;
    ElementKind kind;
    bool end = false, self_closing = false;
    struct Attribute {
      size_t name_begin, name_end, value_begin, value_end;  // in raw
    };
    std::vector<Attribute> attributes;
  };
  RepeatedTag repeated_;
  bool send_repeated_tag(std::string_view bytes, size_t pos, size_t& length,
                         ByteBuffer& out);
  void remember_repeated_tag();
  char last_tag_byte_ = 0;    // the last byte taken into a tag
  std::string comment_tail_;  // the last bytes of the comment or CDATA
  std::string doctype_;       // the doctype so far
  size_t comment_length_ = 0;
};

}  // namespace sulvaro

#endif  // SULVARO_RENDER_HTML_SCANNER_H_
