#include "render/html_tree_model.h"

#include <algorithm>
#include <cassert>

#include "io/ascii.h"
#include "render/html_elements.h"

namespace sulvaro {
namespace {

constexpr size_t kNotFound = static_cast<size_t>(-1);

bool is_heading(std::string_view name) {
  return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

// Elements whose end tags are implied ("generate implied end tags").
bool ends_implied(std::string_view name) {
  for (std::string_view n :
       {"dd", "dt", "li", "optgroup", "option", "p", "rb", "rp", "rt", "rtc"})
    if (name == n) return true;
  return false;
}

// Table tags that end a SELECT in a table, which is read again.
bool ends_select_in_table(std::string_view name) {
  return name == "caption" || name == "table" || name == "tbody" || name == "tfoot" ||
         name == "thead" || name == "tr" || name == "td" || name == "th";
}

// Start tags that end a column group, a caption or a cell, and are read
// again by the table around it.
bool is_table_part(std::string_view name) {
  return name == "caption" || name == "col" || name == "colgroup" || name == "tbody" ||
         name == "td" || name == "tfoot" || name == "th" || name == "thead" ||
         name == "tr";
}

// Start tags after which a FRAMESET start tag is ignored (they set the
// tree builder's "frameset-ok" flag to "not ok").
bool ends_frameset_ok(std::string_view name) {
  for (std::string_view n :
       {"body",    "pre",    "listing", "li",   "dd",       "dt",    "button", "applet",
        "marquee", "object", "table",   "area", "br",       "embed", "img",    "image",
        "keygen",  "wbr",    "input",   "hr",   "textarea", "xmp",   "iframe", "select"})
    if (name == n) return true;
  return false;
}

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
bool stays_in_head_noscript(std::string_view name) {
  for (std::string_view kept : {"basefont", "bgsound", "link", "meta", "noframes",
                                "style", "head", "noscript", "html"})
    if (name == kept) return true;
  return false;
}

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
HtmlTreeModel::Mode HtmlTreeModel::role_of(std::string_view name, uint16_t flags) {
  if (flags & kTableText) return Mode::kTable;
  if (!(flags & (kCell | kFormList)) && name != "colgroup" && name != "template")
    return Mode::kBody;  // most elements: known without comparing names
  if (name == "td" || name == "th") return Mode::kCell;
  if (name == "caption") return Mode::kCaption;
  if (name == "colgroup") return Mode::kColumnGroup;
  if (name == "select") return Mode::kSelect;
  if (name == "template") return Mode::kTemplate;
  return Mode::kBody;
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

bool HtmlTreeModel::start_tag_reopens(std::string_view name, uint16_t flags) const {
  // Tags that close elements before they re-open formatting elements (an
  // A, a NOBR or a BUTTON open, an OPTION, a P) would leave what an INPUT
  // re-opened in front of them behind.
  if (place_ == Place::kNone || in_foreign_content() ||
      (flags & (kNoReopen | kClosesP)) || name == "a" || name == "nobr" ||
      name == "button" || name == "option" || name == "optgroup")
    return false;
  const Mode m = mode();
  return m == Mode::kBody || m == Mode::kCell || m == Mode::kCaption ||
         (m == Mode::kTable && !is_table_part(name) && name != "table" &&
          name != "form" && name != "input" && name != "style" && name != "script");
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
size_t HtmlTreeModel::find_in_scope(std::string_view name) const {
  const bool heading = is_heading(name);
  for (size_t i = open_.size(); i-- > 0;) {
    const Element& e = open_[i];
    const bool html = e.ns == Namespace::kHtml;
    if (html && (e.name == name || (heading && is_heading(e.name)))) return i;
    if (ends_scope(e) || (html && name == "li" && (e.name == "ul" || e.name == "ol")) ||
        (html && name == "p" && e.name == "button"))
      return kNotFound;
  }
  return kNotFound;
}

// The innermost open HTML element named `name` within the innermost table
// (or template), or kNotFound.
size_t HtmlTreeModel::find_in_table_scope(std::string_view name) const {
  for (size_t i = open_.size(); i-- > 0;) {
    const Element& e = open_[i];
    if (e.ns != Namespace::kHtml) continue;
    if (e.name == name) return i;
    if (e.name == "table" || e.name == "template") return kNotFound;
  }
  return kNotFound;
}

// ---- Changes ----

void HtmlTreeModel::push(std::string_view name, uint16_t flags, Namespace ns,
                         Integration integration) {
  if (open_.size() >= kMaxOpenElements) {
    ++lost_;
    ++next_id_;  // no later element takes the id this one would have had
    return;
  }
  const Mode role = ns == Namespace::kHtml ? role_of(name, flags) : Mode::kBody;
  if (is_blocker(role)) ++blockers_;
  const uint32_t mode_at = role != Mode::kBody ? static_cast<uint32_t>(open_.size())
                           : open_.empty()     ? kNoMode
                                               : open_.back().mode_at;
  open_.push_back({std::string(name), flags, ns, integration, role, next_id_++, mode_at});
}

// The tree builder keeps at most three entries of one name and the same
// attributes after the last marker (its "Noah's ark" clause): a fourth
// takes the place of the earliest.
void HtmlTreeModel::push_formatting(std::string_view name, uint16_t flags,
                                    uint64_t attributes) {
  push(name, flags);
  if (lost_ != 0) return;
  size_t same = 0, earliest = 0;
  for (size_t i = formatting_.size(); i-- > 0 && formatting_[i].id != 0;) {
    if (formatting_[i].name == name && formatting_[i].attributes == attributes) {
      ++same;
      earliest = i;
    }
  }
  if (same >= 3) {
    formatting_.erase(formatting_.begin() + earliest);
  } else if (formatting_.size() >= kMaxFormattingElements) {
    formatting_.erase(formatting_.begin());
  }
  formatting_.push_back({std::string(name), open_.back().id, flags, attributes});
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
    push(formatting_[i].name, formatting_[i].flags);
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

bool HtmlTreeModel::start_tag(const HtmlTag& tag, std::string_view name, uint16_t flags) {
  started_ = true;
  if (frameset_) return name == "noframes";
  // (Kept until text comes: a hidden field waits there either way.)
  if (name == "pre" || name == "listing") newline_dropped_ = true;
  // SVG and MathML may hold CDATA text, which the model does not see: a
  // FRAMESET after them is taken as ignored (which changes nothing where
  // it is not: a frameset page drops the FONT elements with the text).
  if (name == "svg" || name == "math") frameset_ok_ = false;
  // A NOSCRIPT in the head ends at the first tag that does not belong
  // there (the tree builder's "in head noscript"): not followed.  After
  // the head's end tag it is the first element of the body.
  if (name == "noscript" && !body_started_) {
    if (!head_ended_) {
      head_noscript_ = true;
      return true;
    }
    body_started_ = true;
  }
  if (head_noscript_ && !stays_in_head_noscript(name)) head_noscript_ = false;
  if (name == "body" || !(flags & (kInHead | kBeforeBody))) body_started_ = true;
  if (frameset_ok_ && ends_frameset_ok(name) &&
      !(name == "input" && is_hidden_input(tag)))
    frameset_ok_ = false;
  if (in_foreign_content() && !html_rules_for_start_tag(name)) {
    if (!((flags & kLeavesForeign) || (name == "font" && font_leaves_foreign(tag)))) {
      foreign_start_tag(tag, name);
      update_place();
      return false;
    }
    leave_foreign_content();  // the tag is read again as HTML
  }
  const bool html = html_start_tag(tag, name, flags);
  update_place();
  return html;
}

bool HtmlTreeModel::html_rules_for_start_tag(std::string_view name) const {
  switch (open_.back().integration) {
    case Integration::kHtml: return true;
    case Integration::kMathText: return name != "mglyph" && name != "malignmark";
    case Integration::kAnnotationXml: return name == "svg";
    case Integration::kNone: return false;
  }
  return false;
}

void HtmlTreeModel::foreign_start_tag(const HtmlTag& tag, std::string_view name) {
  if (tag.self_closing) return;
  const Namespace ns = open_.back().ns;
  Integration integration = Integration::kNone;
  if (ns == Namespace::kSvg) {
    if (name == "foreignobject" || name == "desc" || name == "title")
      integration = Integration::kHtml;
  } else if (name == "mi" || name == "mo" || name == "mn" || name == "ms" ||
             name == "mtext") {
    integration = Integration::kMathText;
  } else if (name == "annotation-xml") {
    const HtmlTag::Attribute* encoding = tag.attribute("encoding");
    const bool for_html =
        encoding != nullptr &&
        (ascii::equal_ignoring_case(encoding->value, "text/html") ||
         ascii::equal_ignoring_case(encoding->value, "application/xhtml+xml"));
    integration = for_html ? Integration::kHtml : Integration::kAnnotationXml;
  }
  push(name, 0, ns, integration);
}

// A start tag read by the HTML rules of the insertion mode.
bool HtmlTreeModel::html_start_tag(const HtmlTag& tag, std::string_view name,
                                   uint16_t flags) {
  size_t at;
  switch (mode(&at)) {
    case Mode::kSelect: return select_start_tag(tag, name, flags);
    case Mode::kColumnGroup:
      if (name == "col") return true;
      if (name == "html") return false;  // ignored, as everywhere in HTML content
      if (name == "template" || open_.back().name != "colgroup")
        return body_start_tag(tag, name, flags);
      open_.pop_back();  // the column group ends; the table reads the tag
      return html_start_tag(tag, name, flags);
    case Mode::kTable: return table_start_tag(tag, name, flags);
    case Mode::kCell:
    case Mode::kCaption:
      if (is_table_part(name)) {
        pop_to(at);  // the cell or caption ends; the table reads the tag
        return html_start_tag(tag, name, flags);
      }
      return body_start_tag(tag, name, flags);
    case Mode::kBody:
    case Mode::kTemplate: return body_start_tag(tag, name, flags);
  }
  return true;
}

bool HtmlTreeModel::body_start_tag(const HtmlTag& tag, std::string_view name,
                                   uint16_t flags) {
  // (Names are compared only where flags say they may match.)
  if (flags & kSpecial) {
    const Special special = special_start_tag(name);
    if (special != Special::kGoesOn) return special == Special::kElement;
  }
  if (flags & kClosesP) close_implied(name);
  if (!(flags & kNoReopen)) {
    if ((flags & kFormatting) && name == "a") close_open_a();
    if (reopen_pending()) reopen_formatting();
    if ((flags & kFormatting) && name == "nobr" && find_in_scope("nobr") != kNotFound) {
      formatting_end_tag("nobr");  // an open NOBR is closed first
      reopen_formatting();
    }
  }
  insert(tag, name, flags);
  return true;
}

// The start tags of "special" elements that the body's rules treat apart:
// FRAMESET, a FORM inside one, tags the body ignores; a BUTTON ends an
// open one and goes on.
HtmlTreeModel::Special HtmlTreeModel::special_start_tag(std::string_view name) {
  if (name == "frameset") {
    if (frameset_ok_) frameset_ = true;
    return Special::kElement;
  }
  if (name == "form" && !start_form()) return Special::kIgnored;
  if (name == "html" || name == "body" || name == "head" || name == "frame" ||
      is_table_part(name))
    return Special::kIgnored;
  if (name == "button") pop_to(find_in_scope("button"));  // an open BUTTON ends
  return Special::kGoesOn;
}

// An A still among the formatting elements is closed first, and leaves
// them and the open elements even where it was out of scope.
void HtmlTreeModel::close_open_a() {
  for (size_t i = formatting_.size(); i-- > 0 && formatting_[i].id != 0;) {
    if (formatting_[i].name != "a") continue;
    const uint32_t id = formatting_[i].id;
    formatting_end_tag("a");
    std::erase_if(formatting_, [id](const Formatting& f) { return f.id == id; });
    if (const size_t open = index_of(id); open != kNotFound) {
      open_.erase(open_.begin() + open);
      renumber_modes();
    }
    return;
  }
}

// Inserts the element of a start tag that the body's rules take.
void HtmlTreeModel::insert(const HtmlTag& tag, std::string_view name, uint16_t flags) {
  if (flags == 0 && (name == "svg" || name == "math")) {
    if (!tag.self_closing)
      push(name, 0, name == "svg" ? Namespace::kSvg : Namespace::kMathMl);
  } else if (flags & kFormatting) {
    push_formatting(name, flags, attribute_signature(tag, uint64_t{1} << 63 | next_id_));
  } else if ((flags & kFormList) && (name == "option" || name == "optgroup")) {
    if (!open_.empty() && open_.back().name == "option") open_.pop_back();
    push(name, flags);
  } else if (!(flags & kVoid)) {
    push(name, flags);
    if (flags & kMarker) formatting_.push_back({std::string(), 0, 0, 0});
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
                       (level == TableLevel::kBody ? e.name != "tr" : e.name == "table");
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
void HtmlTreeModel::close_implied(std::string_view name) {
  if (name == "li" || name == "dd" || name == "dt") close_list_item(name);
  close_p(name);
  if (is_heading(name) && !open_.empty() && open_.back().ns == Namespace::kHtml &&
      is_heading(open_.back().name))
    open_.pop_back();
}

// An LI closes the open LI, a DD or DT the open DD or DT, unless a
// "special" element other than ADDRESS, DIV and P stands in between.
void HtmlTreeModel::close_list_item(std::string_view name) {
  for (size_t i = open_.size(); i-- > 0;) {
    const Element& e = open_[i];
    const bool item = e.ns == Namespace::kHtml &&
                      (name == "li" ? e.name == "li" : e.name == "dd" || e.name == "dt");
    if (item) return pop_to(i);
    if (is_special(e) && e.name != "address" && e.name != "div" && e.name != "p") return;
  }
}

void HtmlTreeModel::close_p(std::string_view name) {
  const size_t p = find_in_scope("p");
  if (p == kNotFound) return;
  if (name == "table" && quirks_) return;  // in quirks mode a TABLE leaves it open
  pop_to(p);
}

bool HtmlTreeModel::table_start_tag(const HtmlTag& tag, std::string_view name,
                                    uint16_t flags) {
  if (name == "caption" || name == "colgroup" || name == "tbody" || name == "thead" ||
      name == "tfoot") {
    clear_back_to(TableLevel::kTable);
    push(name, flags);
    if (flags & kMarker) formatting_.push_back({std::string(), 0, 0, 0});
    return true;
  }
  if (name == "col") {
    clear_back_to(TableLevel::kTable);
    push("colgroup", element_flags("colgroup"));  // implied
    return true;
  }
  if (name == "tr" || name == "td" || name == "th") {
    const bool cell = name != "tr";
    const size_t part = clear_back_to(cell ? TableLevel::kRow : TableLevel::kBody);
    const std::string_view around =
        part == kNotFound ? std::string_view() : std::string_view(open_[part].name);
    if (around == "table") push("tbody", element_flags("tbody"));  // implied
    if (cell && around != "tr" && !around.empty()) push("tr", element_flags("tr"));
    push(name, flags);
    if (cell) formatting_.push_back({std::string(), 0, 0, 0});
    return true;
  }
  if (name == "table") {
    pop_to(find_in_table_scope("table"));  // the open table ends
    return html_start_tag(tag, name, flags);
  }
  if (name == "style" || name == "script" || name == "template") {
    push(name, flags);
    return true;
  }
  if (name == "form") return start_form(true);
  if (name == "input" && is_hidden_input(tag)) return true;
  return body_start_tag(tag, name, flags);  // moved out in front of the table
}

// Whether the SELECT open at `select` stands in a table.
bool HtmlTreeModel::select_in_table(size_t select) const {
  return std::any_of(open_.begin(), open_.begin() + select, [](const Element& e) {
    return e.ns == Namespace::kHtml && (e.flags & (kTableText | kCell));
  });
}

bool HtmlTreeModel::select_start_tag(const HtmlTag& tag, std::string_view name,
                                     uint16_t flags) {
  size_t select;
  mode(&select);
  if (name == "option" || name == "optgroup") {
    if (open_.back().name == "option") open_.pop_back();
    if (name == "optgroup" && open_.back().name == "optgroup") open_.pop_back();
    push(name, flags);
    return true;
  }
  if (name == "script" || name == "template") {
    push(name, flags);
    return true;
  }
  if (name == "select" || name == "input" || name == "keygen" || name == "textarea" ||
      (select_in_table(select) && ends_select_in_table(name))) {
    pop_to(select);  // the select ends
    return name == "select" ? true : html_start_tag(tag, name, flags);
  }
  return false;  // ignored
}

void HtmlTreeModel::end_tag(std::string_view name, uint16_t flags) {
  started_ = true;
  if (!body_started_) {
    // (In a NOSCRIPT of the head, </HEAD> is ignored.)
    if (name == "noscript" || name == "br") head_noscript_ = false;
    if (name == "head" && !head_noscript_) head_ended_ = true;
  }
  if (frameset_) return;
  if (lost_ != 0) {
    --lost_;  // a page nested too deep: its deepest element ends
    update_place();
    return;
  }
  if (in_foreign_content()) {
    foreign_end_tag(name, flags);
  } else {
    html_end_tag(name, flags);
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
void HtmlTreeModel::foreign_end_tag(std::string_view name, uint16_t flags) {
  if (name == "br" || name == "p") {
    leave_foreign_content();
    return html_end_tag(name, flags);
  }
  for (size_t i = open_.size(); i-- > 0;) {
    if (open_[i].name == name) return pop_to(i);
    if (i > 0 && open_[i - 1].ns == Namespace::kHtml) return html_end_tag(name, flags);
  }
}

void HtmlTreeModel::html_end_tag(std::string_view name, uint16_t flags) {
  size_t at;
  const Mode m = mode(&at);
  if (m == Mode::kSelect) return select_end_tag(name, flags, at);
  if (m == Mode::kColumnGroup && name != "colgroup" && name != "col" &&
      open_.back().name == "colgroup") {
    open_.pop_back();  // the column group ends; the table reads the tag
    return html_end_tag(name, flags);
  }
  if (flags & kFormatting) return formatting_end_tag(name);
  // (Names are compared only where they may match.)
  if ((flags & kSpecial) && special_end_tag(name, flags)) return;
  if (flags & kScopeEnd) return pop_to(find_in_scope(name));
  other_end_tag(name);
}

// An end tag in a SELECT, open at `select`.
void HtmlTreeModel::select_end_tag(std::string_view name, uint16_t flags, size_t select) {
  if (name == "option") {
    if (open_.back().name == "option") open_.pop_back();
  } else if (name == "optgroup") {
    if (open_.back().name == "option" && open_.size() >= 2 &&
        open_[open_.size() - 2].name == "optgroup")
      open_.pop_back();
    if (open_.back().name == "optgroup") open_.pop_back();
  } else if (name == "select") {
    pop_to(select);
  } else if (select_in_table(select) && ends_select_in_table(name) &&
             find_in_table_scope(name) != kNotFound) {
    pop_to(select);  // the table's end tag ends the SELECT, and is read again
    html_end_tag(name, flags);
  }
}

// The end tags of "special" elements that the body's rules treat apart;
// false for the others.
bool HtmlTreeModel::special_end_tag(std::string_view name, uint16_t flags) {
  if (name == "body" || name == "html") return true;  // the body goes on
  if (name == "br") {
    reopen_formatting();  // read as <BR>
    return true;
  }
  if (flags & (kTableText | kCell) || name == "colgroup") {
    pop_to(find_in_table_scope(name));
    return true;
  }
  if (name == "template") {
    for (size_t i = open_.size(); i-- > 0;) {
      if (open_[i].role == Mode::kTemplate) {
        pop_to(i);
        break;
      }
    }
    return true;
  }
  if (name != "form") return false;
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
         ends_implied(open_.back().name))
    pop_to(open_.size() - 1);
  open_.erase(open_.begin() + form);
  renumber_modes();
  return true;
}

// An end tag of another name: it closes the innermost element of its name
// unless a "special" element stands in between.
void HtmlTreeModel::other_end_tag(std::string_view name) {
  for (size_t i = open_.size(); i-- > 0;) {
    const Element& e = open_[i];
    if (e.ns == Namespace::kHtml && e.name == name) return pop_to(i);
    if (is_special(e)) return;
  }
}

// The adoption agency: the formatting element ends; where "special"
// elements were opened inside it, the innermost of them (the furthest
// block) stays open with a copy of the formatting element inside it (see
// adopt()).
void HtmlTreeModel::formatting_end_tag(std::string_view name) {
  if (!open_.empty() && open_.back().ns == Namespace::kHtml &&
      open_.back().name == name && listed(open_.back().id) == formatting_.end())
    return pop_to(open_.size() - 1);
  for (int round = 0; round < 8; ++round) {
    size_t entry = formatting_.size();
    while (entry > 0 && formatting_[entry - 1].id != 0 &&
           formatting_[entry - 1].name != name)
      --entry;
    if (entry == 0 || formatting_[entry - 1].id == 0) {
      if (round == 0) other_end_tag(name);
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
