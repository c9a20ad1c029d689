#include "render/html_scanner.h"

#include <string>

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

// Writes the pieces as "T[text]", "G[tag name|attr=value...]" and
// "O[other]", joining pieces of one kind that come one after another.
class Recorder : public HtmlReceiver {
 public:
  void text(std::string_view bytes, bool lt_follows, ByteBuffer&) override {
    add('T', bytes);
    lt_promised = lt_follows;
  }
  void other(std::string_view bytes, ByteBuffer&) override { add('O', bytes); }
  bool tag(const HtmlTag& tag, ByteBuffer&) override {
    EXPECT_TRUE(tag.raw.empty() || tag.raw[0] == '<');
    lt_promised = false;
    std::string shown =
        (tag.end ? "/" : "") + std::string(tag.name) + (tag.self_closing ? "/" : "");
    for (const HtmlTag::Attribute& a : tag.attributes)
      shown += "|" + std::string(a.name) + "=" + std::string(a.value);
    log += "G[" + shown + "]";
    raw += tag.raw;
    last = 'G';
    return html_elements;
  }
  bool cdata_allowed() const override { return foreign; }
  bool html_elements = true;  // what tag() says of start tags
  bool foreign = false;       // what cdata_allowed() says
  std::string log, raw;

 private:
  void add(char kind, std::string_view bytes) {
    // Text said to end before a '<' is followed by one.
    EXPECT_TRUE(!lt_promised || bytes[0] == '<') << log;
    lt_promised = false;
    if (last == kind) {
      log.insert(log.size() - 1, bytes);
    } else {
      log += std::string(1, kind) + "[" + std::string(bytes) + "]";
    }
    raw += bytes;
    last = kind;
  }
  char last = 0;
  bool lt_promised = false;
};

TEST(HtmlScannerTest, SplitsAsABrowserDoes) {
  struct Case {
    std::string html, pieces;
  } cases[] = {
      {"<P CLASS=\"x\">Hello</P>", "G[p|CLASS=x]T[Hello]G[/p]"},
      {"<a title='1 > 2' b=c d>x", "G[a|title=1 > 2|b=c|d=]T[x]"},
      {"a < b <3 </>", "T[a < b <3 ]O[</>]"},
      {"<!-- <p> -->x<!---->y<!-->z", "O[<!-- <p> -->]T[x]O[<!---->]T[y]O[<!-->]T[z]"},
      {"<!DOCTYPE html><?xml v?>", "O[<!DOCTYPE html><?xml v?>]"},
      {"<SCRIPT>if (a<b) x='</p>'</Script >", "G[script]O[if (a<b) x='</p>']G[/script]"},
      {"<title>a <b> \xb3</titlex></title>", "G[title]O[a <b> \xb3</titlex>]G[/title]"},
      {"<textarea>\xb3</textarea>\xb3", "G[textarea]O[\xb3]G[/textarea]T[\xb3]"},
      {"<img alt=\"\xb3\xda\">", "G[img|alt=\xb3\xda]"},
      {"</p foo>", "G[/p|foo=]"},
      {"<p\nid=1\n>", "G[p|id=1]"},
      {"<plaintext><p>x", "G[plaintext]O[<p>x]"},
      {"x<", "T[x<]"},
      // Scripts that write scripts: inside "<!--", a "<script" escapes
      // the text twice, and its "</script>" ends nothing.
      {"<script><!--\ndocument.write(\"<script src=x></script>\");\nvar m=\"<b>\";\n"
       "//--></script>x",
       "G[script]O[<!--\ndocument.write(\"<script src=x></script>\");\nvar m=\"<b>\";\n"
       "//-->]G[/script]T[x]"},
      {"<script><!--<script></script></script>-->x",
       "G[script]O[<!--<script></script>]G[/script]T[-->x]"},
      {"<script><!--<script>a</script>--></script>z",
       "G[script]O[<!--<script>a</script>-->]G[/script]T[z]"},
      {"<script><!-->a</script>b", "G[script]O[<!-->a]G[/script]T[b]"},
      {"<SCRIPT>a</scripts></Script/>b", "G[script]O[a</scripts>]G[/script]T[b]"},
      {"<p id=\"unended", "O[<p id=\"unended]"},
      // Plain tags that come again are found by their bytes: the same
      // pieces, their content read as the first time.
      {"<TD>a<TD>b<td>c</TD><TD >d<TBODY>e<TBODY>f<tbody>g</TBODY></TBODY>h",
       "G[td]T[a]G[td]T[b]G[td]T[c]G[/td]G[td]T[d]G[tbody]T[e]G[tbody]T[f]G[tbody]T[g]"
       "G[/tbody]G[/tbody]T[h]"},
      {"<TITLE>a</TITLE>x<TITLE><p></TITLE>x<TITLE><b>",
       "G[title]O[a]G[/title]T[x]G[title]O[<p>]G[/title]T[x]G[title]O[<b>]"},
  };
  for (const Case& c : cases) {
    for (size_t piece : {1u, 2u, 3u, 1000u}) {
      Recorder recorder;
      HtmlScanner scanner(recorder);
      ByteBuffer out;
      for (size_t pos = 0; pos < c.html.size(); pos += piece)
        scanner.feed(std::string_view(c.html).substr(pos, piece), out);
      scanner.finish(out);
      EXPECT_EQ(recorder.log, c.pieces) << c.html << ", pieces of " << piece;
      EXPECT_EQ(recorder.raw, c.html) << "every byte goes out once";
    }
  }
}

// Whether a '<' follows text is said when the scanner knows it.
TEST(HtmlScannerTest, SaysWhenALessThanSignFollowsText) {
  struct Texts : HtmlReceiver {
    void text(std::string_view bytes, bool lt_follows, ByteBuffer&) override {
      log += std::string(bytes) + (lt_follows ? "<|" : "|");
    }
    void other(std::string_view, ByteBuffer&) override {}
    bool tag(const HtmlTag&, ByteBuffer&) override { return true; }
    std::string log;
  } texts;
  HtmlScanner scanner(texts);
  ByteBuffer out;
  scanner.feed("ab<p>cd", out);
  scanner.feed("ef< x", out);
  scanner.finish(out);
  EXPECT_EQ(texts.log, "ab<|cd|ef<|<| x|");
}

// Passing all but META: the other tags and the text go out as other
// bytes, once the scanner knows the tags; META tags, and the tags whose
// content is read otherwise, are still handed on, and markup is still
// found (no META inside a comment or a script is a tag).
TEST(HtmlScannerTest, PassesAllButTheTagsWanted) {
  struct Case {
    std::string html, pieces;
  } cases[] = {
      {"<P>a</P><P>b</P><META>c", "G[p]T[a]G[/p]O[<P>b</P>]G[meta]O[c]"},
      {"<P>a</P><META CHARSET=x><P>b, and more",
       "G[p]T[a]G[/p]G[meta|CHARSET=x]O[<P>b, and more]"},
      {"<B>x</B><B><!-- <META> --><SCRIPT><META></SCRIPT><META>",
       "G[b]T[x]G[/b]O[<B><!-- <META> -->]G[script]O[<META>]G[/script]G[meta]"},
      {"<TITLE>a</TITLE><TITLE><META></TITLE><PLAINTEXT><META>",
       "G[title]O[a]G[/title]G[title]O[<META>]G[/title]G[plaintext]O[<META>]"},
      {"<A HREF=x>a</A><A HREF=x>b<META>", "G[a|HREF=x]T[a]G[/a]O[<A HREF=x>b]G[meta]"},
  };
  for (const Case& c : cases) {
    for (size_t piece : {1u, 3u, 1000u}) {
      Recorder recorder;
      HtmlScanner scanner(recorder);
      ByteBuffer out;
      // Passing begins after the first end tag (most often where a page
      // declared its charset).
      const size_t from = c.html.find('>', c.html.find("</")) + 1;
      scanner.feed(std::string_view(c.html).substr(0, from), out);
      scanner.pass_all_but(ElementName::kMeta);
      for (size_t pos = from; pos < c.html.size(); pos += piece)
        scanner.feed(std::string_view(c.html).substr(pos, piece), out);
      scanner.finish(out);
      EXPECT_EQ(recorder.raw, c.html) << "every byte goes out once";
      // (Fed a byte at a time, no tag is whole in one piece, and none is
      // passed.)
      if (piece == 1000) { EXPECT_EQ(recorder.log, c.pieces) << c.html; }
    }
  }
}

TEST(HtmlScannerTest, TagsTooLongToHoldAreStreamed) {
  // A long value, and many attributes; the tags after them are whole and
  // their parts right (a long tag once left its parts behind for them).
  for (const std::string& long_part :
       {"title=\"" + std::string(HtmlScanner::kTagLimit, 'x') + "\"", [] {
          std::string many;
          for (int i = 0; i < 30000; ++i) many += "a=1 ";
          return many;
        }()}) {
    const std::string html = "<p " + long_part + ">text</p><a href=x>";
    for (size_t piece : {7u, 100000u}) {
      Recorder recorder;
      HtmlScanner scanner(recorder);
      ByteBuffer out;
      for (size_t pos = 0; pos < html.size(); pos += piece)
        scanner.feed(std::string_view(html).substr(pos, piece), out);
      scanner.finish(out);
      EXPECT_EQ(recorder.raw, html);
      EXPECT_EQ(recorder.log.substr(0, 2), "O[");  // no tag event for the long one
      EXPECT_TRUE(recorder.log.ends_with("]T[text]G[/p]G[a|href=x]"))
          << recorder.log.substr(recorder.log.size() - 60);
    }
  }
}

}  // namespace
}  // namespace sulvaro
