// Cutting an ISCII run into syllables and converting each one.
//
// A run is a stretch of ISCII bytes (0x80-0xFF).  It is cut from left to
// right; by byte class (C consonant, H halant, N nukta, V vowel, S vowel
// sign, M modifier), each bracket one syllable:
//
//   C S M C      ->  [C S M] [C]
//   C H C H C S  ->  [C H C H C S]    halants join consonants
//   C N S        ->  [C N S]
//   C S N        ->  [C S] [N]        unless S has a nukta form (I, II,
//                                     vocalic R): then [C S N]
//   V N          ->  [V] [N]          unless V has a nukta form
//   C H V C C    ->  [C H] [V] [C] [C]
//
// A byte with a nukta form (candrabindu, vowels I, II, vocalic R, danda)
// takes one following nukta or modifier; every other byte stands alone.
//
// The extended rules, for text that follows the page's scripts, read a
// few more pairs as ICU's converter does:
//
//   EXT X        ->  [EXT X]          an extended code
//   C S N        ->  [C S N]          every vowel sign keeps a nukta
//   S N          ->  [S N]
//   C S H H      ->  [C S] [H H]      a halant starting a syllable takes
//   H N          ->  [H N]            a halant or nukta after it
#ifndef SULVARO_ISCII_SYLLABLE_CUTTER_H_
#define SULVARO_ISCII_SYLLABLE_CUTTER_H_

#include <string_view>

#include "io/byte_buffer.h"
#include "iscii/glyph_table.h"

namespace sulvaro {

// The longest syllable converted whole.  Halants can join consonants
// without end ("C H C H C ..."), and a syllable is looked up and held
// whole, so a longer one is cut after this many bytes and the rest goes
// on as new syllables: memory stays bounded whatever the input, as the
// line mode's pieces keep it.  No syllable of real text comes near it.
inline constexpr size_t kSyllableLimit = 999;

// The length of the syllable that `run` starts with (at most
// kSyllableLimit); 0 for an empty run.
size_t syllable_length(std::string_view run, bool extended_rules = false);

// Appends the glyph text of `run` to `out`, syllable by syllable.
void append_run_glyphs(std::string_view run, const GlyphTable& table, ByteBuffer& out,
                       bool extended_rules = false);

// The cut of a run that arrives in pieces: it tells where the syllable at
// the front ends once the bytes after it say so, and remembers how far it
// has looked, so that a syllable as long as the whole run costs one pass.
class SyllableCutter {
 public:
  // With `extended_rules`, runs are cut by the extended rules above.
  explicit SyllableCutter(bool extended_rules = false)
      : extended_rules_(extended_rules) {}

  // The length of the syllable `run` starts with, at most kSyllableLimit,
  // or 0 when the bytes of `run` end before that is known and `run_ended`
  // says that more may come; then the next call must pass the same
  // syllable's bytes, and more.
  size_t cut(std::string_view run, bool run_ended);

 private:
  size_t consonant_syllable_length(std::string_view run, bool run_ended);
  // Ends the syllable, `length` bytes long.
  size_t done(size_t length);

  bool extended_rules_;
  size_t length_ = 0;          // of the consonant syllable being scanned
  bool after_halant_ = false;  // a halant waits for a consonant
  bool after_sign_ = false;    // a vowel sign was taken; one byte decides
};

}  // namespace sulvaro

#endif  // SULVARO_ISCII_SYLLABLE_CUTTER_H_
