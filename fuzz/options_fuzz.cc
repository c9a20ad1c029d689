// libFuzzer target: the option surface of the library and of the Python
// module (which passes its arguments to the library as they come): any
// charset name, any script name, every mode, with the built-in tables and
// with a font specification file, fed whole and in pieces.
//
// Input: a byte for the modes and the tables, the charset name up to a
// 0x00 byte, the script name up to a 0x00 byte, a byte for the size of the
// pieces, then the page; a page beginning with 0xFF is repeated to 256 KB.
//
// Properties, besides finishing without a sanitizer report (and within
// libFuzzer's memory limit):
//   - options that cannot go together, and names that are no names, are
//     refused with a message, and a refused converter converts nothing;
//   - a charset that is taken can end no attribute and open no tag, and
//     the output with it is the output with any other name, that name
//     replaced (no injection through the charset);
//   - the conversion adds no markup but its own: in the HTML-aware mode
//     and plain text without a charset, the output has no more '<', '>'
//     and '"' bytes than the page, but for the FONT elements and hidden
//     fields added (fewer may be: the byte after an ATR or EXT code goes
//     with it);
//   - a page fed in pieces converts as the whole page.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "sulvaro/sulvaro.h"

namespace sulvaro::fuzz {
namespace {

size_t count(std::string_view text, std::string_view part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + 1))
    ++n;
  return n;
}

// The markup a conversion adds, each with the '<', '>' and '"' bytes it
// brings: "<FONT FACE=\"F\">", "</FONT>", the hidden field.
struct Added {
  std::string_view start;
  size_t lt, gt, quotes;
};
constexpr Added kAdded[] = {
    {"<FONT FACE=\"", 1, 1, 2},
    {"</FONT>", 1, 1, 0},
    {"<INPUT TYPE=\"HIDDEN\" NAME=\"font\" VALUE=\"", 1, 1, 6},
};

void check_no_injection(std::string_view page, std::string_view out) {
  for (const char c : {'<', '>', '"'}) {
    long expected = static_cast<long>(std::count(page.begin(), page.end(), c));
    for (const Added& added : kAdded) {
      // (Fewer than the page had cannot be, but count none then.)
      const long more = std::max(0L, static_cast<long>(count(out, added.start)) -
                                         static_cast<long>(count(page, added.start)));
      expected += more * static_cast<long>(c == '<'   ? added.lt
                                           : c == '>' ? added.gt
                                                      : added.quotes);
    }
    require(static_cast<long>(std::count(out.begin(), out.end(), c)) <= expected,
            "the output has the page's markup and what the conversion adds, no more");
  }
}

// The bytes of `page` that are read: a 0x1A byte ends a page (not plain
// text), but for one right after a CR in the line mode, where the CR
// takes it as the byte after it.
std::string_view read_part(std::string_view page, const Options& options) {
  if (options.text) return page;
  for (size_t i = 0; i < page.size(); ++i) {
    if (page[i] == '\x1a') return page.substr(0, i);
    if (page[i] == '\r' && !options.html) ++i;
  }
  return page;
}

bool is_charset_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_' || c == '.' || c == ':';
  });
}

Converter make_converter(uint8_t choice, const Options& options) {
  return (choice & 4) != 0
             ? Converter(SULVARO_SOURCE_DIR "/tables/devanagari.fontspec", options)
             : Converter::unicode(options);
}

// Whether `part` could stand in a conversion of `page` anywhere but where
// the conversion writes it: whether its bytes are in `page` in order (a
// conversion drops bytes, those of a syllable a table lacks and the byte
// after an EXT code, and the rest keep their order).
bool could_stand_in(std::string_view page, std::string_view part) {
  size_t matched = 0;
  for (size_t i = 0; i < page.size() && matched < part.size(); ++i)
    if (page[i] == part[matched]) ++matched;
  return matched == part.size();
}

// `text` with each `from` replaced by `to`.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

void check(uint8_t choice, std::string_view charset, std::string_view script,
           std::string_view page, size_t piece) {
  Options options;
  options.html = (choice & 1) != 0;
  options.text = (choice & 2) != 0;
  options.charset = charset;
  options.script = script;
  Converter converter = make_converter(choice, options);
  if (!converter.ok()) {
    require(converter.error().starts_with("sulvaro: "), "a refusal says why");
    require(converter.convert(page).empty(), "a refused converter converts nothing");
    return;
  }
  require(!(options.html && options.text), "--html and --text are refused together");
  require(charset.empty() || (is_charset_name(charset) && !options.text),
          "a charset taken is a name, and not with plain text");
  const std::string whole = converter.convert(page);

  // A charset taken stands where any other name would, and changes
  // nothing else of the page.
  constexpr std::string_view kPlaceholder = "placeholder-charset-0";
  if (!charset.empty() && !could_stand_in(page, kPlaceholder) &&
      !could_stand_in(charset, kPlaceholder)) {
    Options placeholder = options;
    placeholder.charset = kPlaceholder;
    require(replaced(make_converter(choice, placeholder).convert(page), kPlaceholder,
                     charset) == whole,
            "the charset changes nothing but the declared name");
  }
  // The conversion adds its own markup alone (where no charset filter
  // rewrites declarations, which may take part of a value; the line mode
  // writes FONT elements into tags that hold ISCII bytes, as it is made
  // to).
  const bool filtered = !charset.empty() || ((choice & 4) == 0 && options.html);
  if ((options.html || options.text) && !filtered)
    check_no_injection(read_part(page, options), whole);

  require(fed_in_pieces(converter, page, piece) == whole,
          "a page fed in pieces converts as the whole page");
}

}  // namespace
}  // namespace sulvaro::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sulvaro::fuzz;
  FuzzInput input(data, size);
  const uint8_t choice = input.byte();
  const std::string_view charset = input.part();
  const std::string_view script = input.part();
  const size_t piece = 1 + input.byte() % 64;
  std::string repeated;
  const std::string_view page = repeated_if_marked(input.rest(), 256 * 1024, repeated);
  check(choice, charset, script, page, page.size() > 100000 ? 4096 + piece : piece);
  return 0;
}
