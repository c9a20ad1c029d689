// The ISCII code chart's names for its bytes, for reports and proof
// sheets: iscii_name(0xB3) == "KA", iscii_name(0xDA) == "vowel sign AA".
#ifndef SULVARO_ISCII_BYTE_NAMES_H_
#define SULVARO_ISCII_BYTE_NAMES_H_

#include <string_view>

namespace sulvaro {

// The name of ISCII byte `b`, or "" for ASCII and unassigned bytes.
std::string_view iscii_name(unsigned char b);

}  // namespace sulvaro

#endif  // SULVARO_ISCII_BYTE_NAMES_H_
