// Finding the next byte of a kind eight bytes at a time: the scans of
// the hot path (the edges of ISCII runs and text runs) cost a fraction of
// a byte-by-byte loop.
//
//   find_first(text, end, has_high_or_zero)  // the next ISCII byte or NUL
//
// A mask function takes eight bytes as a little-endian word and returns a
// word whose high bit is set in each byte that is wanted (at least in the
// first such byte: bits after it may be wrong, as the tricks below leave
// them).
#ifndef SULVARO_IO_BYTE_SCAN_H_
#define SULVARO_IO_BYTE_SCAN_H_

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace sulvaro::scan {

inline constexpr uint64_t kOnes = 0x0101010101010101u;
inline constexpr uint64_t kHighBits = 0x8080808080808080u;

// The unsigned integer `T` stored at `p`, read whatever its alignment.
// Loads of fixed sizes only: a load of a size known only at run time is a
// library call, and from memory just written stalls the processor.
template <typename T>
T load(const char* p) {
  T word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The `n` bytes (1 to 8) at `p` in a word, the first the lowest, zero
// bytes above them; with two loads that overlap, or three bytes.
//   pack_bytes("\xb3\xda", 2) == 0xdab3 (where words are little-endian)
inline uint64_t pack_bytes(const char* p, size_t n) {
  assert(n >= 1 && n <= 8);
  if (n >= 4) {
    return load<uint32_t>(p) | uint64_t{load<uint32_t>(p + n - 4)} << 8 * (n - 4);
  }
  auto byte = [&](size_t i) { return uint64_t{static_cast<unsigned char>(p[i])}; };
  return byte(0) | byte(n / 2) << 8 * (n / 2) | byte(n - 1) << 8 * (n - 1);
}

// The high bit of each byte of `word` from 0x80 up.
constexpr uint64_t has_high(uint64_t word) { return word & kHighBits; }

// The high bit of each byte of `word` from 0x80 up, and of its first
// zero byte.  (b - 1 has its high bit set for 0 and from 0x81 up.)
constexpr uint64_t has_high_or_zero(uint64_t word) {
  return ((word - kOnes) | word) & kHighBits;
}

// The high bit of each byte of `word` that is `byte` (at least of the
// first).
constexpr uint64_t has_byte(uint64_t word, char byte) {
  const uint64_t x = word ^ kOnes * static_cast<unsigned char>(byte);
  return (x - kOnes) & ~x & kHighBits;
}

// The first byte in [p, end) that `mask` wants, or end, where the bytes
// from `begin` up to `p` may be read too: fewer than eight bytes left are
// read as the last word before `end`, not one by one (a loop whose end
// the processor cannot guess).
template <typename Mask>
const char* find_first_from(const char* begin, const char* p, const char* end,
                            Mask mask) {
  assert(begin <= p && p <= end);
  if constexpr (std::endian::native == std::endian::little) {
    for (; end - p >= 8; p += 8) {
      if (uint64_t found = mask(load<uint64_t>(p)))
        return p + std::countr_zero(found) / 8;
    }
    if (p != end && end - begin >= 8) {
      // The bytes left at the bottom of the word, zero bytes above them
      // (which a mask may want: they are cut off).
      const size_t left = end - p;
      const uint64_t found = mask(load<uint64_t>(end - 8) >> (8 * (8 - left))) &
                             ((uint64_t{1} << (8 * left)) - 1);
      return found != 0 ? p + std::countr_zero(found) / 8 : end;
    }
  }
  for (; p != end; ++p) {
    uint64_t word = static_cast<unsigned char>(*p);
    if (mask(word) & 0x80) return p;
  }
  return end;
}

// The first byte in [p, end) that `mask` wants, or end.
template <typename Mask>
const char* find_first(const char* p, const char* end, Mask mask) {
  return find_first_from(p, p, end, mask);
}

// The first `byte` in [p, end), or end.  A few bytes are looked at in a
// loop: a library call would cost more than the search.
inline const char* find_byte(const char* p, const char* end, char byte) {
  if (end - p > 32) {
    const void* found = std::memchr(p, byte, end - p);
    return found != nullptr ? static_cast<const char*>(found) : end;
  }
  while (p != end && *p != byte) ++p;
  return p;
}

// Whether any of the `n` bytes at `p` is from 0x80 up: for short strings,
// a few loads of fixed sizes (which overlap) instead of a loop.
inline bool any_high(const char* p, size_t n) {
  if (n >= 8) {
    uint64_t all = load<uint64_t>(p + n - 8);
    for (size_t i = 0; i + 8 < n; i += 8) all |= load<uint64_t>(p + i);
    return has_high(all) != 0;
  }
  return n != 0 && has_high(pack_bytes(p, n)) != 0;
}

// The first byte from 0x80 up in [p, end), or end.
inline const char* find_high(const char* p, const char* end) {
  return find_first(p, end, has_high);
}

// The first byte from 0x80 up or `byte` in [p, end), or end.
inline const char* find_high_or(const char* p, const char* end, char byte) {
  return find_first(
      p, end, [byte](uint64_t word) { return has_high(word) | has_byte(word, byte); });
}

// The first byte below 0x80 in [p, end), or end.
inline const char* find_low(const char* p, const char* end) {
  return find_first(p, end, [](uint64_t word) { return ~word & kHighBits; });
}

// The bytes from 0x80 up at `p`, when fewer than eight, and followed by
// a byte below 0x80 among the eight bytes at `p` (all of which must be
// readable): a word of them, the first the lowest, zero bytes after them.
// 0 when all eight are from 0x80 up (and where words are big-endian).
//   "\xb3\xda x..." -> 0xdab3
inline uint64_t short_high_run(const char* p) {
  if constexpr (std::endian::native == std::endian::little) {
    const uint64_t word = load<uint64_t>(p);
    const uint64_t low = ~word & kHighBits;  // a high bit for each byte below 0x80
    // The lowest bit of `low` is bit 7 of the first byte below 0x80.
    return low == 0 ? 0 : word & (((low & -low) >> 7) - 1);
  }
  return 0;
}

}  // namespace sulvaro::scan

#endif  // SULVARO_IO_BYTE_SCAN_H_
