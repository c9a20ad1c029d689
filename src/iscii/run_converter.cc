#include "iscii/run_converter.h"

#include <cstring>

#include "iscii/key_hash.h"
#include "iscii/segment.h"

namespace sulvaro {

RunConverter::RunConverter(const GlyphTable& table)
    : table_(table), slots_(new Slot[kSlots]) {}

void RunConverter::append(std::string_view run, ByteBuffer& out) {
#ifndef SULVARO_PLAIN_LOOKUP
  if (run.size() <= kLongestRun) {
    Slot& slot = slots_[hash_bytes(run) & (kSlots - 1)];
    if (slot.run_length == run.size() &&
        std::memcmp(slot.run, run.data(), run.size()) == 0) {
      out.append_short(slot.glyphs, slot.glyph_length);
      return;
    }
    const size_t before = out.size();
    append_run_glyphs(run, table_, out);
    const size_t glyphs = out.size() - before;
    if (glyphs <= kLongestGlyphs && !run.empty()) {
      slot.run_length = static_cast<uint8_t>(run.size());
      slot.glyph_length = static_cast<uint8_t>(glyphs);
      std::memcpy(slot.run, run.data(), run.size());
      std::memcpy(slot.glyphs, out.data() + before, glyphs);
    }
    return;
  }
#endif
  append_run_glyphs(run, table_, out);
}

}  // namespace sulvaro
