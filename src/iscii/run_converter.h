// Converting ISCII runs, with a cache of the runs met before.
//
// A run's glyph text depends on the run's bytes and the table alone, and
// in real text a run is a word, and words repeat: a run met before costs
// one probe and one copy instead of a syllable cut and a lookup (and
// perhaps the fallback) for each syllable.  The cache is a fixed array
// of short runs and their glyph text, so memory stays the same whatever
// the input; a run that does not fit is converted as usual.
//
// Each converter has its own (it is changed by every lookup); the table is
// shared and read-only.
#ifndef SULVARO_ISCII_RUN_CONVERTER_H_
#define SULVARO_ISCII_RUN_CONVERTER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "iscii/glyph_table.h"
#include "io/byte_buffer.h"

namespace sulvaro {

class RunConverter {
 public:
  explicit RunConverter(const GlyphTable& table);

  const GlyphTable& table() const { return table_; }

  // Appends the glyph text of `run` to `out`: what append_run_glyphs()
  // appends.
  void append(std::string_view run, ByteBuffer& out);

 private:
  static constexpr size_t kSlots = 16384;  // a power of two
  static constexpr size_t kLongestRun = 30;
  static constexpr size_t kLongestGlyphs = ByteBuffer::kShortBlock;
  struct Slot {
    uint8_t run_length = 0;  // 0: empty
    uint8_t glyph_length = 0;
    char run[kLongestRun];
    char glyphs[kLongestGlyphs];
  };

  const GlyphTable& table_;
  std::unique_ptr<Slot[]> slots_;
};

}  // namespace sulvaro

#endif  // SULVARO_ISCII_RUN_CONVERTER_H_
