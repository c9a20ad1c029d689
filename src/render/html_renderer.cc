#include "render/html_renderer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "io/ascii.h"
#include "io/byte_scan.h"
#include "io/html_escape.h"
#include "iscii/iscii.h"
#include "render/font_markup.h"
#include "render/html_elements.h"

namespace sulvaro {
namespace {

bool is_iscii(char c) { return iscii::is_iscii(static_cast<unsigned char>(c)); }

// The bytes that a parser takes as blanks of text straight inside a table
// (a NUL is dropped there).
bool is_table_blank(char c) { return ascii::is_html_space(c) || c == '\0'; }

// Copies the bytes of `bytes` below 0x80 to `out` and hands each ISCII run
// between them to `on_run`, with whether it reaches the end of `bytes`.
template <typename OnRun>
void copy_between_runs(std::string_view bytes, ByteBuffer& out, OnRun&& on_run) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p != end) {
    const char* ascii_end = scan::find_high(p, end);
    out.append(std::string_view(p, ascii_end - p));
    if (ascii_end == end) break;
    const FoundRun run = RunConverter::find_run(ascii_end, end);
    p = ascii_end + run.bytes.size();
    on_run(run, p == end);
  }
}

// Whether the '&' that `text` begins with may begin a character reference
// (it is followed by a letter, a digit or '#', or by what is not known yet).
bool may_begin_reference(std::string_view text) {
  return text.size() < 2 || ascii::is_letter(text[1]) || ascii::is_digit(text[1]) ||
         text[1] == '#';
}

// Where the content of an HTML element of `kind` stands, as the scanner
// reads it after its start tag.
GlyphPlace content_place(ElementKind kind) {
  if (kind.name == ElementName::kScript) return GlyphPlace::kScript;
  if (kind.name == ElementName::kTitle || kind.name == ElementName::kTextarea)
    return GlyphPlace::kText;  // (references are read there)
  if (kind.flags & kRawText) return GlyphPlace::kRawText;
  if (kind.name == ElementName::kPlaintext) return GlyphPlace::kPlainText;
  return GlyphPlace::kMarkup;
}

}  // namespace

HtmlRenderer::HtmlRenderer(const Config& config)
    : scanner_(*this),
      own_runs_(std::make_unique<RunConverter>(config.table)),
      runs_(own_runs_.get()),
      run_(*runs_),
      markup_glyphs_(runs_->table().glyphs_hold_ascii()) {
  use_page_config(config);
}

HtmlRenderer::HtmlRenderer(ScriptSwitch& scripts)
    : scripts_(&scripts),
      scanner_(*this),
      runs_(&scripts.runs()),
      run_(*runs_),
      markup_glyphs_(runs_->table().glyphs_hold_ascii()) {
  use_page_config(scripts.page_config());
}

void HtmlRenderer::use_page_config(const Config& config) {
  config_ = &config;
  font_start_ = font_start_tag(escape_html(config.indian_face));
  hidden_field_ = html_mode_hidden_field(escape_html(config.indian_face));
  hidden_textarea_ = html_mode_hidden_textarea(escape_html(config.indian_face));
}

void HtmlRenderer::begin_page() {
  kept_iscii_ = false;
  if (scripts_ == nullptr) return;
  use_page_config(scripts_->page_config());
  for (std::string& start : script_font_starts_) start.clear();
  use_current_script(*scripts_);
}

// The current script's converter, for the runs from here on (when it is
// another, no run is under way).
void HtmlRenderer::use_current_script(ScriptSwitch& scripts) {
  RunConverter& runs = scripts.runs();
  if (&runs == runs_) return;
  runs_ = &runs;
  run_.use(runs);
  markup_glyphs_ = runs.table().glyphs_hold_ascii();
}

bool HtmlRenderer::feed(std::string_view bytes, ByteBuffer& out) {
  feed_start_ = out.size();
  if (scripts_ != nullptr) {
    follow_scripts(*scripts_, bytes, out);
  } else {
    skip_codes(bytes, out);
  }
  if (markup_glyphs_) keep_tail(out);
  return true;
}

// Remembers the last bytes written, for joins_before() in the next feed
// (whose output may go to a buffer emptied since).
void HtmlRenderer::keep_tail(const ByteBuffer& out) {
  const std::string_view fed = out.view().substr(feed_start_);
  if (fed.size() >= kTailLength) {
    tail_.assign(fed.substr(fed.size() - kTailLength));
    tail_whole_ = false;
    return;
  }
  tail_.append(fed);
  if (tail_.size() > kTailLength) {
    tail_.erase(0, tail_.size() - kTailLength);
    tail_whole_ = false;
  }
}

// The first run of text while a FRAMESET start tag would still replace
// the body: a parser takes the page's ISCII bytes for text that forbids
// it, but not glyphs that are blanks or nothing.  Should such a start tag
// come, tag() writes it so that a parser ignores it as it ignores the
// page's.
void HtmlRenderer::note_blank_first_run(size_t mark, const ByteBuffer& out) {
  frameset_ok_run_ = false;
  const std::string_view glyphs = out.view().substr(mark);
  if (std::all_of(glyphs.begin(), glyphs.end(), ascii::is_html_space))
    frameset_unforbidden_ = true;
}

// A FRAMESET start tag `raw` where note_blank_first_run() saw blanks: one
// that the page's parser ignores begins as an end tag, which a parser
// ignores there too.
void HtmlRenderer::ignore_frameset(std::string_view& raw, ByteBuffer& out) {
  // (In SVG or MathML it makes an element of theirs.)
  if (model_.frameset_ok() || model_.in_foreign_content() || raw.empty()) return;
  out += "</";
  raw.remove_prefix(1);
}

void HtmlRenderer::escape_glyphs_in_text(ByteBuffer& out, size_t mark) {
  if (out.size() != mark)
    escape_glyphs(out, mark, GlyphPlace::kText, joins_before(out, mark), escape_scratch_);
}

void HtmlRenderer::escape_run_slowly(ByteBuffer& out, size_t mark) {
  if (out.size() == mark) {
    unjoin(out, mark);
  } else {
    escape_glyphs_in_text(out, mark);
  }
  if (frameset_ok_run_) note_blank_first_run(mark, out);
}

// Glyphs that came to nothing at `mark`: the bytes on either side of them
// meet, and a '<' or '&' in front that they could join is escaped.
void HtmlRenderer::unjoin(ByteBuffer& out, size_t mark) {
  if (joins_before(out, mark)) escape_joining_byte(out, mark, escape_scratch_);
}

// Whether the bytes written in front of `mark` could join a glyph code
// written there into markup (could_join()).
bool HtmlRenderer::joins_before(const ByteBuffer& out, size_t mark) {
  if (mark - feed_start_ >= kTailLength || mark < feed_start_)
    return could_join(out.view().substr(0, mark), false);
  escape_scratch_.assign(tail_);
  escape_scratch_.append(out.view().substr(feed_start_, mark - feed_start_));
  return could_join(escape_scratch_, tail_whole_);
}

// With one table: ATR and EXT take the byte after them along, and the
// rest goes to the scanner.
void HtmlRenderer::skip_codes(std::string_view bytes, ByteBuffer& out) {
  if (skip_next_byte_ && !bytes.empty()) {
    bytes.remove_prefix(1);
    skip_next_byte_ = false;
  }
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  // The next ATR, looked for again only once passed: a page of EXT codes
  // costs one search for it, not one a code.
  const char* next_atr = scan::find_byte(p, end, static_cast<char>(iscii::kAtr));
  while (p != end) {
    if (next_atr < p) next_atr = scan::find_byte(p, end, static_cast<char>(iscii::kAtr));
    const char* const special =
        scan::find_byte(p, next_atr, static_cast<char>(iscii::kExt));
    scan(std::string_view(p, special - p), out);
    if (special == end) break;
    if (special + 1 == end) {
      skip_next_byte_ = true;
      break;
    }
    p = special + 2;
  }
}

// Following the page's scripts (ScriptSwitch::split()): each stretch of
// one script goes to the scanner, its held run ended before the script
// changes.
void HtmlRenderer::follow_scripts(ScriptSwitch& scripts, std::string_view bytes,
                                  ByteBuffer& out) {
  scripts.split(
      bytes,
      [&](std::string_view stretch) {
        use_current_script(scripts);
        scan_without_stray_ext(stretch, out);
        return true;
      },
      [&] { end_run(out); });
}

// Following the page's scripts, EXT and an ISCII byte are one syllable.
// An EXT before a byte below 0x80 is stray (it makes no extended code):
// it and that byte produce nothing, as ICU reads them and as the one-table
// mode (skip_codes()) does, so that a page reads alike with one table or
// several.
void HtmlRenderer::scan_without_stray_ext(std::string_view bytes, ByteBuffer& out) {
  constexpr char kExt = static_cast<char>(iscii::kExt);
  if (ext_pending_ && !bytes.empty()) {
    ext_pending_ = false;
    if (is_iscii(bytes.front())) {
      scan(std::string_view(&kExt, 1), out);
    } else {
      bytes.remove_prefix(1);
    }
  }
  const char* start = bytes.data();
  const char* p = start;
  const char* const end = p + bytes.size();
  for (const char* ext; (ext = scan::find_byte(p, end, kExt)) != end;) {
    if (ext + 1 == end) {
      scan(std::string_view(start, ext - start), out);
      ext_pending_ = true;
      return;
    }
    p = ext + 2;
    if (is_iscii(ext[1])) continue;
    scan(std::string_view(start, ext - start), out);
    start = p;
  }
  scan(std::string_view(start, end - start), out);
}

void HtmlRenderer::scan(std::string_view bytes, ByteBuffer& out) {
  if (!bytes.empty()) scanner_.feed(bytes, out);
}

void HtmlRenderer::finish(ByteBuffer& out) {
  // A page that ends inside a comment, a tag or a script left open gets
  // no end tag there: it would be their text.  The browser closes the
  // FONT element at the end.
  const bool closable = scanner_.in_text();
  feed_start_ = out.size();
  scanner_.finish(out);
  end_run(out);
  end_text(out);
  if (closable) close_passage(out);
  // A form left open is still the form of what comes last.
  if (closable && field_pending_) out += hidden_textarea_;
  passage_open_ = false;
  skip_next_byte_ = false;
  ext_pending_ = false;
  other_place_ = GlyphPlace::kMarkup;
  tail_.clear();
  tail_whole_ = true;
  if (scripts_ != nullptr) scripts_->end_page();
  model_.reset();
  chunk_ = Chunk::kNew;
  field_pending_ = false;
  textarea_begins_ = false;
  frameset_unforbidden_ = false;
}

// Writes a tag, its ISCII runs converted.  Inlined into tag(): most tags
// hold no ISCII byte.
[[gnu::always_inline]] inline void HtmlRenderer::write_tag(std::string_view raw,
                                                           const HtmlTag& tag,
                                                           ByteBuffer& out) {
  if (scan::any_high(raw.data(), raw.size())) {
    write_tag_with_values(raw, tag, out);
  } else {
    out.append(raw);
  }
}

// A tag with ISCII bytes: values that hold them are converted (and quoted
// where their glyphs could end them), names as write_names() says.  A tag
// too long to hold went out as other bytes, and `raw` is empty.
void HtmlRenderer::write_tag_with_values(std::string_view raw, const HtmlTag& tag,
                                         ByteBuffer& out) {
  const char* p = raw.data();
  for (const HtmlTag::Attribute& attribute : tag.attributes) {
    const std::string_view value = attribute.value;
    if (value.data() == nullptr || !scan::any_high(value.data(), value.size())) continue;
    assert(value.data() > p && value.data() + value.size() <= raw.data() + raw.size());
    const char before = value.data()[-1];
    write_names(std::string_view(p, value.data() - p), out);
    write_value(value, before == '"' || before == '\'' ? before : 0, out);
    p = value.data() + value.size();
  }
  write_names(std::string_view(p, raw.data() + raw.size() - p), out);
}

// The bytes of a tag outside its values that hold ISCII: converted where
// the glyphs are letters beyond ASCII; else (a glyph could be a '>', a
// blank or '=') as they came, a name being no text to read, and so is a
// run with no glyphs (the name would lose it, or be lost).
void HtmlRenderer::write_names(std::string_view bytes, ByteBuffer& out) {
  copy_between_runs(bytes, out, [&](const FoundRun& run, bool /*at_end*/) {
    const size_t mark = out.size();
    if (!markup_glyphs_) runs_->append(run, out);
    if (out.size() == mark) {  // (no glyphs: the name would change)
      out.append(run.bytes);
      kept_iscii_ = true;
    }
  });
}

// An attribute value holding ISCII, between `quote`s (0: unquoted).  An
// unquoted value is quoted when its glyphs could end it, or when it comes
// to nothing (the next attribute would be its value).
void HtmlRenderer::write_value(std::string_view value, char quote, ByteBuffer& out) {
  ByteBuffer& converted = value_scratch_;
  converted.clear();
  const GlyphPlace place =
      quote == '\'' ? GlyphPlace::kSingleQuoted : GlyphPlace::kDoubleQuoted;
  const char* p = value.data();
  const char* const end = p + value.size();
  while (p != end) {
    const char* ascii_end = scan::find_high(p, end);
    for (; p != ascii_end; ++p) {
      if (*p == '"' && quote == 0 && markup_glyphs_) {
        converted += "&quot;";
      } else {
        converted.push_back(*p);
      }
    }
    if (p == end) break;
    const FoundRun run = RunConverter::find_run(p, end);
    p += run.bytes.size();
    const size_t mark = converted.size();
    runs_->append(run, converted);
    if (markup_glyphs_)
      escape_glyphs(converted, mark, place,
                    could_join(converted.view().substr(0, mark), true), escape_scratch_);
  }
  const bool add_quotes = quote == 0 && (markup_glyphs_ || converted.empty());
  if (add_quotes) out.push_back('"');
  out.append(converted.view());
  if (add_quotes) out.push_back('"');
}

void HtmlRenderer::end_run(ByteBuffer& out) {
  if (!markup_run_.empty()) {  // (held by write_markup())
    write_markup_run(FoundRun{markup_run_}, markup_place_, out);
    markup_run_.clear();
  } else if (run_context_ != Context::kNone) {
    const size_t mark = out.size();
    run_.end(out);
    // A run cut by the pieces that came to nothing, in text: as a whole
    // run that came to nothing (escape_run()).
    if (!run_wrote_ && out.size() == mark && run_context_ == Context::kText) {
      unjoin(out, mark);
    } else {
      escape_text(out, mark);
    }
  }
  run_context_ = Context::kNone;
}

void HtmlRenderer::close_passage(ByteBuffer& out) {
  if (passage_open_) out += kFontEndTag;
  passage_open_ = false;
}

// The FONT start tag that ISCII text of the current script wants around
// it, following the page's `scripts`: the face of its script.
const std::string* HtmlRenderer::script_passage_font(const ScriptSwitch& scripts) {
  if (!scripts.switched()) return &font_start_;
  const std::string& face = scripts.config().indian_face;
  if (face == config_->indian_face) return &font_start_;
  std::string& start = script_font_starts_[scripts.script().number];
  if (start.empty()) start = font_start_tag(escape_html(face));
  return &start;
}

// In front of an ISCII run of text: a FONT element of its script's face,
// where one may stand.
void HtmlRenderer::open_passage(ByteBuffer& out) {
  const std::string* wanted =
      scripts_ == nullptr ? &font_start_ : script_passage_font(*scripts_);
  if (passage_open_ && wanted != passage_start_ && *wanted != *passage_start_)
    close_passage(out);
  if (!passage_open_ && model_.place() != HtmlTreeModel::Place::kNone) {
    out += *wanted;
    passage_open_ = true;
    passage_start_ = wanted;
  }
}

// Goes on with the run held from the last call, or ends it.  False when
// the run takes all of [p, end) and may go on further.
bool HtmlRenderer::continue_run(const char*& p, const char* end, Context context,
                                bool run_ends, ByteBuffer& out) {
  if (run_context_ == context) {
    if (p == end) return false;
    if (is_iscii(*p)) {
      const FoundRun run = RunConverter::find_run(p, end);
      p += run.bytes.size();
      const size_t mark = out.size();
      run_.add(run.bytes, out);
      run_wrote_ |= out.size() != mark;
      escape_text(out, mark);
      if (p == end && !run_ends) return false;
    }
  }
  end_run(out);
  return true;
}

// Converts text or other bytes: ISCII runs, which may go on in the next
// call unless `run_ends`, and the bytes between them.  Returns where it
// stopped: at the end, or with `kToTag` at the first '<'.
template <bool kToTag>
const char* HtmlRenderer::convert(std::string_view bytes, Context context, bool run_ends,
                                  ByteBuffer& out) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  if (run_context_ != Context::kNone && !continue_run(p, end, context, run_ends, out))
    return end;
  // Whether FONT elements may open or close here: in text, where one may
  // stand.  Elsewhere runs and the bytes between them go straight through.
  const bool fonts =
      context == Context::kText && model_.place() != HtmlTreeModel::Place::kNone;
  // Whether a run must look for its FONT element: not while the passage
  // stays open, unless the script (and so its face) may change.  Kept in
  // a local, asked again only where the passage may have changed.
  const auto font_wanted = [&] {
    return fonts && (scripts_ != nullptr || !passage_open_);
  };
  bool find_font = font_wanted();
  RunConverter& runs = *runs_;  // (the script changes only between calls)
  while (p != end) {
    if (!is_iscii(*p)) {
      if (kToTag && *p == '<') break;
      p = write_between_runs<kToTag>(p, end, out);
      find_font = font_wanted();
      continue;
    }
    const FoundRun run = RunConverter::find_run(p, end);
    p += run.bytes.size();
    if (find_font) {
      open_passage(out);
      find_font = font_wanted();
    }
    const size_t mark = out.size();
    if (p == end && !run_ends) {
      run_.add(run.bytes, out);  // it may go on in the next call
      run_wrote_ = out.size() != mark;
      escape_text(out, mark);
      run_context_ = context;
      break;
    }
    runs.append(run, out);  // whole
    if (context == Context::kText) escape_run(out, mark);
    // Most often a blank and another word follow.
    if (end - p >= 2 && static_cast<unsigned char>(*p) <= 0x20 && is_iscii(p[1]))
      out.push_back(*p++);
  }
  return p;
}

// Writes the bytes from `p` (not ISCII) up to the next ISCII byte or
// `end`, and returns where it stopped: a blank or other byte in front of
// a word, or text, which may close the passage; with `kToTag`, also at
// the first '<'.
template <bool kToTag>
const char* HtmlRenderer::write_between_runs(const char* p, const char* end,
                                             ByteBuffer& out) {
  if (end - p >= 2 && is_iscii(p[1]) &&
      (!passage_open_ || static_cast<unsigned char>(*p) <= 0x20)) {
    out.push_back(*p);
    return p + 1;
  }
  const char* stop = kToTag ? scan::find_high_or(p, end, '<') : scan::find_high(p, end);
  const std::string_view ascii(p, stop - p);
  if (passage_open_) {
    write_text(ascii, out);
  } else {
    out.append(ascii);
  }
  return stop;
}

// Writes text between ISCII runs: blanks, line ends and listed punctuation
// keep a passage open; the first other byte closes it.  A listed '&' that
// may begin a character reference closes it too: the FONT end tag must
// not cut the reference in two.
void HtmlRenderer::write_text(std::string_view ascii, ByteBuffer& out) {
  size_t kept = 0;
  while (kept < ascii.size() &&
         (static_cast<unsigned char>(ascii[kept]) <= 0x20 ||
          (config_->punctuation.test(static_cast<unsigned char>(ascii[kept])) &&
           !(ascii[kept] == '&' && may_begin_reference(ascii.substr(kept))))))
    ++kept;
  out.append(ascii.substr(0, kept));
  if (kept == ascii.size()) return;
  close_passage(out);
  out.append(ascii.substr(kept));
}

// The start of text after a tag or other bytes: the model learns of it, a
// waiting hidden field goes in front of it, and blanks straight inside a
// table are held until the text shows whether a FONT element must begin
// before them.  Returns the rest of `bytes`; the text is filled (chunk_
// is kGoing) when a byte other than a blank begins it, and with
// `to_tag` other than '<'.
std::string_view HtmlRenderer::begin_any_text(std::string_view bytes, bool to_tag,
                                              ByteBuffer& out) {
  size_t blanks = 0;
  while (blanks < bytes.size() && is_table_blank(bytes[blanks])) ++blanks;
  const bool filled = blanks < bytes.size() && !(to_tag && bytes[blanks] == '<');
  if (chunk_ == Chunk::kNew) {
    if (field_pending_ && model_.hidden_field_fits(true)) add_hidden_field(out);
    if (!filled) model_.text(false);  // (else once, below)
    chunk_ = Chunk::kBlank;
  }
  const std::string_view lead = bytes.substr(0, blanks);
  if (model_.place() == HtmlTreeModel::Place::kTable &&
      held_blanks_.size() + blanks <= kBlankLimit) {
    held_blanks_.append(lead);
  } else {
    end_text(out);  // a page may hold more blanks than kBlankLimit: no more held
    out.append(lead);
  }
  if (!filled) return bytes.substr(blanks);
  chunk_ = Chunk::kGoing;
  if (markup_glyphs_) [[unlikely]]
    frameset_ok_run_ = is_iscii(bytes[blanks]) && model_.frameset_ok();
  model_.text(true);
  if (!held_blanks_.empty()) {
    if (is_iscii(bytes[blanks])) open_passage(out);  // the FONT element moves with them
    end_text(out);
  }
  return bytes.substr(blanks);
}

// begin_any_text(), inlined for most text: it begins with a byte that is
// not a blank, after a tag, with no hidden field waiting (and no blanks
// held: the tag wrote them).
[[gnu::always_inline]] inline std::string_view HtmlRenderer::begin_text(
    std::string_view bytes, bool to_tag, ByteBuffer& out) {
  if (chunk_ != Chunk::kNew || field_pending_ || is_table_blank(bytes.front()))
    return begin_any_text(bytes, to_tag, out);
  assert(held_blanks_.empty());
  chunk_ = Chunk::kGoing;
  if (markup_glyphs_) [[unlikely]]
    frameset_ok_run_ = is_iscii(bytes.front()) && model_.frameset_ok();
  model_.text(true);
  return bytes;
}

// Writes the blanks held, if any.
void HtmlRenderer::end_text(ByteBuffer& out) {
  if (held_blanks_.empty()) return;
  out += held_blanks_;
  held_blanks_.clear();
}

void HtmlRenderer::text(std::string_view bytes, bool lt_follows, ByteBuffer& out) {
  if (chunk_ != Chunk::kGoing) {
    bytes = begin_text(bytes, false, out);
    if (chunk_ != Chunk::kGoing) return;
  }
  if (keeps_text_runs()) return write_markup(bytes, GlyphPlace::kMarkup, out);
  convert<false>(bytes, Context::kText, lt_follows, out);
}

// keeps_text_runs(): the text up to the next '<'; returns its length.
size_t HtmlRenderer::keep_text_to_tag(std::string_view text, ByteBuffer& out) {
  const size_t length = std::min(text.find('<'), text.size());
  write_markup(text.substr(0, length), GlyphPlace::kMarkup, out);
  return length;
}

// Text up to the next '<', found while the text is converted: no search
// of its own goes over the text first.  A run that reaches the end of
// `bytes` may go on in the next call; one that stops at a '<' ends there.
size_t HtmlRenderer::text_to_tag(std::string_view bytes, ByteBuffer& out) {
  assert(!bytes.empty() && bytes.front() != '<');
  std::string_view rest = bytes;
  if (chunk_ != Chunk::kGoing) {
    rest = begin_text(bytes, true, out);
    if (chunk_ != Chunk::kGoing) return bytes.size() - rest.size();
  }
  if (keeps_text_runs()) [[unlikely]]
    return bytes.size() - rest.size() + keep_text_to_tag(rest, out);
  return convert<true>(rest, Context::kText, false, out) - bytes.data();
}

void HtmlRenderer::other(std::string_view bytes, ByteBuffer& out) {
  GlyphPlace place = other_place_;
  if (place == GlyphPlace::kMarkup) {
    switch (scanner_.other_part()) {
      case HtmlScanner::OtherPart::kComment: place = GlyphPlace::kComment; break;
      case HtmlScanner::OtherPart::kBogus: place = GlyphPlace::kBogus; break;
      case HtmlScanner::OtherPart::kElse: break;
    }
  }
  other_in(bytes, place, out);
}

void HtmlRenderer::other_in(std::string_view bytes, GlyphPlace place, ByteBuffer& out) {
  if (run_context_ == Context::kText) end_run(out);
  leave_text(out);
  if (textarea_begins_ && !bytes.empty()) {
    textarea_begins_ = false;
    if (is_iscii(bytes.front())) protect_first_line_end(bytes, out);
  }
  if (markup_glyphs_) {
    write_markup(bytes, place, out);
  } else {
    convert<false>(bytes, Context::kOther, false, out);
  }
}

// A parser drops a line end right after a TEXTAREA start tag: where the
// content begins with a run whose glyphs could begin with one or be none
// (a line end after them would be dropped), a line end goes first, to be
// dropped in its place.  With a table of letters beyond ASCII, only where
// the run converts to nothing; with others, always (whatever the run, and
// wherever the page was cut, a dropped line end changes nothing).
void HtmlRenderer::protect_first_line_end(std::string_view bytes, ByteBuffer& out) {
  if (!markup_glyphs_) {
    const FoundRun run =
        RunConverter::find_run(bytes.data(), bytes.data() + bytes.size());
    value_scratch_.clear();
    runs_->append(run, value_scratch_);
    if (!value_scratch_.empty()) return;
  }
  out.push_back('\n');
}

// Writes bytes other than text with a table whose glyphs hold bytes below
// 0x80: each run whole, and its glyphs escaped where references are read;
// elsewhere, where they would end or change what they stand in, the run's
// own bytes instead.  A run that reaches the end of the bytes is held (up
// to kMarkupRunLimit bytes) for the next ones, which may go on with it:
// the output does not depend on where the page was cut.
void HtmlRenderer::write_markup(std::string_view bytes, GlyphPlace place,
                                ByteBuffer& out) {
  if (!markup_run_.empty()) {
    const size_t more =
        scan::find_low(bytes.data(), bytes.data() + bytes.size()) - bytes.data();
    markup_run_.append(bytes.substr(0, more));
    bytes.remove_prefix(more);
    if (bytes.empty() && markup_run_.size() < kMarkupRunLimit) return;
  }
  end_run(out);
  copy_between_runs(bytes, out, [&](const FoundRun& run, bool at_end) {
    if (!at_end) return write_markup_run(run, place, out);
    markup_run_.assign(run.bytes);  // it may go on
    markup_place_ = place;
    run_context_ = Context::kOther;
  });
}

void HtmlRenderer::write_markup_run(const FoundRun& run, GlyphPlace place,
                                    ByteBuffer& out) {
  const size_t mark = out.size();
  runs_->append(run, out);
  if (place == GlyphPlace::kText) {
    escape_run(out, mark);
  } else if (glyphs_change(out.view().substr(mark), place, joins_before(out, mark))) {
    out.truncate(mark);
    out.append(run.bytes);
    kept_iscii_ = true;
  }
}

// Before a tag or other bytes: the passage closes, held blanks go out, and
// text after them begins anew.
void HtmlRenderer::leave_text(ByteBuffer& out) {
  close_passage(out);
  end_text(out);
  chunk_ = Chunk::kNew;
}

// "</>" leaves the text and any passage as they are: held blanks hold it
// too (up to their limit).
void HtmlRenderer::dropped(std::string_view bytes, ByteBuffer& out) {
  end_run(out);  // (a '<' ended it)
  if (!held_blanks_.empty() && held_blanks_.size() + bytes.size() <= kBlankLimit) {
    held_blanks_.append(bytes);
    return;
  }
  end_text(out);
  out.append(bytes);
}

// CDATA text gets no FONT element, but is text to the model: in an
// integration point it re-opens formatting elements.
void HtmlRenderer::cdata(std::string_view bytes, ByteBuffer& out) {
  other_in(bytes, GlyphPlace::kCData, out);
  const bool filled =
      std::any_of(bytes.begin(), bytes.end(), [](char c) { return !is_table_blank(c); });
  if (!bytes.empty()) model_.text(filled);
}

void HtmlRenderer::add_hidden_field(ByteBuffer& out) {
  out += hidden_field_;
  field_pending_ = false;
}

// An end tag; `name` and `kind` are those of its element.
void HtmlRenderer::end_tag(std::string_view raw, const HtmlTag& tag,
                           std::string_view name, ElementKind kind, ByteBuffer& out) {
  if (kind.name == ElementName::kForm &&
      field_pending_) {  // the last place the form offers
    out += hidden_textarea_;
    field_pending_ = false;
  }
  write_tag(raw, tag, out);
  model_.end_tag(name, kind);
}

bool HtmlRenderer::tag(const HtmlTag& tag, ByteBuffer& out) {
  end_run(out);
  leave_text(out);
  other_place_ = GlyphPlace::kMarkup;
  std::string_view raw = tag.raw;
  std::string_view name = tag.name;
  ElementKind kind = tag.kind;
  // i-prefixed tags: the bytes before the i move over it, a blank takes
  // their place.
  const bool rewrite = kind.name == ElementName::kUnknown &&
                       (tag.end ? name == "ihtml" : (name == "ihtml" || name == "ibase"));
  if (rewrite) {
    name.remove_prefix(1);
    kind = element_kind(name);
    if (!raw.empty()) {  // a tag too long to hold went out as it came
      out += tag.end ? " </" : " <";
      raw.remove_prefix(tag.end ? 3 : 2);
    }
  }
  if (tag.end) {
    end_tag(raw, tag, name, kind, out);
    return false;
  }
  const bool form = kind.name == ElementName::kForm;
  if (field_pending_ && model_.start_tag_reopens(kind)) add_hidden_field(out);
  if (kind.name == ElementName::kFrameset && frameset_unforbidden_)
    ignore_frameset(raw, out);
  write_tag(raw, tag, out);
  const bool html_element = model_.start_tag(tag, name, kind);
  if (html_element) other_place_ = content_place(kind);
  textarea_begins_ = html_element && kind.name == ElementName::kTextarea;
  if (form && html_element && model_.place() != HtmlTreeModel::Place::kNone) {
    if (model_.hidden_field_fits()) {
      add_hidden_field(out);
    } else {
      field_pending_ = true;
    }
  }
  return html_element;
}

}  // namespace sulvaro
