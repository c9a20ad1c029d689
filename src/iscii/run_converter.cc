/*
 * Converts ISCII runs to glyph text through three caches carved from one zeroed block: slots for
 * long runs, pairs of slots for short runs, and syllable slots. A run that misses its cache is cut
 * into syllables, each looked for in the syllable cache before the table, and kept when its glyphs
 * fit. RunStream holds a run until it passes kHeldRun bytes, then converts it syllable by syllable
 * as each end is known; end() flushes the rest.
 */
#include "iscii/run_converter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "iscii/syllable.h"
#include "iscii/syllable_cutter.h"

namespace sulvaro {

RunConverter::RunConverter(const GlyphTable& table, bool extended_rules)
    : table_(table), extended_rules_(extended_rules) {
  constexpr size_t kRunBytes = kRunSlots * sizeof(RunSlot);
  constexpr size_t kShortRunBytes =
      (size_t{1} << kShortRunPairBits) * sizeof(ShortRunPair);
  constexpr size_t kSyllableBytes =
      (size_t{1} << kSyllableSlotBits) * sizeof(SyllableSlot);
  // The extra alignof(RunSlot) bytes give std::align room to move the start up to a 64-byte
  // boundary with all three arrays still inside the block.
  size_t space = alignof(RunSlot) + kRunBytes + kShortRunBytes + kSyllableBytes;
  memory_ = std::calloc(1, space);
  if (memory_ == nullptr) throw std::bad_alloc();
  void* aligned = memory_;
  std::align(alignof(RunSlot), kRunBytes + kShortRunBytes + kSyllableBytes, aligned,
             space);
  char* const at = static_cast<char*>(aligned);
  runs_ = reinterpret_cast<RunSlot*>(at);
  short_runs_ = reinterpret_cast<ShortRunPair*>(at + kRunBytes);
  syllables_ = reinterpret_cast<SyllableSlot*>(at + kRunBytes + kShortRunBytes);
}

RunConverter::~RunConverter() { std::free(memory_); }

// A run not in the cache: converted syllable by syllable, and kept when
// its glyphs fit.
void RunConverter::append_and_keep(std::string_view run, size_t index, ByteBuffer& out) {
  const size_t before = out.size();
  append_syllables(run, out);
  const size_t glyphs = out.size() - before;
  if (glyphs <= kLongestRunGlyphs) {
    RunSlot& slot = runs_[index];
    // The slot's old run moves to index ^ 1, the neighbour append() also probes; an empty slot is
    // not copied over it.
    if (slot.run_length != 0) runs_[index ^ 1] = slot;
    slot.run_length = static_cast<uint8_t>(run.size());
    slot.glyph_length = static_cast<uint8_t>(glyphs);
    std::memcpy(slot.run, run.data(), run.size());
    out.view().copy(slot.glyphs, glyphs, before);  // no memcpy from null
  }
}

void RunConverter::append_and_keep_short(std::string_view run, ShortRunPair& pair,
                                         ByteBuffer& out) {
  const size_t before = out.size();
  append_syllables(run, out);
  const size_t glyphs = out.size() - before;
  if (glyphs <= kShortRunGlyphs) {
    // The second slot's run is dropped and the first one's moves there, so the pair holds the two
    // runs met last.
    pair.slots[1] = pair.slots[0];
    pair.slots[0].run = pack_short_run(run);
    pair.slots[0].glyph_length = static_cast<uint8_t>(glyphs);
    out.view().copy(pair.slots[0].glyphs, glyphs, before);  // no memcpy from null
  }
}

// The run syllable by syllable.
void RunConverter::append_syllables(std::string_view run, ByteBuffer& out) {
  while (!run.empty()) {
    const size_t length = syllable_length(run, extended_rules_);
    append_syllable(run.substr(0, length), out);
    run.remove_prefix(length);
  }
}

void RunConverter::append_syllable(std::string_view syllable, ByteBuffer& out) {
  // pack_short_run() takes fewer than eight bytes, so a longer syllable bypasses the cache.
  if (syllable.size() > kLongestSyllable) {
    append_syllable_glyphs(syllable, table_, out);
    return;
  }
  const uint64_t key = pack_short_run(syllable);
  // The multiply spreads the key, and its top kSyllableSlotBits bits pick one of 4096 slots; a new
  // syllable there replaces the old one.
  SyllableSlot& slot =
      syllables_[(key * 0x9E3779B97F4A7C15u) >> (64 - kSyllableSlotBits)];
  if (slot.syllable == key) {
    out.append_short(slot.glyphs, slot.glyph_length);
    return;
  }
  const size_t before = out.size();
  append_syllable_glyphs(syllable, table_, out);
  const size_t glyphs = out.size() - before;
  if (glyphs <= kLongestGlyphs) {
    slot.syllable = key;
    slot.glyph_length = static_cast<uint8_t>(glyphs);
    out.view().copy(slot.glyphs, glyphs, before);  // no memcpy from null
  }
}

void RunStream::add(std::string_view bytes, ByteBuffer& out) {
  if (!streaming_) {
    // The run is held while it stays within kHeldRun: 60 bytes held plus 10 more make 70, so from
    // then on it streams.
    if (pending_.size() + bytes.size() <= kHeldRun) {
      pending_.append(bytes);
      return;
    }
    streaming_ = true;
  }
  std::string_view run = bytes;
  if (!pending_.empty()) {
    pending_.append(bytes);
    run = pending_;
  }
  size_t pos = 0;
  while (pos < run.size()) {
    size_t length = cutter_.cut(run.substr(pos), false);
    if (length == 0) break;  // the syllable may go on in the next piece
    runs_->append_syllable(run.substr(pos, length), out);
    pos += length;
  }
  // When run is pending_, its converted prefix is erased in place; otherwise run was `bytes`, so
  // its unconverted tail is copied, since the caller's buffer may not last.
  if (run.data() == pending_.data()) {
    pending_.erase(0, pos);
  } else {
    pending_.assign(run.substr(pos));
  }
}

void RunStream::end(ByteBuffer& out) {
  if (!streaming_) {
    // A run that never streamed is whole in pending_ and goes through append() and its caches.
    runs_->append(pending_, out);
  } else {
    std::string_view run = pending_;
    while (!run.empty()) {
      size_t length = cutter_.cut(run, true);
      runs_->append_syllable(run.substr(0, length), out);
      run.remove_prefix(length);
    }
  }
  pending_.clear();
  streaming_ = false;
}

}  // namespace sulvaro
