// A memory of short text runs that no markup rule of the line-by-line mode
// applies to.
//
// Real pages repeat their tags: "<TR><TD>", "<P>", "</P>\n" come back
// thousands of times, and looking each one over for structure tags and
// SUBMIT costs far more than copying it.  A run of up to 16 bytes that
// holds neither is kept here, where the next run of the same bytes is
// known by one probe.  Whether a run holds them depends on its bytes
// alone, so what is kept stays true for the whole page and every page
// after it.  A fixed array of entries (a later run takes the place of an
// earlier one): memory stays the same whatever the input.
//
//   PlainRunMemo plain;
//   if (!plain.holds(run)) {
//     ... look the run over; if no rule applies: plain.keep(run);
//   }
#ifndef SULVARO_RENDER_LINE_PLAIN_RUN_MEMO_H_
#define SULVARO_RENDER_LINE_PLAIN_RUN_MEMO_H_

#include <array>
#include <cassert>
#include <cstdint>
#include <string_view>

#include "io/byte_scan.h"

namespace sulvaro {

class PlainRunMemo {
 public:
  static constexpr size_t kLongestRun = 16;

  // Whether `run` (of no NUL byte) was kept.
  bool holds(std::string_view run) const {
    if (run.empty() || run.size() > kLongestRun) return false;
    const Key key = key_of(run);
    const Key& kept = entries_[index_of(key)];
    return kept.low == key.low && kept.high == key.high;
  }

  // Keeps `run` (of no NUL byte), if it is short enough.
  void keep(std::string_view run) {
    assert(run.find('\0') == std::string_view::npos);
    if (run.empty() || run.size() > kLongestRun) return;
    const Key key = key_of(run);
    entries_[index_of(key)] = key;
  }

 private:
  static constexpr int kIndexBits = 9;

  // The run's bytes in two words, zero bytes after them: as no run holds
  // a NUL byte, runs of different lengths have different keys, and an
  // empty entry (all zero) is the key of no run.
  struct Key {
    uint64_t low = 0;
    uint64_t high = 0;
  };

  static Key key_of(std::string_view run) {
    const size_t n = run.size();
    if (n <= 8) return {scan::pack_bytes(run.data(), n), 0};
    return {scan::load<uint64_t>(run.data()), scan::pack_bytes(run.data() + 8, n - 8)};
  }

  static size_t index_of(const Key& key) {
    return ((key.low ^ (key.high * 0xC2B2AE3D27D4EB4Fu)) * 0x9E3779B97F4A7C15u) >>
           (64 - kIndexBits);
  }

  std::array<Key, size_t{1} << kIndexBits> entries_{};
};

}  // namespace sulvaro

#endif  // SULVARO_RENDER_LINE_PLAIN_RUN_MEMO_H_
