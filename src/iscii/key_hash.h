// A fast hash of short byte strings, for the table's index and the run
// cache.
#ifndef SULVARO_ISCII_KEY_HASH_H_
#define SULVARO_ISCII_KEY_HASH_H_

#include <cstdint>
#include <string_view>

#include "io/byte_scan.h"

namespace sulvaro {

// Mixes the bytes of `key` eight at a time.  The loads are of fixed sizes
// (the last eight bytes overlap the word before; a short key is read as
// two overlapping halves): a load of a variable size from memory just
// written stalls the processor.
inline uint64_t hash_bytes(std::string_view key) {
  const char* p = key.data();
  const size_t n = key.size();
  using scan::load;
  uint64_t hash = n * 0x9E3779B97F4A7C15u;
  uint64_t last;
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8) {
      hash = (hash ^ load<uint64_t>(p + i)) * 0xFF51AFD7ED558CCDu;
      hash ^= hash >> 32;
    }
    last = load<uint64_t>(p + n - 8);
  } else if (n >= 4) {
    last = load<uint32_t>(p) | (uint64_t{load<uint32_t>(p + n - 4)} << 32);
  } else {
    last = n == 0 ? 0
                  : uint64_t{static_cast<unsigned char>(p[0])} |
                        uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 |
                        uint64_t{static_cast<unsigned char>(p[n - 1])} << 16;
  }
  hash = (hash ^ last) * 0xC4CEB9FE1A85EC53u;
  return hash ^ (hash >> 29);
}

}  // namespace sulvaro

#endif  // SULVARO_ISCII_KEY_HASH_H_
