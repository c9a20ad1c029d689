// The ISCII code chart's names for its bytes, for reports and proof
// sheets: iscii_name(0xB3) == "KA", iscii_name(0xDA) == "vowel sign AA";
// and keys shown with them.
#ifndef SULVARO_ISCII_BYTE_NAMES_H_
#define SULVARO_ISCII_BYTE_NAMES_H_

#include <string>
#include <string_view>

namespace sulvaro {

// The name of ISCII byte `b`, or "" for ASCII and unassigned bytes.
std::string_view iscii_name(unsigned char b);

// How a key of a glyph table is shown in reports: ISCII bytes in hex with
// their names, printable ASCII in quotes:
//   describe_key("\xb3\xe8") == "<B3 E8> (KA, halant)"
//   describe_key("B3") == "\"B3\""
std::string describe_key(std::string_view key);

}  // namespace sulvaro

#endif  // SULVARO_ISCII_BYTE_NAMES_H_
