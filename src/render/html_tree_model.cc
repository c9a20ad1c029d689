#include "render/html_tree_model.h"

#include <algorithm>
#include <cassert>

#include "io/ascii.h"
#include "render/html_elements.h"

namespace sulvaro {
namespace {

using enum ElementName;

constexpr size_t kNotFound = static_cast<size_t>(-1);

// A set of element names, tested with a shift.
class NameSet {
 public:
  constexpr NameSet(std::initializer_list<ElementName> names) {
    for (ElementName name : names) {
      const unsigned n = static_cast<unsigned>(name);
      words_[n / 64] |= uint64_t{1} << n % 64;
    }
  }
  constexpr bool contains(ElementName name) const {
    const unsigned n = static_cast<unsigned>(name);
    return (words_[n / 64] >> n % 64 & 1) != 0;
  }

 private:
  uint64_t words_[2] = {};
};
static_assert(kElementNames <= 128, "more names than a NameSet holds");

constexpr bool is_heading(ElementName name) { return name >= kH1 && name <= kH6; }

// Elements whose end tags are implied ("generate implied end tags").
constexpr NameSet kEndsImplied = {kDd, kDt, kLi, kOptgroup, kOption,
                                  kP,  kRb, kRp, kRt,       kRtc};

// Table tags that end a SELECT in a table, which is read again.
constexpr NameSet kEndsSelectInTable = {kCaption, kTable, kTbody, kTfoot,
                                        kThead,   kTr,    kTd,    kTh};

// Start tags that end a column group, a caption or a cell, and are read
// again by the table around it.
constexpr NameSet kTableParts = {kCaption, kCol, kColgroup, kTbody, kTd,
                                 kTfoot,   kTh,  kThead,    kTr};

// Start tags after which a FRAMESET start tag is ignored (they set the
// tree builder's "frameset-ok" flag to "not ok").
constexpr NameSet kEndsFramesetOk = {
    kBody,    kPre,    kListing, kLi,   kDd,       kDt,    kButton, kApplet,
    kMarquee, kObject, kTable,   kArea, kBr,       kEmbed, kImg,    kImage,
    kKeygen,  kWbr,    kInput,   kHr,   kTextarea, kXmp,   kIframe, kSelect};

bool is_hidden_input(const HtmlTag& tag) {
  const HtmlTag::Attribute* type = tag.attribute("type");
  return type != nullptr && ascii::equal_ignoring_case(type->value, "hidden");
}

// A word that tags with the same attributes share, whatever their order
// and the case of their names (values are compared as written): the sum
// of a hash of each attribute, the first of each name alone.  A tag with
// many attributes gets `own`, one no other has, so that the comparison
// stays short.
uint64_t attribute_signature(const HtmlTag& tag, uint64_t own) {
  constexpr size_t kCompared = 32;
  const auto& attributes = tag.attributes;
  if (attributes.size() > kCompared) return own;
  uint64_t signature = 0;
  for (size_t i = 0; i < attributes.size(); ++i) {
    const std::string_view name = attributes[i].name;
    if (std::any_of(attributes.begin(), attributes.begin() + i,
                    [&](const HtmlTag::Attribute& a) {
                      return ascii::equal_ignoring_case(a.name, name);
                    }))
      continue;                           // a repeated name: the parser keeps the first
    uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
    auto add = [&hash](char c) {
      hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    };
    for (char c : name) add(ascii::lower(c));
    add('=');
    for (char c : attributes[i].value) add(c);
    signature += hash;
  }
  return signature;
}

// A FONT start tag with one of these ends SVG and MathML content.
bool font_leaves_foreign(const HtmlTag& tag) {
  return tag.attribute("color") != nullptr || tag.attribute("face") != nullptr ||
         tag.attribute("size") != nullptr;
}

// The start tags that a NOSCRIPT in the head holds (or ignores); any
// other ends it.
constexpr NameSet kStaysInHeadNoscript = {
    kBasefont, kBgsound, kLink, kMeta, kNoframes, kStyle, kHead, kNoscript, kHtml};

}  // namespace

void HtmlTreeModel::reset() {
  open_.clear();
  formatting_.clear();
  next_id_ = 1;
  lost_ = blockers_ = 0;
  newline_dropped_ = started_ = body_started_ = head_ended_ = head_noscript_ = false;
  quirks_ = true;
  form_ = 0;
  frameset_ok_ = true;
  frameset_ = false;
  place_ = Place::kBody;
}

// ---- Answers ----

// The tree builder's "special" elements, and the ends of its default
// scope: HTML elements by their flags, and the integration points of SVG
// and MathML.
bool HtmlTreeModel::is_special(const Element& e) {
  return e.ns == Namespace::kHtml ? (e.flags & kSpecial) != 0
                                  : e.integration != Integration::kNone;
}

bool HtmlTreeModel::ends_scope(const Element& e) {
  return e.ns == Namespace::kHtml ? (e.flags & kScopeBoundary) != 0
                                  : e.integration != Integration::kNone;
}

HtmlTreeModel::Mode HtmlTreeModel::mode(size_t* at) const {
  const uint32_t found = open_.empty() ? kNoMode : open_.back().mode_at;
  if (at != nullptr) *at = found == kNoMode ? kNotFound : found;
  return found == kNoMode ? Mode::kBody : open_[found].role;
}

// Sets each open element's mode_at again, after elements were taken out
// of the middle or moved.
void HtmlTreeModel::renumber_modes() {
  for (size_t i = 0; i < open_.size(); ++i) {
    Element& e = open_[i];
    e.mode_at = e.role != Mode::kBody ? static_cast<uint32_t>(i)
                : i == 0              ? kNoMode
                                      : open_[i - 1].mode_at;
  }
}

// The insertion mode that an open HTML element sets; kBody for none.
HtmlTreeModel::Mode HtmlTreeModel::role_of(ElementName name, uint16_t flags) {
  if (flags & kTableText) return Mode::kTable;
  switch (name) {
    case kTd:
    case kTh: return Mode::kCell;
    case kCaption: return Mode::kCaption;
    case kColgroup: return Mode::kColumnGroup;
    case kSelect: return Mode::kSelect;
    case kTemplate: return Mode::kTemplate;
    default: return Mode::kBody;
  }
}

void HtmlTreeModel::update_place() {
  place_ = Place::kBody;
  if (frameset_ || lost_ != 0) {
    place_ = Place::kNone;
    return;
  }
  if (open_.empty()) return;
  const Element& current = open_.back();
  if (current.ns != Namespace::kHtml && current.integration != Integration::kHtml &&
      current.integration != Integration::kMathText) {
    place_ = Place::kNone;
    return;
  }
  if (blockers_ != 0) {
    place_ = Place::kNone;
    return;
  }
  if (current.ns == Namespace::kHtml && (current.flags & kTableText))
    place_ = Place::kTable;
}

bool HtmlTreeModel::reopen_pending() const {
  return !formatting_.empty() && formatting_.back().id != 0 &&
         index_of(formatting_.back().id) == kNotFound;
}

bool HtmlTreeModel::hidden_field_fits(bool before_text) const {
  // (Nor in front of the line end that a parser drops after <PRE>.)
  if (place_ == Place::kNone || (before_text && newline_dropped_)) return false;
  const Mode m = mode();
  // In a table an INPUT of type hidden goes into it as it stands; in a
  // column group it would end the group, where blanks would not.
  if (m == Mode::kColumnGroup) return false;
  return before_text || m == Mode::kTable || !reopen_pending();
}

bool HtmlTreeModel::start_tag_reopens(ElementKind kind) const {
  // Tags that close elements before they re-open formatting elements (an
  // A, a NOBR or a BUTTON open, an OPTION, a P) would leave what an INPUT
  // re-opened in front of them behind.
  constexpr NameSet kClosingFirst = {kA, kNobr, kButton, kOption, kOptgroup};
  if (place_ == Place::kNone || in_foreign_content() ||
      (kind.flags & (kNoReopen | kClosesP)) || kClosingFirst.contains(kind.name))
    return false;
  // In a table, these are the table's; other tags are moved out in front.
  constexpr NameSet kTableTags = {kCaption, kCol,   kColgroup, kTbody, kTd,
                                  kTfoot,   kTh,    kThead,    kTr,    kTable,
                                  kForm,    kInput, kStyle,    kScript};
  const Mode m = mode();
  return m == Mode::kBody || m == Mode::kCell || m == Mode::kCaption ||
         (m == Mode::kTable && !kTableTags.contains(kind.name));
}

size_t HtmlTreeModel::index_of(uint32_t id) const {
  for (size_t i = open_.size(); i-- > 0;)
    if (open_[i].id == id) return i;
  return kNotFound;
}

// The innermost open HTML element named `name` (any heading for a
// heading) in its scope, or kNotFound: the default scope, which lists end
// too for an LI ("list item scope") and a BUTTON ends for a P ("button
// scope").
size_t HtmlTreeModel::find_in_scope(ElementName name) const {
  const bool heading = is_heading(name);
  for (size_t i = open_.size(); i-- > 0;) {
    const Element& e = open_[i];
    const bool html = e.ns == Namespace::kHtml;
    if (html && (e.name == name || (heading && is_heading(e.name)))) return i;
    if (ends_scope(e) || (html && name == kLi && (e.name == kUl || e.name == kOl)) ||
        (html && name == kP && e.name == kButton))
      return kNotFound;
  }
  return kNotFound;
}

// The innermost open HTML element named `name` within the innermost table
// (or template), or kNotFound.
size_t HtmlTreeModel::find_in_table_scope(ElementName name) const {
  for (size_t i = open_.size(); i-- > 0;) {
    const Element& e = open_[i];
    if (e.ns != Namespace::kHtml) continue;
    if (e.name == name) return i;
    if (e.name == kTable || e.name == kTemplate) return kNotFound;
  }
  return kNotFound;
}

// ---- Changes ----

void HtmlTreeModel::push(const TagName& name, Namespace ns, Integration integration) {
  if (open_.size() >= kMaxOpenElements) {
    ++lost_;
    ++next_id_;  // no later element takes the id this one would have had
    return;
  }
  const Mode role = ns == Namespace::kHtml ? role_of(name.id, name.flags) : Mode::kBody;
  if (is_blocker(role)) ++blockers_;
  const uint32_t mode_at = role != Mode::kBody ? static_cast<uint32_t>(open_.size())
                           : open_.empty()     ? kNoMode
                                               : open_.back().mode_at;
  Element& e = open_.emplace_back();
  e.name = name.id;
  if (name.id == kUnknown) e.unknown_name = name.text;
  e.flags = name.flags;
  e.ns = ns;
  e.integration = integration;
  e.role = role;
  e.id = next_id_++;
  e.mode_at = mode_at;
}

// The tree builder keeps at most three entries of one name and the same
// attributes after the last marker (its "Noah's ark" clause): a fourth
// takes the place of the earliest.
void HtmlTreeModel::push_formatting(const TagName& name, uint64_t attributes) {
  push(name);
  if (lost_ != 0) return;
  size_t same = 0, earliest = 0;
  for (size_t i = formatting_.size(); i-- > 0 && formatting_[i].id != 0;) {
    if (formatting_[i].name == name.id && formatting_[i].attributes == attributes) {
      ++same;
      earliest = i;
    }
  }
  if (same >= 3) {
    formatting_.erase(formatting_.begin() + earliest);
  } else if (formatting_.size() >= kMaxFormattingElements) {
    formatting_.erase(formatting_.begin());
  }
  formatting_.push_back({name.id, open_.back().id, attributes});
}

void HtmlTreeModel::pop_to(size_t index) {
  if (index >= open_.size()) return;
  bool marker = false;
  for (auto e = open_.begin() + index; e != open_.end(); ++e) {
    marker = marker || (e->ns == Namespace::kHtml && (e->flags & kMarker));
    if (is_blocker(e->role)) --blockers_;
  }
  open_.erase(open_.begin() + index, open_.end());
  if (marker) clear_formatting_to_marker();
}

void HtmlTreeModel::clear_formatting_to_marker() {
  while (!formatting_.empty()) {
    const bool marker = formatting_.back().id == 0;
    formatting_.pop_back();
    if (marker) break;
  }
}

// The tree builder's "reconstruct the active formatting elements": the
// formatting elements that an element's end closed are made again.
void HtmlTreeModel::reopen_formatting() {
  size_t i = formatting_.size();
  while (i > 0 && formatting_[i - 1].id != 0 &&
         index_of(formatting_[i - 1].id) == kNotFound)
    --i;
  for (; i < formatting_.size(); ++i) {
    push(known(formatting_[i].name));
    if (lost_ != 0) return;
    formatting_[i].id = open_.back().id;
  }
}

void HtmlTreeModel::text(bool filled) {
  started_ = started_ || filled;
  newline_dropped_ = false;
  if (frameset_ || lost_ != 0) return;
  if (filled) {
    frameset_ok_ = false;
    body_started_ = true;
    if (!open_.empty() && open_.back().role == Mode::kColumnGroup) {
      open_.pop_back();  // the column group ends; the table takes the text
      update_place();
    }
  }
  // Text re-opens formatting elements where the body's rules take it: not
  // blanks in a column group or straight inside a table.
  if (!reopen_pending() || place_ == Place::kNone ||
      (place_ == Place::kTable && !filled) || mode() == Mode::kColumnGroup)
    return;
  reopen_formatting();
  update_place();
}

bool HtmlTreeModel::start_tag(const HtmlTag& tag, std::string_view text,
                              ElementKind kind) {
  const TagName name = {text, kind.name, kind.flags};
  if (opens_block(tag, name)) return true;
  started_ = true;
  if (frameset_) return name.id == kNoframes;
  // (Kept until text comes: a hidden field waits there either way.)
  if (name.id == kPre || name.id == kListing) newline_dropped_ = true;
  // A NOSCRIPT in the head ends at the first tag that does not belong
  // there (the tree builder's "in head noscript"): not followed.  After
  // the head's end tag it is the first element of the body.
  if (name.id == kNoscript && !body_started_) {
    if (!head_ended_) {
      head_noscript_ = true;
      return true;
    }
    body_started_ = true;
  }
  if (head_noscript_ && !kStaysInHeadNoscript.contains(name.id)) head_noscript_ = false;
  if (name.id == kBody || !(name.flags & (kInHead | kBeforeBody))) body_started_ = true;
  if (frameset_ok_ && kEndsFramesetOk.contains(name.id) &&
      !(name.id == kInput && is_hidden_input(tag)))
    frameset_ok_ = false;
  if (in_foreign_content() && !html_rules_for_start_tag(name.id)) {
    if (!((name.flags & kLeavesForeign) ||
          (name.id == kFont && font_leaves_foreign(tag)))) {
      foreign_start_tag(tag, name);
      update_place();
      return false;
    }
    leave_foreign_content();  // the tag is read again as HTML
  }
  const bool html = html_start_tag(tag, name);
  update_place();
  return html;
}

// Most tags of a page are the start and end tags of paragraphs, divisions,
// lists, headings and table parts, in the body: these take a short way
// there, the one that the full rules below take.  The body's rules read
// a tag where the body began and no NOSCRIPT of the head, frameset page,
// page nested too deep or foreign content changes them.
bool HtmlTreeModel::in_body_content() const {
  return body_started_ && !head_noscript_ && !frameset_ && lost_ == 0 &&
         !in_foreign_content();
}

// A start tag that closes an open P and opens its element (P, DIV, UL, the
// headings, TABLE...), in the body, a cell or a caption: as
// body_start_tag() takes it.  Returns whether it took the tag.
bool HtmlTreeModel::opens_block(const HtmlTag& tag, const TagName& name) {
  // (A FORM sets the form element pointer; PRE and LISTING drop a line end.)
  if ((name.flags & (kClosesP | kNoReopen)) != (kClosesP | kNoReopen) ||
      name.id == kForm || name.id == kPre || name.id == kListing || !in_body_content())
    return false;
  const Mode m = mode();
  if (m != Mode::kBody && m != Mode::kCell && m != Mode::kCaption) return false;
  started_ = true;
  if (frameset_ok_ && kEndsFramesetOk.contains(name.id)) frameset_ok_ = false;
  close_implied(name.id);
  insert(tag, name);
  update_place();
  return true;
}

// An end tag that closes its element in its scope (P, DIV, UL, the
// headings) or table scope (TD, TR, TABLE...), outside a SELECT and a
// column group: as html_end_tag() takes it.  Returns whether it took the
// tag.
bool HtmlTreeModel::closes_in_scope(const TagName& name) {
  if (!(name.flags & (kScopeEnd | kTableText | kCell)) || (name.flags & kFormatting) ||
      name.id == kForm || !in_body_content())
    return false;
  const Mode m = mode();
  if (m == Mode::kSelect || m == Mode::kColumnGroup) return false;
  started_ = true;
  pop_to(name.flags & kScopeEnd ? find_in_scope(name.id) : find_in_table_scope(name.id));
  update_place();
  return true;
}

bool HtmlTreeModel::html_rules_for_start_tag(ElementName name) const {
  switch (open_.back().integration) {
    case Integration::kHtml: return true;
    case Integration::kMathText: return name != kMglyph && name != kMalignmark;
    case Integration::kAnnotationXml: return name == kSvg;
    case Integration::kNone: return false;
  }
  return false;
}

void HtmlTreeModel::foreign_start_tag(const HtmlTag& tag, const TagName& name) {
  if (tag.self_closing) return;
  const Namespace ns = open_.back().ns;
  Integration integration = Integration::kNone;
  if (ns == Namespace::kSvg) {
    if (name.id == kForeignObject || name.id == kDesc || name.id == kTitle)
      integration = Integration::kHtml;
  } else if (constexpr NameSet kMathText = {kMi, kMo, kMn, kMs, kMtext};
             kMathText.contains(name.id)) {
    integration = Integration::kMathText;
  } else if (name.id == kAnnotationXml) {
    const HtmlTag::Attribute* encoding = tag.attribute("encoding");
    const bool for_html =
        encoding != nullptr &&
        (ascii::equal_ignoring_case(encoding->value, "text/html") ||
         ascii::equal_ignoring_case(encoding->value, "application/xhtml+xml"));
    integration = for_html ? Integration::kHtml : Integration::kAnnotationXml;
  }
  push({name.text, name.id, 0}, ns, integration);
}

// A start tag read by the HTML rules of the insertion mode.
bool HtmlTreeModel::html_start_tag(const HtmlTag& tag, const TagName& name) {
  size_t at;
  switch (mode(&at)) {
    case Mode::kSelect: return select_start_tag(tag, name);
    case Mode::kColumnGroup:
      if (name.id == kCol) return true;
      if (name.id == kHtml) return false;  // ignored, as everywhere in HTML content
      if (name.id == kTemplate || open_.back().name != kColgroup)
        return body_start_tag(tag, name);
      open_.pop_back();  // the column group ends; the table reads the tag
      return html_start_tag(tag, name);
    case Mode::kTable: return table_start_tag(tag, name);
    case Mode::kCell:
    case Mode::kCaption:
      if (kTableParts.contains(name.id)) {
        pop_to(at);  // the cell or caption ends; the table reads the tag
        return html_start_tag(tag, name);
      }
      return body_start_tag(tag, name);
    case Mode::kBody:
    case Mode::kTemplate: return body_start_tag(tag, name);
  }
  return true;
}

bool HtmlTreeModel::body_start_tag(const HtmlTag& tag, const TagName& name) {
  // (Names are compared only where flags say they may match.)
  if (name.flags & kSpecial) {
    const Special special = special_start_tag(name.id);
    if (special != Special::kGoesOn) return special == Special::kElement;
  }
  if (name.flags & kClosesP) close_implied(name.id);
  if (!(name.flags & kNoReopen)) {
    if (name.id == kA) close_open_a();
    if (reopen_pending()) reopen_formatting();
    if (name.id == kNobr && find_in_scope(kNobr) != kNotFound) {
      formatting_end_tag(kNobr);  // an open NOBR is closed first
      reopen_formatting();
    }
  }
  insert(tag, name);
  return true;
}

// The start tags of "special" elements that the body's rules treat apart:
// FRAMESET, a FORM inside one, tags the body ignores; a BUTTON ends an
// open one and goes on.
HtmlTreeModel::Special HtmlTreeModel::special_start_tag(ElementName name) {
  if (name == kFrameset) {
    if (frameset_ok_) frameset_ = true;
    return Special::kElement;
  }
  if (name == kForm && !start_form()) return Special::kIgnored;
  if (name == kHtml || name == kBody || name == kHead || name == kFrame ||
      kTableParts.contains(name))
    return Special::kIgnored;
  if (name == kButton) pop_to(find_in_scope(kButton));  // an open BUTTON ends
  return Special::kGoesOn;
}

// An A still among the formatting elements is closed first, and leaves
// them and the open elements even where it was out of scope.
void HtmlTreeModel::close_open_a() {
  for (size_t i = formatting_.size(); i-- > 0 && formatting_[i].id != 0;) {
    if (formatting_[i].name != kA) continue;
    const uint32_t id = formatting_[i].id;
    formatting_end_tag(kA);
    std::erase_if(formatting_, [id](const Formatting& f) { return f.id == id; });
    if (const size_t open = index_of(id); open != kNotFound) {
      open_.erase(open_.begin() + open);
      renumber_modes();
    }
    return;
  }
}

// Inserts the element of a start tag that the body's rules take.
void HtmlTreeModel::insert(const HtmlTag& tag, const TagName& name) {
  if (name.id == kSvg || name.id == kMath) {
    if (!tag.self_closing)
      push(name, name.id == kSvg ? Namespace::kSvg : Namespace::kMathMl);
  } else if (name.flags & kFormatting) {
    push_formatting(name, attribute_signature(tag, uint64_t{1} << 63 | next_id_));
  } else if (name.id == kOption || name.id == kOptgroup) {
    if (!open_.empty() && open_.back().name == kOption) open_.pop_back();
    push(name);
  } else if (!(name.flags & kVoid)) {
    push(name);
    if (name.flags & kMarker) formatting_.push_back({kUnknown, 0, 0});
  }
}

// Pops the elements above the innermost open table part of `level` (a
// table; a table or its body; a table, its body or a row), within a
// template, and says where it is, or kNotFound.
size_t HtmlTreeModel::clear_back_to(TableLevel level) {
  for (size_t i = open_.size(); i-- > 0;) {
    const Element& e = open_[i];
    if (e.role == Mode::kTemplate) {
      pop_above(i);
      return kNotFound;
    }
    if (e.role != Mode::kTable) continue;
    const bool found = level == TableLevel::kRow ||
                       (level == TableLevel::kBody ? e.name != kTr : e.name == kTable);
    if (found) {
      pop_above(i);
      return i;
    }
  }
  return kNotFound;
}

// A FORM start tag makes a form only where the form element pointer is
// unset (outside templates, which are not followed here for it); the
// pointer then names the element pushed next, or, in a table, where the
// element ends at once, one never pushed.
bool HtmlTreeModel::start_form(bool in_table) {
  if (form_ != 0) return false;
  form_ = in_table ? next_id_++ : next_id_;
  return true;
}

// Whether a page with this doctype ("<!DOCTYPE ...>", as written) is read
// in quirks mode, where a TABLE does not close a P: the HTML standard's
// rules, for the doctypes pages have.
bool is_quirks_doctype(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = ascii::lower(c);
  std::string_view rest =
      std::string_view(lower).substr(std::min<size_t>(9, lower.size()));
  rest = ascii::trim_blanks(rest);
  if (!rest.starts_with("html") ||
      (rest.size() > 4 && !ascii::is_html_space(rest[4]) && rest[4] != '>'))
    return true;  // no name, or another
  // The quoted identifiers after PUBLIC (public, then system) or SYSTEM.
  std::vector<std::string_view> quoted;
  for (size_t at = 4; at < rest.size() && quoted.size() < 2;) {
    const size_t open = rest.find_first_of("\"'", at);
    if (open == std::string_view::npos) break;
    const size_t close = rest.find(rest[open], open + 1);
    if (close == std::string_view::npos) break;
    quoted.push_back(rest.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  const bool is_public = rest.find("public") != std::string_view::npos && !quoted.empty();
  if (!is_public) return false;
  const std::string_view id = quoted[0];
  for (std::string_view prefix : {"-//w3c//dtd html 3",
                                  "-//w3c//dtd html 4.0 ",
                                  "-//w3c//dtd html 2",
                                  "-//w3o//",
                                  "-//ietf//",
                                  "-//netscape comm. corp.//",
                                  "-//microsoft//",
                                  "-//softquad",
                                  "-//spyglass//",
                                  "-//o'reilly and associates//",
                                  "-//sun microsystems corp.//",
                                  "-//webtechs//",
                                  "-//advasoft ltd//",
                                  "-//as//",
                                  "-//metrius//",
                                  "-//sq//",
                                  "+//silmaril//",
                                  "-//silmaril//",
                                  "-//w3c//dtd html experimental",
                                  "-//w3c//dtd w3 html//",
                                  "-/w3c/dtd html 4.0 transitional/en",
                                  "html"})
    if (id.starts_with(prefix)) return true;
  return quoted.size() < 2 && (id.starts_with("-//w3c//dtd html 4.01 frameset//") ||
                               id.starts_with("-//w3c//dtd html 4.01 transitional//"));
}

void HtmlTreeModel::doctype(std::string_view text) {
  if (!started_) quirks_ = is_quirks_doctype(text);
}

// What a start tag closes first: an open P (in "button scope"), a list
// item before another, a heading before another.  The formatting
// elements inside them stay to be re-opened.
void HtmlTreeModel::close_implied(ElementName name) {
  if (name == kLi || name == kDd || name == kDt) close_list_item(name);
  close_p(name);
  if (is_heading(name) && !open_.empty() && open_.back().ns == Namespace::kHtml &&
      is_heading(open_.back().name))
    open_.pop_back();
}

// An LI closes the open LI, a DD or DT the open DD or DT, unless a
// "special" element other than ADDRESS, DIV and P stands in between.
void HtmlTreeModel::close_list_item(ElementName name) {
  for (size_t i = open_.size(); i-- > 0;) {
    const Element& e = open_[i];
    const bool item = e.ns == Namespace::kHtml &&
                      (name == kLi ? e.name == kLi : e.name == kDd || e.name == kDt);
    if (item) return pop_to(i);
    if (is_special(e) && e.name != kAddress && e.name != kDiv && e.name != kP) return;
  }
}

void HtmlTreeModel::close_p(ElementName name) {
  const size_t p = find_in_scope(kP);
  if (p == kNotFound) return;
  if (name == kTable && quirks_) return;  // in quirks mode a TABLE leaves it open
  pop_to(p);
}

bool HtmlTreeModel::table_start_tag(const HtmlTag& tag, const TagName& name) {
  if (name.id == kCaption || name.id == kColgroup || name.id == kTbody ||
      name.id == kThead || name.id == kTfoot) {
    clear_back_to(TableLevel::kTable);
    push(name);
    if (name.flags & kMarker) formatting_.push_back({kUnknown, 0, 0});
    return true;
  }
  if (name.id == kCol) {
    clear_back_to(TableLevel::kTable);
    push(known(kColgroup));  // implied
    return true;
  }
  if (name.id == kTr || name.id == kTd || name.id == kTh) {
    const bool cell = name.id != kTr;
    const size_t part = clear_back_to(cell ? TableLevel::kRow : TableLevel::kBody);
    // (A table part has a known name.)
    const ElementName around = part == kNotFound ? kUnknown : open_[part].name;
    if (around == kTable) push(known(kTbody));  // implied
    if (cell && around != kTr && around != kUnknown) push(known(kTr));
    push(name);
    if (cell) formatting_.push_back({kUnknown, 0, 0});
    return true;
  }
  if (name.id == kTable) {
    pop_to(find_in_table_scope(kTable));  // the open table ends
    return html_start_tag(tag, name);
  }
  if (name.id == kStyle || name.id == kScript || name.id == kTemplate) {
    push(name);
    return true;
  }
  if (name.id == kForm) return start_form(true);
  if (name.id == kInput && is_hidden_input(tag)) return true;
  return body_start_tag(tag, name);  // moved out in front of the table
}

// Whether the SELECT open at `select` stands in a table.
bool HtmlTreeModel::select_in_table(size_t select) const {
  return std::any_of(open_.begin(), open_.begin() + select, [](const Element& e) {
    return e.ns == Namespace::kHtml && (e.flags & (kTableText | kCell));
  });
}

bool HtmlTreeModel::select_start_tag(const HtmlTag& tag, const TagName& name) {
  size_t select;
  mode(&select);
  if (name.id == kOption || name.id == kOptgroup) {
    if (open_.back().name == kOption) open_.pop_back();
    if (name.id == kOptgroup && open_.back().name == kOptgroup) open_.pop_back();
    push(name);
    return true;
  }
  if (name.id == kScript || name.id == kTemplate) {
    push(name);
    return true;
  }
  if (name.id == kSelect || name.id == kInput || name.id == kKeygen ||
      name.id == kTextarea ||
      (select_in_table(select) && kEndsSelectInTable.contains(name.id))) {
    pop_to(select);  // the select ends
    return name.id == kSelect ? true : html_start_tag(tag, name);
  }
  return false;  // ignored
}

void HtmlTreeModel::end_tag(std::string_view text, ElementKind kind) {
  const TagName name = {text, kind.name, kind.flags};
  if (closes_in_scope(name)) return;
  started_ = true;
  if (!body_started_) {
    // (In a NOSCRIPT of the head, </HEAD> is ignored.)
    if (name.id == kNoscript || name.id == kBr) head_noscript_ = false;
    if (name.id == kHead && !head_noscript_) head_ended_ = true;
  }
  if (frameset_) return;
  if (lost_ != 0) {
    --lost_;  // a page nested too deep: its deepest element ends
    update_place();
    return;
  }
  if (in_foreign_content()) {
    foreign_end_tag(name);
  } else {
    html_end_tag(name);
  }
  update_place();
}

// Pops the SVG and MathML elements above the innermost HTML element or
// integration point.
void HtmlTreeModel::leave_foreign_content() {
  while (in_foreign_content() && open_.back().integration != Integration::kHtml &&
         open_.back().integration != Integration::kMathText)
    open_.pop_back();
}

// An end tag in SVG or MathML closes the innermost foreign element of its
// name, up to the first HTML element, where the HTML rules take it; an
// end tag of BR or P ends the foreign content first, as their start tags
// do.
void HtmlTreeModel::foreign_end_tag(const TagName& name) {
  if (name.id == kBr || name.id == kP) {
    leave_foreign_content();
    return html_end_tag(name);
  }
  for (size_t i = open_.size(); i-- > 0;) {
    if (has_name(open_[i], name)) return pop_to(i);
    if (i > 0 && open_[i - 1].ns == Namespace::kHtml) return html_end_tag(name);
  }
  // The body below (which the model does not hold) is an HTML element.
  html_end_tag(name);
}

void HtmlTreeModel::html_end_tag(const TagName& name) {
  size_t at;
  const Mode m = mode(&at);
  if (m == Mode::kSelect) return select_end_tag(name, at);
  if (m == Mode::kColumnGroup && name.id != kColgroup && name.id != kCol &&
      open_.back().name == kColgroup) {
    open_.pop_back();  // the column group ends; the table reads the tag
    return html_end_tag(name);
  }
  if (name.flags & kFormatting) return formatting_end_tag(name.id);
  // (Names are compared only where they may match.)
  if ((name.flags & kSpecial) && special_end_tag(name)) return;
  if (name.flags & kScopeEnd) return pop_to(find_in_scope(name.id));
  other_end_tag(name);
}

// An end tag in a SELECT, open at `select`.
void HtmlTreeModel::select_end_tag(const TagName& name, size_t select) {
  if (name.id == kOption) {
    if (open_.back().name == kOption) open_.pop_back();
  } else if (name.id == kOptgroup) {
    if (open_.back().name == kOption && open_.size() >= 2 &&
        open_[open_.size() - 2].name == kOptgroup)
      open_.pop_back();
    if (open_.back().name == kOptgroup) open_.pop_back();
  } else if (name.id == kSelect) {
    pop_to(select);
  } else if (select_in_table(select) && kEndsSelectInTable.contains(name.id) &&
             find_in_table_scope(name.id) != kNotFound) {
    pop_to(select);  // the table's end tag ends the SELECT, and is read again
    html_end_tag(name);
  }
}

// The end tags of "special" elements that the body's rules treat apart;
// false for the others.
bool HtmlTreeModel::special_end_tag(const TagName& name) {
  if (name.id == kBody || name.id == kHtml) return true;  // the body goes on
  if (name.id == kBr) {
    reopen_formatting();  // read as <BR>
    return true;
  }
  if (name.flags & (kTableText | kCell) || name.id == kColgroup) {
    pop_to(find_in_table_scope(name.id));
    return true;
  }
  if (name.id == kTemplate) {
    for (size_t i = open_.size(); i-- > 0;) {
      if (open_[i].role == Mode::kTemplate) {
        pop_to(i);
        break;
      }
    }
    return true;
  }
  if (name.id != kForm) return false;
  // The form element alone leaves the open elements: what it holds stays
  // open.
  // The form the pointer names ends, if it is open and in scope; another
  // open form stays open.
  const size_t form = index_of(form_);
  form_ = 0;
  if (form == kNotFound || std::any_of(open_.begin() + form + 1, open_.end(), ends_scope))
    return true;
  // End tags implied first: a P, a list item, an option... above it.
  while (open_.size() > form + 1 && open_.back().ns == Namespace::kHtml &&
         kEndsImplied.contains(open_.back().name))
    pop_to(open_.size() - 1);
  open_.erase(open_.begin() + form);
  renumber_modes();
  return true;
}

// An end tag of another name: it closes the innermost element of its name
// unless a "special" element stands in between.
void HtmlTreeModel::other_end_tag(const TagName& name) {
  for (size_t i = open_.size(); i-- > 0;) {
    const Element& e = open_[i];
    if (e.ns == Namespace::kHtml && has_name(e, name)) return pop_to(i);
    if (is_special(e)) return;
  }
}

// The adoption agency: the formatting element ends; where "special"
// elements were opened inside it, the innermost of them (the furthest
// block) stays open with a copy of the formatting element inside it (see
// adopt()).
void HtmlTreeModel::formatting_end_tag(ElementName name) {
  if (!open_.empty() && open_.back().ns == Namespace::kHtml &&
      open_.back().name == name && listed(open_.back().id) == formatting_.end())
    return pop_to(open_.size() - 1);
  for (int round = 0; round < 8; ++round) {
    size_t entry = formatting_.size();
    while (entry > 0 && formatting_[entry - 1].id != 0 &&
           formatting_[entry - 1].name != name)
      --entry;
    if (entry == 0 || formatting_[entry - 1].id == 0) {
      if (round == 0) other_end_tag(known(name));
      return;
    }
    --entry;
    const size_t element = index_of(formatting_[entry].id);
    if (element == kNotFound) {
      formatting_.erase(formatting_.begin() + entry);
      return;
    }
    if (std::any_of(open_.begin() + element + 1, open_.end(), ends_scope))
      return;  // not in scope: ignored
    const auto special =
        std::find_if(open_.begin() + element + 1, open_.end(), is_special);
    if (special == open_.end()) {
      pop_to(element);
      formatting_.erase(formatting_.begin() + entry);
      return;
    }
    adopt(entry, element, special - open_.begin());
  }
}

std::vector<HtmlTreeModel::Formatting>::iterator HtmlTreeModel::listed(uint32_t id) {
  return std::find_if(formatting_.begin(), formatting_.end(),
                      [id](const Formatting& f) { return f.id == id; });
}

// One round of the adoption agency, its inner loop followed step by step:
// of the elements between the formatting element (list entry `entry`, open
// element `element`) and the furthest block, the formatting ones stay open
// as copies and the others end; from the fourth above the block on, the
// formatting ones leave the list and end too. The copy of the formatting
// element goes inside the furthest block, and into the list after the copy
// nearest the block (where the element stood if there is none).
void HtmlTreeModel::adopt(size_t entry, size_t element, size_t furthest) {
  size_t bookmark = entry;
  bool copied = false;
  int counter = 0;
  for (size_t node = furthest; --node > element;) {
    auto formatting = listed(open_[node].id);
    if (++counter > 3 && formatting != formatting_.end()) {
      const size_t at = formatting - formatting_.begin();
      bookmark -= at < bookmark;
      entry -= at < entry;
      formatting_.erase(formatting);
      formatting = formatting_.end();
    }
    if (formatting == formatting_.end()) {
      open_.erase(open_.begin() + node);
      --furthest;
      continue;
    }
    open_[node].id = formatting->id = next_id_++;
    if (!copied) bookmark = formatting - formatting_.begin() + 1;
    copied = true;
  }
  Element moved = open_[element];
  moved.id = next_id_++;
  Formatting copy = formatting_[entry];
  copy.id = moved.id;
  formatting_.insert(formatting_.begin() + bookmark, copy);
  formatting_.erase(formatting_.begin() + (bookmark <= entry ? entry + 1 : entry));
  open_.insert(open_.begin() + furthest + 1, moved);
  open_.erase(open_.begin() + element);
  renumber_modes();
  blockers_ = std::count_if(open_.begin(), open_.end(),
                            [](const Element& e) { return is_blocker(e.role); });
}

}  // namespace sulvaro
