#include "render/html_tree_model.h"

#include <string>

#include "gtest/gtest.h"
#include "render/html_scanner.h"

namespace sulvaro {
namespace {

using Place = HtmlTreeModel::Place;

// Feeds a page's tags and text to a model, as the HTML-aware mode does.
class Feeder : public HtmlReceiver {
 public:
  void text(std::string_view bytes, bool, ByteBuffer&) override {
    const bool filled = bytes.find_first_not_of(" \t\n\r\f") != std::string_view::npos;
    model.text(filled);
  }
  bool tag(const HtmlTag& tag, ByteBuffer&) override {
    if (tag.end) {
      model.end_tag(tag.name, tag.kind);
      return false;
    }
    return model.start_tag(tag, tag.name, tag.kind);
  }
  void other(std::string_view, ByteBuffer&) override {}
  bool cdata_allowed() const override { return model.in_foreign_content(); }
  void doctype(std::string_view text) override { model.doctype(text); }

  HtmlTreeModel model;
};

// The page scanned into `receiver`.
void scan(HtmlReceiver& receiver, std::string_view page) {
  HtmlScanner scanner(receiver);
  ByteBuffer out;
  scanner.feed(page, out);
}

struct Case {
  const char* page;
  Place place;
};

TEST(HtmlTreeModelTest, KnowsWhereTextGoes) {
  const Case cases[] = {
      {"", Place::kBody},
      {"<p><b>x", Place::kBody},
      {"<table>", Place::kTable},
      {"<table><tr>", Place::kTable},
      {"<table><td>", Place::kBody},                 // tbody and tr implied
      {"<table><td></td>", Place::kTable},           // back in the row
      {"<table><td><table></table>", Place::kBody},  // the inner table ended
      {"<table><td><tr>", Place::kTable},            // the cell ended
      {"<table><caption>", Place::kBody},
      {"<table><div>", Place::kBody},       // moved out, text goes in
      {"<table><div><tr>", Place::kTable},  // the DIV is left behind
      {"<table><col>", Place::kBody},       // column group implied
      {"<table><col>x", Place::kTable},     // text ends it
      {"<table></table>", Place::kBody},
      {"<table><td></div>", Place::kBody},  // a DIV outside is out of scope
      {"<select>", Place::kNone},
      {"<select><option>", Place::kNone},
      {"<select><b><style>", Place::kNone},  // ignored there
      {"<select></select>", Place::kBody},
      {"<table><td><select><td>", Place::kBody},  // a cell ends the SELECT
      {"<p><select></p>", Place::kNone},          // the SELECT's rules take it
      {"<table><colgroup></p>", Place::kTable},   // the column group ends first
      {"<option>", Place::kBody},                 // outside a SELECT: as any
      {"<svg>", Place::kNone},
      {"<svg/>", Place::kBody},  // closed at once
      {"<svg><foreignObject>", Place::kBody},
      {"<svg><desc><circle>", Place::kBody},  // an HTML element there
      {"<svg><desc><svg>", Place::kNone},     // SVG again
      {"<svg><title><p>", Place::kBody},
      {"<svg><p>", Place::kBody},               // P leaves SVG
      {"<svg><font color=red>", Place::kBody},  // FONT with COLOR too
      {"<svg><font>", Place::kNone},            // a FONT without
      {"<svg></svg>", Place::kBody},
      {"<svg><g></span>", Place::kNone},                      // ignored
      {"<svg><title><foreignObject></title>", Place::kBody},  // SVG title is special
      {"<math><mi>", Place::kBody},
      {"<math><mi><mglyph>", Place::kNone},
      {"<math><annotation-xml>", Place::kNone},
      {"<math><annotation-xml encoding=Text/HTML>", Place::kBody},
      {"<math><annotation-xml><svg>", Place::kNone},  // SVG in MathML
      {"<math><mi><span></math>", Place::kBody},      // MI is special: ignored
      {"<svg></p>", Place::kBody},                    // read as HTML, after the SVG
      {"<math><mi><mglyph></br>", Place::kBody},      // up to the integration point
      {"<b><svg><g></b>", Place::kBody},              // the adoption agency
      {"<template>", Place::kNone},
      {"<template></template>", Place::kBody},
      {"<frameset>", Place::kNone},
      {"x<frameset>", Place::kBody},          // ignored after text
      {"<body><frameset>", Place::kBody},     // and after a BODY tag
      {"<form><math></form>", Place::kNone},  // the form alone ends
      // The adoption agency runs eight rounds, one for each "special"
      // element inside the formatting element: the first FORM stays open
      // (the end tag names the inner form, which the table's end closed),
      // and with it eight of them stand between the EM and the MATH.
      {"<em><form><table><td></form><form></table></form>"
       "<div><div><div><div><div><div><div><math></em>",
       Place::kNone},
      {"<em><form><table><td></form><form></table></form>"
       "<div><div><div><div><div><div><math></em>",
       Place::kBody},
  };
  for (const Case& c : cases) {
    Feeder feeder;
    scan(feeder, c.page);
    EXPECT_EQ(feeder.model.place(), c.place) << c.page;
  }
}

TEST(HtmlTreeModelTest, KnowsWhereAnInputWouldReopenFormatting) {
  struct FieldCase {
    const char* page;
    bool fits;
  } cases[] = {
      {"<b><form>", true},
      {"<p><b>x</p><form>", false},        // B waits to be re-opened
      {"<p><b>x</p>y<form>", true},        // the text re-opened it
      {"<p><b>x</p><table><form>", true},  // in a table it goes in as it is
      {"<p><b>x</p><table><td>", true},    // a cell is a new level
      {"<center><i>x</center><div>", false},
      {"<p><b>x<table></table><form>", false},  // a P closed or not: unsure
      {"<select>", false},
      // A NOSCRIPT after the head's end tag is the body's first element;
      // in the head it ends at <B>, and there </HEAD> is ignored.
      {"</head><noscript><b>x</noscript><form>", false},
      {"<noscript><b>x</noscript><form>", true},
      {"<noscript></head><noscript><b>x</noscript><form>", true},
  };
  for (const FieldCase& c : cases) {
    Feeder feeder;
    scan(feeder, c.page);
    EXPECT_EQ(feeder.model.hidden_field_fits(), c.fits) << c.page;
  }
}

TEST(HtmlTreeModelTest, RawTextOnlyForHtmlElements) {
  struct RawCase {
    const char* page;
    bool html;  // what the last start tag returned
  } cases[] = {
      {"<style>", true},
      {"<svg><style>", false},
      {"<select><title>", false},
      {"<select><script>", true},
      {"<frameset><noframes>", true},
      {"<frameset><style>", false},
  };
  for (const RawCase& c : cases) {
    struct Last : Feeder {
      bool tag(const HtmlTag& tag, ByteBuffer& out) override {
        last = Feeder::tag(tag, out);
        return last;
      }
      bool last = false;
    } feeder;
    scan(feeder, c.page);
    EXPECT_EQ(feeder.last, c.html) << c.page;
  }
}

TEST(HtmlTreeModelTest, KnowsQuirksModeByTheDoctype) {
  struct DoctypeCase {
    const char* doctype;
    bool quirks;
  } cases[] = {
      {"<!DOCTYPE html>", false},
      {"<!doctype HTML>", false},
      {"<!DOCTYPE html SYSTEM \"about:legacy-compat\">", false},
      {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://x\">", false},
      {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://x\">",
       false},  // limited quirks: as standards here
      {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">", true},
      {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">", true},
      {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">", true},
      {"<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Strict//EN' 'http://x'>", false},
      {"<!DOCTYPE>", true},
      {"<!DOCTYPE svg>", true},
  };
  for (const DoctypeCase& c : cases)
    EXPECT_EQ(is_quirks_doctype(c.doctype), c.quirks) << c.doctype;
  // Only a doctype before the page's first tag or text counts.
  Feeder late;
  scan(late, "<p><!DOCTYPE html><b>x<table></table>");
  EXPECT_TRUE(late.model.hidden_field_fits());  // B is open: P and TABLE as quirks
  // A doctype longer than the scanner holds is read as one without a
  // name: quirks mode.
  Feeder long_doctype;
  scan(long_doctype, "<!DOCTYPE html" + std::string(HtmlScanner::kDoctypeLimit, ' ') +
                         "><p><b>x<table></table>");
  EXPECT_TRUE(long_doctype.model.hidden_field_fits());
  Feeder short_doctype;
  scan(short_doctype, "<!DOCTYPE html><p><b>x<table></table>");
  EXPECT_FALSE(short_doctype.model.hidden_field_fits());  // standards: TABLE closed P, B
}

// At most three formatting elements of one name and the same attributes
// are kept for re-opening after the last marker; attributes are the same
// in any order and letter case of their names.
TEST(HtmlTreeModelTest, KeepsThreeFormattingElementsAlike) {
  const struct {
    const char* page;
    size_t entries;
  } cases[] = {
      {"<b><b><b>", 3},
      {"<b><b><b><b><b>", 3},
      {"<b><b><b><i><b>", 4},
      {"<b class=x><b><b><b>", 4},
      {"<b class=x id=y><b ID=y class=x><b id=y class=x><b class=x id=y>", 3},
      {"<b class=x><b class=X><b class=x><b class=x>", 4},  // values as written
      {"<b a=1 a=2><b a=1><b a=1><b a=1>", 3},              // the first of a name
      {"<b><b><b><table><td><b><b><b><b>", 7},              // 3, a marker, 3
      {"<b><p><b></p><b></p><b>", 3},  // closed ones are kept until re-opened
  };
  for (const auto& c : cases) {
    Feeder feeder;
    scan(feeder, c.page);
    EXPECT_EQ(feeder.model.formatting_entries(), c.entries) << c.page;
  }
}

// The adoption agency keeps in the list the formatting elements between
// the one that ends and the furthest block, as copies, but from the fourth
// above the block on it drops them: they are not re-opened.
TEST(HtmlTreeModelTest, FollowsTheAdoptionAgency) {
  const struct {
    const char* page;
    size_t entries;
    bool fits;  // a hidden field at the end goes in without re-opening
  } cases[] = {
      {"<b><i><u><s><div></b>", 3, true},            // I, U, S copied, B ended
      {"<b><i><u><s><em><div></b>", 3, true},        // I, the fourth, dropped
      {"<b><i><u><s><em><div></b></div>", 3, true},  // the copies stay open
      {"<b><i><u><s><em><div></b></div></em></s></u><form>", 0, true},
      {"<div><b><i><u><s><em><p></b></div><form>", 3, false},  // U, S, EM wait
      {"<a><dl></a></dl><form>", 0, true},                     // the copy in DL ended too
      {"<a><span><label><foo><span><dl></a><code></dl><label>", 1, true},
  };
  for (const auto& c : cases) {
    Feeder feeder;
    scan(feeder, c.page);
    EXPECT_EQ(feeder.model.formatting_entries(), c.entries) << c.page;
    EXPECT_EQ(feeder.model.hidden_field_fits(), c.fits) << c.page;
  }
}

TEST(HtmlTreeModelTest, MemoryIsBoundedAndResetStartsAfresh) {
  Feeder feeder;
  HtmlScanner scanner(feeder);
  ByteBuffer out;
  std::string deep;
  for (size_t i = 0; i <= HtmlTreeModel::kMaxOpenElements; ++i) deep += "<div>";
  scanner.feed(deep, out);
  EXPECT_EQ(feeder.model.place(), Place::kNone);  // too deep to follow
  scanner.feed("</div>", out);
  EXPECT_EQ(feeder.model.place(), Place::kBody);
  feeder.model.reset();
  scanner.feed("<table>", out);
  EXPECT_EQ(feeder.model.place(), Place::kTable);
}

}  // namespace
}  // namespace sulvaro
