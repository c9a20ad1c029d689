// Glyph codes written into HTML so that a browser's tokenizer reads them
// back as the same characters in the same state.  An 8-bit font puts
// glyphs on '<', '&', quotes and letters; written as they are, they could
// begin a tag or a character reference, end an attribute value, a comment
// or a script, or finish an end tag begun by the bytes before them.
//
// Where character references are read (text, the content of TITLE and
// TEXTAREA, attribute values), glyphs are escaped:
//
//   "<b"  in text                  ->  "&lt;b"
//   "a&b" in a value quoted by '"' ->  "a&amp;b", and '"' -> "&quot;"
//   "p"   after a '<' or "&am"     ->  "&#112;"  (no tag, no "&amp;")
//
// Where they are not (raw text, scripts, comments, CDATA sections and
// other markup), no escape exists: glyphs_change() says whether glyphs
// would end or change what they stand in, and the caller then writes
// other bytes instead.
#ifndef SULVARO_RENDER_GLYPH_ESCAPE_H_
#define SULVARO_RENDER_GLYPH_ESCAPE_H_

#include <string>
#include <string_view>

#include "io/byte_buffer.h"

namespace sulvaro {

// Where glyphs are written.
enum class GlyphPlace {
  kText,          // text, and the content of TITLE and TEXTAREA (RCDATA)
  kDoubleQuoted,  // an attribute value between '"'
  kSingleQuoted,  // an attribute value between '\''
  kRawText,       // STYLE, XMP, IFRAME, NOEMBED, NOFRAMES: up to their end tag
  kScript,        // SCRIPT, whose "<!--" and "-->" change how it ends too
  kCData,         // a CDATA section, up to "]]>"
  kComment,       // a comment, up to "-->" or "--!>"
  kBogus,         // bogus markup ("<?x>", "</3>", "<!x>"), up to '>'
  kMarkup,        // doctypes, tags too long to hold: any glyph below 0x80
  kPlainText,     // after PLAINTEXT, which nothing ends
};

// Whether a glyph byte at the start of glyphs written after `before` (the
// bytes written in front of them) could join those bytes into markup: a
// '<', "<!" or "</" and letters in front (markup), or '&' and letters,
// digits or '#' (a character reference).  `before_is_all` says that nothing came in
// front of `before`; else bytes that are not in it are taken as unknown,
// and could.
bool could_join(std::string_view before, bool before_is_all);

// Escapes the glyph bytes written to `out` from `mark` on, in a place
// where references are read (kText, kDoubleQuoted, kSingleQuoted): '&',
// '<' in text, the value's quote, and CR (which the tokenizer would read
// as LF) as references, and with `first_joins` (could_join() of the bytes
// before them) a first byte below 0x80 too.  `scratch` is working space.
void escape_glyphs(ByteBuffer& out, size_t mark, GlyphPlace place, bool first_joins,
                   std::string& scratch);

// After glyphs that came to nothing at `mark` of `out`, where could_join()
// said the bytes before might join the bytes after: rewrites the '<' or
// '&' that begins those bytes as a reference ("&lt;", "&amp;").  False
// when it is not in `out` (written out already).
bool escape_joining_byte(ByteBuffer& out, size_t mark, std::string& scratch);

// Whether `glyphs`, written in `place` (one where references are not
// read) after bytes that could_join() says of with `first_joins`, could
// end or change what they stand in.  Glyphs that come to nothing could:
// the bytes on either side of them would meet ("-" and "->").
bool glyphs_change(std::string_view glyphs, GlyphPlace place, bool first_joins);

}  // namespace sulvaro

#endif  // SULVARO_RENDER_GLYPH_ESCAPE_H_
