/*
 * Feeds page bytes through an HtmlScanner whose tag() callback looks for the first META charset
 * declaration; once one with a non-empty name is seen, found_ stops further scanning and script_
 * holds what script_named() makes of the name.
 */
#include "render/charset_sniffer.h"

#include "io/ascii.h"
#include "iscii/script_names.h"

namespace sulvaro {
namespace {

// The charset name at the start of `text`, up to a blank, ';' or a quote.
std::string_view charset_name(std::string_view text) {
  const size_t end = text.find_first_of(" \t\n\f\r;\"'");
  return text.substr(0, end);
}

}  // namespace

void CharsetSniffer::feed(std::string_view bytes) {
  if (!found_) scanner_.feed(bytes, ignored_);
}

bool CharsetSniffer::tag(const HtmlTag& tag, ByteBuffer& /*out*/) {
  if (found_ || tag.end || tag.name != "meta") return true;
  std::string_view name;
  if (const HtmlTag::Attribute* charset = tag.attribute("charset")) {
    name = charset_name(ascii::trim_blanks(charset->value));
  } else {
    const HtmlTag::Attribute* equiv = tag.attribute("http-equiv");
    const HtmlTag::Attribute* content = tag.attribute("content");
    if (equiv == nullptr || content == nullptr ||
        !ascii::equal_ignoring_case(equiv->value, "content-type"))
      return true;
    const size_t at = ascii::find_ignoring_case(content->value, "charset=");
    if (at == std::string_view::npos) return true;
    // at + 8 skips the 8 bytes of "charset=", so "text/html; charset=x-iscii-be" yields
    // "x-iscii-be".
    name = charset_name(content->value.substr(at + 8));
  }
  // A declaration with an empty name, such as "charset=;", is passed over, so a later one can
  // still count.
  if (name.empty()) return true;
  found_ = true;
  script_ = script_named(name);
  return true;
}

}  // namespace sulvaro
