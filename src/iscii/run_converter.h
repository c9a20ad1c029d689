// Converting ISCII runs, with caches of the runs and syllables met before.
//
// A run's glyph text depends on the run's bytes and the table alone, and
// in real text a run is a word, and words repeat: a run met before costs
// one probe and one copy, instead of a syllable cut and a lookup (and
// perhaps the fallback's several) for each syllable.  A run met for the
// first time is cut, and each of its syllables is looked for in a second
// cache before the table.  Both caches are fixed arrays of short entries,
// so memory stays the same whatever the input; what does not fit is
// converted as usual.
//
// Each converter has its own (it is changed by every lookup); the table is
// shared and read-only.
//
//   RunConverter runs(config.table);
//   ByteBuffer out;
//   runs.append("\xb3\xda", out);  // KA AA: "का" with the Devanagari table
#ifndef SULVARO_ISCII_RUN_CONVERTER_H_
#define SULVARO_ISCII_RUN_CONVERTER_H_

#include <bit>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "io/byte_buffer.h"
#include "io/byte_scan.h"
#include "iscii/glyph_table.h"
#include "iscii/iscii.h"
#include "iscii/syllable_cutter.h"

namespace sulvaro {

// An ISCII run found in text.
struct FoundRun {
  std::string_view bytes;
  // RunConverter::pack_short_run(bytes) when it was had for free; else 0.
  uint64_t short_key = 0;
};

class RunConverter {
 public:
  // With `extended_rules`, runs are cut as SyllableCutter cuts them with
  // that option: EXT and its byte are one syllable.
  explicit RunConverter(const GlyphTable& table, bool extended_rules = false);
  ~RunConverter();
  RunConverter(const RunConverter&) = delete;
  RunConverter& operator=(const RunConverter&) = delete;

  const GlyphTable& table() const { return table_; }
  bool extended_rules() const { return extended_rules_; }

  // Appends the glyph text of `run` to `out`: what append_run_glyphs()
  // appends.  A run met before is taken from the cache here, inline; the
  // rest goes out of line.
  void append(std::string_view run, ByteBuffer& out) {
#ifndef SULVARO_PLAIN_LOOKUP
    if (run.size() < 8) {
      if (!run.empty()) append_short(run, pack_short_run(run), out);
      return;
    }
    if (run.size() <= kLongestRun) {
      const size_t index = long_run_index(run);
      RunSlot* slot = &runs_[index];
      if (!holds(*slot, run)) {
        if (!holds(runs_[index ^ 1], run)) return append_and_keep(run, index, out);
        std::swap(*slot, runs_[index ^ 1]);  // as in append_short()
      }
      out.append_short<kLongestRunGlyphs>(slot->glyphs, slot->glyph_length);
      return;
    }
    append_syllables(run, out);
#else
    append_run_glyphs(run, table_, out, extended_rules_);
#endif
  }

  // Appends the glyph text of one syllable, looked for in the syllable
  // cache first.
  void append_syllable(std::string_view syllable, ByteBuffer& out);

  // append() of a run found by find_run().
  [[gnu::always_inline]] void append(const FoundRun& run, ByteBuffer& out) {
    if (run.short_key != 0) {
      append_short(run.bytes, run.short_key, out);
    } else {
      append(run.bytes, out);
    }
  }

  // The ISCII run that starts at `p` (an ISCII byte): up to the first byte
  // below 0x80, or `end`.
  static FoundRun find_run(const char* p, const char* end) {
    assert(p < end && iscii::is_iscii(static_cast<unsigned char>(*p)));
    // Most runs are words of a few bytes: one load finds where such a run
    // ends and makes its key.
    const uint64_t key = end - p >= 8 ? scan::short_high_run(p) : 0;
    const char* stop = key != 0 ? p + std::bit_width(key) / 8 : scan::find_low(p, end);
    return {std::string_view(p, stop - p), key};
  }

  // A run of one to seven bytes is known by one word: its bytes from the
  // lowest, then zero bytes (no ISCII byte is zero).  The cache compares
  // it whole.
  static uint64_t pack_short_run(std::string_view run) {
    assert(!run.empty() && run.size() < 8);
    return scan::pack_bytes(run.data(), run.size());
  }

  // append() of a run of one to seven bytes, with `packed` its
  // pack_short_run().
  void append_short(std::string_view run, uint64_t packed, ByteBuffer& out) {
    assert(run.size() < 8 && packed == pack_short_run(run));
#ifndef SULVARO_PLAIN_LOOKUP
    ShortRunPair& pair = short_runs_[short_run_index(packed)];
    ShortRunSlot* slot = &pair.slots[0];
    if (slot->run != packed) {
      if (pair.slots[1].run != packed) return append_and_keep_short(run, pair, out);
      // The run met last goes first, where it is looked for first: two
      // runs that share a pair and come often do not keep the lookup
      // guessing which slot holds the run.
      std::swap(pair.slots[0], pair.slots[1]);
    }
    out.append_short<kShortRunGlyphs>(slot->glyphs, slot->glyph_length);
#else
    (void)packed;
    append_run_glyphs(run, table_, out, extended_rules_);
#endif
  }

 private:
  static constexpr int kRunSlotBits = 15;
  static constexpr size_t kRunSlots = size_t{1} << kRunSlotBits;
  static constexpr int kShortRunPairBits = 15;
  static constexpr int kSyllableSlotBits = 12;
  static constexpr size_t kLongestSyllable = 7;
  static constexpr size_t kLongestGlyphs = ByteBuffer::kShortBlock;
  // The slots are too many to stay in the processor's fastest caches, so a
  // lookup reads one cache line: a run of up to seven bytes (most words)
  // looks in a pair of small slots that share one, a longer one in a slot
  // of a line and its neighbour.  Both slots of a pair hold runs met at
  // one index, the one met last first: a new run takes the first, what was
  // there moves on to the second.
  static constexpr size_t kLongestRun = 22;
  static constexpr size_t kLongestRunGlyphs = 40;
  static constexpr size_t kShortRunGlyphs = 23;
  // A run kept in a slot of a line is compared by its length and bytes.
  // An empty slot is all zeros, and matches no run.
  struct alignas(64) RunSlot {
    char run[kLongestRun];
    uint8_t run_length;
    uint8_t glyph_length;
    char glyphs[kLongestRunGlyphs];
  };
  struct ShortRunSlot {
    uint64_t run;  // pack_short_run() of it; 0: empty
    uint8_t glyph_length;
    char glyphs[kShortRunGlyphs];
  };
  struct alignas(64) ShortRunPair {
    ShortRunSlot slots[2];
  };
  struct SyllableSlot {
    uint64_t syllable;  // pack_short_run() of it; 0: empty
    uint8_t glyph_length;
    char glyphs[kLongestGlyphs];
  };

  // Convert a run found in neither slot of its pair (for a long run, the
  // slot at `index` and its neighbour) and keep it there.
  void append_and_keep(std::string_view run, size_t index, ByteBuffer& out);
  void append_and_keep_short(std::string_view run, ShortRunPair& pair, ByteBuffer& out);

  // The index of the slot pair of a run of one to seven bytes, from its
  // pack_short_run(), or of the slot of a longer run.
  static size_t short_run_index(uint64_t packed) {
    return (packed * 0x9E3779B97F4A7C15u) >> (64 - kShortRunPairBits);
  }
  // From three words that cover the run's 8 to kLongestRun bytes, with no
  // branch on its length.
  static size_t long_run_index(std::string_view run) {
    static_assert(kLongestRun <= 24);
    assert(run.size() >= 8 && run.size() <= kLongestRun);
    const char* p = run.data();
    const size_t n = run.size();
    uint64_t hash = (scan::load<uint64_t>(p) + n) * 0x9E3779B97F4A7C15u;
    hash = (hash ^ scan::load<uint64_t>(p + (n - 8) / 2)) * 0xFF51AFD7ED558CCDu;
    hash = (hash ^ scan::load<uint64_t>(p + n - 8)) * 0xC4CEB9FE1A85EC53u;
    return (hash >> 40) & (kRunSlots - 1);
  }
  void append_syllables(std::string_view run, ByteBuffer& out);

  // For a run of 8 to kLongestRun bytes: three words that cover it, the
  // ones long_run_index() reads, compared with no branch on its length.
  static bool holds(const RunSlot& slot, std::string_view run) {
    static_assert(kLongestRun <= 24);
    assert(run.size() >= 8 && run.size() <= kLongestRun);
    using scan::load;
    const char* a = slot.run;
    const char* b = run.data();
    const size_t middle = (run.size() - 8) / 2, last = run.size() - 8;
    const uint64_t differ = (load<uint64_t>(a) ^ load<uint64_t>(b)) |
                            (load<uint64_t>(a + middle) ^ load<uint64_t>(b + middle)) |
                            (load<uint64_t>(a + last) ^ load<uint64_t>(b + last));
    return slot.run_length == run.size() && differ == 0;
  }

  const GlyphTable& table_;
  const bool extended_rules_;
  // The caches' memory comes zeroed from calloc, whose large blocks are
  // pages the system zeroes as they are first touched: a converter made
  // for a short page writes no megabytes.  (Run slots are aligned to a
  // cache line by hand.)
  void* memory_;
  RunSlot* runs_;  // then the short runs' pairs, then the syllables' slots
  ShortRunPair* short_runs_;
  SyllableSlot* syllables_;
};

// Converts a run that arrives in pieces (the HTML-aware mode feeds text
// as it comes).  A run of up to kHeldRun bytes is held and converted
// whole when it ends, through the converter's caches; a longer one is
// converted syllable by syllable as soon as each one's end is known, so
// that memory grows with the longest syllable, not the run.
class RunStream {
 public:
  explicit RunStream(RunConverter& runs) : runs_(&runs), cutter_(runs.extended_rules()) {}

  // Converts the runs that come from now on with `runs`; no run may be
  // under way.
  void use(RunConverter& runs) {
    assert(pending_.empty());
    runs_ = &runs;
    cutter_ = SyllableCutter(runs.extended_rules());
  }

  // Appends the glyphs of what is known of the run: `bytes` are its next
  // ISCII bytes.
  void add(std::string_view bytes, ByteBuffer& out);

  // Ends the run: appends the glyphs of what is still held.
  void end(ByteBuffer& out);

 private:
  static constexpr size_t kHeldRun = 64;

  RunConverter* runs_;
  SyllableCutter cutter_;
  std::string pending_;     // the run held, or the open syllable's bytes
  bool streaming_ = false;  // the run is too long to hold
};

}  // namespace sulvaro

#endif  // SULVARO_ISCII_RUN_CONVERTER_H_
