// The open elements of a page as the HTML5 tree builder keeps them, as
// far as the HTML-aware mode needs them to add FONT elements and hidden
// fields that a parser cannot move or let change the page's tree:
//
//   - where text goes (place()): into the current element, where a FONT
//     element may wrap it; straight into a table, where the parser moves
//     it out in front of the table with the blanks before it (a FONT
//     element moves with it, if it begins before those blanks); or where
//     no FONT element may stand: SVG and MathML outside their HTML
//     integration points (a FONT start tag with a FACE ends SVG there),
//     SELECT and its options (the parser drops the tag; an OPTION outside
//     a SELECT is an element like any other), templates, and frameset
//     pages (no body);
//   - whether the next text re-opens formatting elements that an element
//     closed (<P><B>x</P>: a B is made again for the next text), where an
//     INPUT element would re-open them around itself;
//   - whether the tokenizer reads a start tag's content as raw text (a
//     STYLE in SVG or an ignored TITLE in SELECT is not) and whether a
//     CDATA section may begin (in SVG and MathML only).
//
//   HtmlTreeModel model;
//   model.start_tag(table_tag);      // <TABLE>
//   model.place() == HtmlTreeModel::Place::kTable
//   model.start_tag(td_tag);         // <TD>: tbody and tr implied
//   model.place() == HtmlTreeModel::Place::kBody
//
// It follows the tree builder's insertion modes for tables, cells,
// captions, column groups, SELECT, templates, frames and foreign content,
// its scopes for end tags, and the adoption agency's effect on the open
// elements; it leaves out what cannot change these answers (implied end
// tags of paragraphs and list items, the head).  Memory is bounded: at
// most kMaxOpenElements elements are followed; a page nested deeper gets
// no more FONT elements.
#ifndef SULVARO_RENDER_HTML_TREE_MODEL_H_
#define SULVARO_RENDER_HTML_TREE_MODEL_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/html_elements.h"
#include "render/html_scanner.h"

namespace sulvaro {

// Whether a doctype ("<!DOCTYPE html PUBLIC ...>") puts a page in quirks
// mode, as the HTML standard says for the doctypes pages have.
//   is_quirks_doctype("<!DOCTYPE html>") == false
//   is_quirks_doctype("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">")
bool is_quirks_doctype(std::string_view text);

class HtmlTreeModel {
 public:
  static constexpr size_t kMaxOpenElements = 1024;
  static constexpr size_t kMaxFormattingElements = 64;

  enum class Place : uint8_t {
    kBody,   // into the current element: a FONT element may wrap text
    kTable,  // straight into a table: moved out in front of it, with the
             // blanks that begin it
    kNone,   // no FONT element may stand here
  };

  // A start tag named `name` (the tag's own name, or the one it is
  // rewritten to), of the element_kind() `kind`.  Returns whether it made
  // an HTML element, whose content the tokenizer then reads as its kind
  // says (raw text, script data, plain text).
  bool start_tag(const HtmlTag& tag, std::string_view name, ElementKind kind);
  // An end tag named `name`, of the element_kind() `kind`.
  void end_tag(std::string_view name, ElementKind kind);
  // Text begins, or goes on with a byte that is not a blank (`filled`).
  void text(bool filled);
  // The page's doctype, as written: it sets quirks mode or not.
  void doctype(std::string_view text);

  Place place() const { return place_; }
  // Whether the tokenizer is in SVG or MathML content (CDATA sections).
  bool in_foreign_content() const {
    return !open_.empty() && open_.back().ns != Namespace::kHtml;
  }
  // Whether an INPUT element here (or in front of text, which re-opens
  // them anyway) keeps the tree as it is beyond itself: it would re-open
  // formatting elements that no text has re-opened yet.  And whether a
  // start tag of the kind `kind` would re-open them anyway.
  bool hidden_field_fits(bool before_text = false) const;
  // Whether the page is a frameset page, where a parser drops all text
  // but blanks.
  bool in_frameset() const { return frameset_; }
  // Whether a FRAMESET start tag would still replace the body.
  bool frameset_ok() const { return frameset_ok_; }
  bool start_tag_reopens(ElementKind kind) const;

  void reset();

  // The entries of the list of active formatting elements, markers too
  // (for tests).
  size_t formatting_entries() const { return formatting_.size(); }

 private:
  enum class Namespace : uint8_t { kHtml, kSvg, kMathMl };
  // What text and start tags in a foreign element are, to the tree builder.
  enum class Integration : uint8_t {
    kNone,
    kHtml,           // SVG foreignObject, desc, title; annotation-xml for HTML
    kMathText,       // MathML mi, mo, mn, ms, mtext
    kAnnotationXml,  // annotation-xml for other content: <svg> stays SVG
  };
  // The insertion mode, as far as it matters here.
  enum class Mode : uint8_t {
    kBody,
    kTable,
    kColumnGroup,
    kCell,
    kCaption,
    kSelect,
    kTemplate
  };

  // A tag's name: names not known are told apart by their text.
  struct TagName {
    std::string_view text;  // in lower case
    ElementName id;
    uint16_t flags;  // element_flags()
  };
  static TagName known(ElementName id) { return {{}, id, element_flags(id)}; }

  struct Element {
    ElementName name;
    std::string unknown_name;  // the name of an element of no known name
    uint16_t flags;            // element_flags() of an HTML element
    Namespace ns;
    Integration integration;
    Mode role;  // the insertion mode it sets, kBody for none
    uint32_t id;
    // The index of the innermost element at or below it that sets a mode
    // (kNoMode for none): mode() without a walk down a deep page.
    uint32_t mode_at;
  };
  static constexpr uint32_t kNoMode = UINT32_MAX;
  struct Formatting {
    ElementName name;
    uint32_t id;          // of its element; 0 for a marker
    uint64_t attributes;  // attribute_signature() of its tag
  };

  bool in_body_content() const;
  bool opens_block(const HtmlTag& tag, const TagName& name);
  bool closes_in_scope(const TagName& name);
  bool html_start_tag(const HtmlTag& tag, const TagName& name);
  bool body_start_tag(const HtmlTag& tag, const TagName& name);
  bool table_start_tag(const HtmlTag& tag, const TagName& name);
  bool select_start_tag(const HtmlTag& tag, const TagName& name);
  bool select_in_table(size_t select) const;
  void foreign_start_tag(const HtmlTag& tag, const TagName& name);
  void close_implied(ElementName name);
  void close_list_item(ElementName name);
  void close_p(ElementName name);
  // What the body's rules make of a "special" start tag.
  enum class Special { kGoesOn, kElement, kIgnored };
  Special special_start_tag(ElementName name);
  void close_open_a();
  void insert(const HtmlTag& tag, const TagName& name);
  void select_end_tag(const TagName& name, size_t select);
  bool special_end_tag(const TagName& name);
  bool start_form(bool in_table = false);
  bool html_rules_for_start_tag(ElementName name) const;
  void html_end_tag(const TagName& name);
  void foreign_end_tag(const TagName& name);
  void leave_foreign_content();
  void formatting_end_tag(ElementName name);
  void adopt(size_t entry, size_t element, size_t furthest);
  std::vector<Formatting>::iterator listed(uint32_t id);
  void other_end_tag(const TagName& name);

  void push(const TagName& name, Namespace ns = Namespace::kHtml,
            Integration integration = Integration::kNone);
  void push_formatting(const TagName& name, uint64_t attributes);
  static bool has_name(const Element& e, const TagName& name) {
    return e.name == name.id &&
           (name.id != ElementName::kUnknown || e.unknown_name == name.text);
  }
  void pop_to(size_t index);  // pops open_[index] and all above it
  void pop_above(size_t index) { pop_to(index + 1); }
  void reopen_formatting();
  bool reopen_pending() const;
  void clear_formatting_to_marker();

  Mode mode(size_t* at = nullptr) const;
  static Mode role_of(ElementName name, uint16_t flags);
  size_t find_in_scope(ElementName name) const;
  size_t find_in_table_scope(ElementName name) const;
  enum class TableLevel { kTable, kBody, kRow };
  size_t clear_back_to(TableLevel level);
  // SELECT and TEMPLATE: no FONT element anywhere inside them.
  static bool is_blocker(Mode role) {
    return role == Mode::kSelect || role == Mode::kTemplate;
  }
  static bool is_special(const Element& e);
  static bool ends_scope(const Element& e);
  size_t index_of(uint32_t id) const;
  void renumber_modes();
  void update_place();

  std::vector<Element> open_;
  std::vector<Formatting> formatting_;
  uint32_t next_id_ = 1;
  size_t lost_ = 0;             // elements not followed: deeper than the limit
  size_t blockers_ = 0;         // open elements that is_blocker()
  bool body_started_ = false;   // its first content came (the head ended)
  bool head_ended_ = false;     // </HEAD> came before the body: NOSCRIPT starts it
  bool head_noscript_ = false;  // in a NOSCRIPT of the head (</HEAD> is ignored)
  bool started_ = false;        // a tag or text came: a doctype now changes nothing
  bool quirks_ = true;  // the page is read in quirks mode (no doctype, or an old one)
  bool newline_dropped_ = false;  // after <PRE>: its first line end is dropped
  uint32_t form_ = 0;  // the element of the tree builder's "form element pointer", or 0
  bool frameset_ok_ = true;  // a FRAMESET start tag would replace the body
  bool frameset_ = false;
  Place place_ = Place::kBody;
};

}  // namespace sulvaro

#endif  // SULVARO_RENDER_HTML_TREE_MODEL_H_
