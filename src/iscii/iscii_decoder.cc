#include "iscii/iscii_decoder.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstring>

#include "io/byte_scan.h"
#include "iscii/gurmukhi_rules.h"
#include "iscii/iscii.h"
#include "iscii/script_names.h"
#include "iscii/utf8.h"

namespace sulvaro {
namespace {

using namespace iscii;

constexpr int kNone = -1;
constexpr unsigned char kVowelSignE = 0xE0;

constexpr char32_t kDoubleDanda = 0x0965;
constexpr char32_t kDevanagariShortA = 0x0904;        // A + vowel sign E
constexpr char32_t kDevanagariAnudatta = 0x0952;      // EXT + 0xB8
constexpr char32_t kDevanagariAbbreviation = 0x0970;  // EXT + 0xBF

// Gurmukhi's signs that ISCII has no bytes for.
using gurmukhi::kAddak;
using gurmukhi::kBindi;
using gurmukhi::kTippi;
using gurmukhi::kVirama;
using gurmukhi::takes_tippi;
constexpr char32_t kGurmukhiRra = 0x0A5C;
constexpr char32_t kGurmukhiHa = 0x0A39;

// Letters that the Unicode blocks have and ICU's converter still reads as
// unassigned (its table predates them); the text it gives is the
// reference, so they are errors here too.
bool unassigned_in_icu(int script, unsigned char b) {
  switch (script) {
    case 5: return b == 0xD5;               // Tamil SHA
    case 6: return b == 0xA1 || b == 0xD3;  // Telugu candrabindu, LLLA
    case 7: return b == 0xA1 || b == 0xD0;  // Kannada candrabindu, RRA
    case 8: return b == 0xA1 || b == 0xC7;  // Malayalam candrabindu, NNNA
    default: return false;
  }
}

// The bytes that a nukta after them makes one letter of, by script, as
// ICU's converter reads them (in the other scripts it is a sign of its
// own, or no letter where the script has no nukta).
constexpr std::string_view kNuktaLetters[9] = {
    "\xA1\xA6\xA7\xAA\xB3\xB4\xB5\xBA\xBF\xC0\xC9\xDB\xDC\xDF\xEA",  // Devanagari
    "\xA6\xA7\xAA\xBF\xC0\xDB\xDC\xDF",                              // Bengali
    "\xB4\xB5\xBA\xBF\xC9",  // Gurmukhi (DDHA: IsciiDecoder::step)
    "\xA1\xAA\xDF",          // Gujarati
    "\xA6\xA7\xAA\xC0",      // Oriya
    "",                      // Tamil
    "\xA6\xA7\xAA\xDF",      // Telugu
    "\xA6\xA7\xAA\xDF",      // Kannada
    "\xA6\xA7\xAA",          // Malayalam
};

// The scripts where a nukta on its own is a sign: Devanagari, Bengali,
// Gurmukhi and Oriya.
bool has_nukta_sign(int script) { return script <= 2 || script == 4; }

}  // namespace

namespace {

// The bytes that may make one sign with the byte before them, each a bit.
constexpr uint8_t kJoinsNukta = 1, kJoinsHalant = 2, kJoinsDanda = 4, kJoinsSignE = 8;

constexpr std::array<uint8_t, 256> kJoinBits = [] {
  std::array<uint8_t, 256> bits{};
  bits[kNukta] = kJoinsNukta;
  bits[kHalant] = kJoinsHalant;
  bits[kDanda] = kJoinsDanda;
  bits[kVowelSignE] = kJoinsSignE;
  return bits;
}();

uint8_t join_bit(unsigned char b) { return kJoinBits[b]; }

}  // namespace

// Each script's letters as decoded: a byte's letter, and the letter it
// makes followed by a nukta (kNoLetter and 0 for none); for the quick
// path, the bytes after which a byte makes another sign (join_bit()s),
// and the UTF-8 of the bytes that are their letter whatever came before
// (none in Gurmukhi, where a letter changes with the one before it).
struct IsciiDecoder::Letters {
  struct Quick {
    uint8_t length = 0;  // 0: not quick
    uint8_t joins = 0;   // the byte's joins
    char utf8[3] = {};
  };
  std::array<char32_t, 256> plain{};
  std::array<char32_t, 256> nukta{};
  std::array<uint8_t, 256> joins{};
  std::array<Quick, 256> quick{};
};

IsciiDecoder::Letters IsciiDecoder::make_letters(const Script& script) {
  const UnicodeChart chart(script);
  const int number = script.number;
  Letters letters;
  letters.plain.fill(kNoLetter);
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    if (b <= 0xA0) {
      letters.plain[b] = byte;  // ASCII, and the bytes below ISCII's letters as Latin-1
    } else if (b == kDanda) {
      letters.plain[b] = number == 0 ? kDevanagariDanda : kNoLetter;
    } else if (b == kNukta) {
      if (has_nukta_sign(number)) letters.plain[b] = chart.letter(byte);
    } else if (const char32_t letter = chart.letter(byte);
               letter != 0 && !unassigned_in_icu(number, byte)) {
      letters.plain[b] = letter;
    }
    if (kNuktaLetters[number].find(static_cast<char>(byte)) != std::string_view::npos)
      letters.nukta[b] = chart.nukta_letter(byte);
  }
  add_quick_bytes(number, letters);
  return letters;
}

// The bytes' joins, and the quick bytes (Letters::quick).
void IsciiDecoder::add_quick_bytes(int number, Letters& letters) {
  for (int b = 0; b < 256; ++b) {
    uint8_t& joins = letters.joins[b];
    if (letters.nukta[b] != 0) joins |= kJoinsNukta;
    if (b == kHalant) joins |= kJoinsHalant | kJoinsNukta;
    if (b == kDanda) joins |= kJoinsDanda;
    if (b == kVowelA && number == 0) joins |= kJoinsSignE;
    // Bytes whose own sign hangs on the byte before, or that change the
    // script or the next byte, take the full path.
    const bool plain_alone = b != '\n' && b != '\r' && b != kInv && b != kNukta &&
                             b != kAtr && b != kExt && !(b == kVowelSignE && number == 0);
    if (number == 2 || !plain_alone || letters.plain[b] == kNoLetter) continue;
    std::string utf8;
    append_utf8(utf8, letters.plain[b]);
    letters.quick[b].length = static_cast<uint8_t>(utf8.size());
    letters.quick[b].joins = joins;
    utf8.copy(letters.quick[b].utf8, utf8.size());
  }
}

// Decodes from `i` the bytes whose letter is theirs whatever came before,
// and which the byte after them leaves alone, writing each at once (the
// letter that waited first); returns where it stopped.  The last byte is
// left to step(): what follows it is not known yet.
size_t IsciiDecoder::decode_quickly(std::string_view bytes, size_t i, std::string& out) {
  if (held_ != kNoLetter || before_ == kAtr || before_ == kExt || before_ == kInv ||
      i + 1 >= bytes.size())
    return i;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (before_ != kNone && (letters_->joins[before_] & join_bit(p[i])) != 0) return i;
  const auto& quick = letters_->quick;
  const auto& joins = letters_->joins;
  const size_t start = i, last = bytes.size() - 1;
  if (waiting_ != kNoLetter) {
    // The letter that waited goes first, where the byte after it is quick
    // and leaves it be.
    if (quick[p[i]].length == 0 || (joins[p[i]] & join_bit(p[i + 1])) != 0) return i;
    append_utf8(out, waiting_);
    waiting_ = kNoLetter;
  }
  // Three bytes out at most for each byte in: gathered here, appended in
  // blocks.
  constexpr size_t kBlock = 1024;
  char gathered[kBlock + 8];
  size_t count = 0;
  constexpr uint64_t kBelowPlain = 0x0E0E0E0E0E0E0E0Eu;
  while (i < last) {
    if (count + 8 > kBlock) {
      out.append(gathered, count);
      count = 0;
    }
    const unsigned char b = p[i];
    if (b < 0x80 && i + 8 <= last) {
      // ASCII, which no byte after it changes: up to eight bytes at once.
      const uint64_t word = scan::load<uint64_t>(bytes.data() + i);
      const uint64_t stops = ((word - kBelowPlain) | word) & scan::kHighBits;
      const size_t plain = stops == 0 ? 8 : std::countr_zero(stops) / 8;
      if (plain > 0) {
        std::memcpy(gathered + count, &word, 8);
        count += plain;
        i += plain;
        continue;
      }
    }
    const Letters::Quick& letter = quick[b];
    if (letter.length == 0 || (letter.joins & kJoinBits[p[i + 1]]) != 0) break;
    std::memcpy(gathered + count, letter.utf8, 3);
    count += letter.length;
    ++i;
  }
  out.append(gathered, count);
  if (i > start) {
    before_ = p[i - 1];
    context_fresh_ = false;
  }
  return i;
}

const IsciiDecoder::Letters& IsciiDecoder::letters_of(const Script& script) {
  static const std::array<Letters, 9> all = [] {
    std::array<Letters, 9> tables;
    for (const Script& s : iscii_scripts()) tables[s.number] = make_letters(s);
    return tables;
  }();
  return all[script.number];
}

IsciiDecoder::IsciiDecoder(const Script& script) : first_(&script), before_(kNone) {
  switch_to(script);
}

void IsciiDecoder::switch_to(const Script& script) {
  script_ = &script;
  letters_ = &letters_of(script);
}

void IsciiDecoder::reset() {
  switch_to(*first_);
  before_ = kNone;
  waiting_ = kNoLetter;
  held_ = kNoLetter;
  context_fresh_ = false;
}

// The state's fields: the script, counted from the first (4 bits), the
// byte before (7
// bits: 0 for none, or for a byte below 0xA1, which no rule looks back
// at; else its offset from 0xA0), the letter that waits (11 bits: 0 for
// none, Latin-1 from 1, the Indian blocks U+0900-U+0DFF from 257, ZWNJ
// and ZWJ last) and the Gurmukhi consonant held (7 bits: 0 for none,
// else its offset in the block).
namespace {

constexpr uint32_t kWaitingIndian = 257;
constexpr uint32_t kWaitingZwnj = kWaitingIndian + 0x500;
constexpr uint32_t kWaitingZwj = kWaitingZwnj + 1;

uint32_t waiting_code(char32_t letter) {
  if (letter <= 0xFF) return letter + 1;
  if (letter >= 0x0900 && letter < 0x0E00) return kWaitingIndian + (letter - 0x0900);
  if (letter == kZeroWidthNonJoiner) return kWaitingZwnj;
  assert(letter == kZeroWidthJoiner);
  return kWaitingZwj;
}

char32_t waiting_letter(uint32_t code, char32_t none) {
  if (code == 0) return none;
  if (code < kWaitingIndian) return code - 1;
  if (code < kWaitingZwnj) return 0x0900 + (code - kWaitingIndian);
  return code == kWaitingZwnj ? kZeroWidthNonJoiner : kZeroWidthJoiner;
}

}  // namespace

uint32_t IsciiDecoder::state() const {
  const uint32_t before = before_ >= 0xA1 ? static_cast<uint32_t>(before_ - 0xA0) : 0;
  const uint32_t waiting = waiting_ == kNoLetter ? 0 : waiting_code(waiting_);
  const uint32_t held = held_ == kNoLetter ? 0 : static_cast<uint32_t>(held_ - 0x0A00);
  const auto scripts = static_cast<int>(iscii_scripts().size());
  const auto script =
      static_cast<uint32_t>((script_->number - first_->number + scripts) % scripts);
  return script | before << 4 | waiting << 11 | held << 22;
}

bool IsciiDecoder::set_state(uint32_t state) {
  const uint32_t script = state & 0xF, before = state >> 4 & 0x7F,
                 waiting = state >> 11 & 0x7FF, held = state >> 22;
  if (script >= iscii_scripts().size() || before > 0xFF - 0xA0 || waiting > kWaitingZwj ||
      held > 0x7F)
    return false;
  reset();
  switch_to(iscii_scripts()[(first_->number + script) % iscii_scripts().size()]);
  before_ = before == 0 ? kNone : static_cast<int>(before + 0xA0);
  waiting_ = waiting_letter(waiting, kNoLetter);
  held_ = held == 0 ? kNoLetter : 0x0A00 + held;
  return true;
}

bool IsciiDecoder::gurmukhi() const { return script_->number == 2; }

void IsciiDecoder::write_held(std::string& out) {
  if (held_ != kNoLetter) append_utf8(out, held_);
  held_ = kNoLetter;
}

// Writes the letter that waited, now that `next` follows it.
void IsciiDecoder::hand_on(char32_t next, std::string& out) {
  if (waiting_ == kNoLetter) return;
  if (gurmukhi() && waiting_ == kVirama && held_ != kNoLetter && next == held_) {
    // The consonant doubled: ADDAK, and the consonant comes as `next`.
    append_utf8(out, kAddak);
    held_ = kNoLetter;
  } else if (gurmukhi() && next == kVirama && gurmukhi::doubles_with_addak(waiting_)) {
    write_held(out);
    held_ = waiting_;  // a doubling may follow
  } else {
    write_held(out);
    append_utf8(out, waiting_);
  }
  waiting_ = kNoLetter;
}

bool IsciiDecoder::after_atr(unsigned char b) {
  before_ = kNone;
  if (const Script* script = script_of_atr_code(b)) {
    switch_to(*script);
  } else if (b == 0x40) {  // back to the first script
    switch_to(*first_);
  } else if (b < 0x21 || b > 0x3F) {  // display attributes, which change no letter
    reason_ = "ATR followed by no script code";
    return false;
  }
  return true;
}

bool IsciiDecoder::after_ext(unsigned char b, std::string& out) {
  if (b < 0xA1 || b > 0xEE) {
    before_ = kNone;
    reason_ = "EXT followed by no extended code";
    return false;
  }
  // Devanagari's anudatta and abbreviation sign; in Gurmukhi, the place of
  // the abbreviation sign in its block, which is the tippi, as ICU's
  // converter has it.
  char32_t letter = 0;
  if (script_->number == 0 && (b == 0xB8 || b == 0xBF))
    letter = b == 0xB8 ? kDevanagariAnudatta : kDevanagariAbbreviation;
  else if (gurmukhi() && b == 0xBF) letter = kTippi;
  if (letter != 0) {
    before_ = kNone;
    write_held(out);
    append_utf8(out, letter);
    return true;
  }
  // Unlike the other errors, the EXT goes on applying to the next byte,
  // as in ICU's converter.
  reason_ = "an extended code that has no letter";
  return false;
}

// Decodes one byte; false when it is no ISCII text where it stands.
bool IsciiDecoder::step(unsigned char b, std::string& out) {
  if (before_ == kAtr) return after_atr(b);
  if (before_ == kExt) return after_ext(b, out);
  if (before_ == kInv) {
    // INV before a halant stands for a space, else for a ZWJ.
    write_held(out);
    append_utf8(out, b == kHalant ? U' ' : kZeroWidthJoiner);
    before_ = kNone;
  }

  char32_t letter = 0;
  switch (b) {
    case kInv:
    case kExt:
    case kAtr:
      hand_on(kNoLetter, out);
      write_held(out);
      before_ = b;
      context_fresh_ = true;
      return true;
    case kDanda: letter = paired(b, kDanda, kDoubleDanda, true); break;
    case kHalant: letter = paired(b, kHalant, kZeroWidthNonJoiner, false); break;
    case kVowelSignE:
      letter = paired(b, script_->number == 0 ? kVowelA : kNone, kDevanagariShortA, true);
      break;
    case kNukta:
      if (nukta_written(out)) return true;
      letter = paired(b, kHalant, kZeroWidthJoiner, false);  // the soft halant
      break;
    default: letter = plain(b); break;
  }
  return settle(b, letter, out);
}

// The letter of `b` on its own.
char32_t IsciiDecoder::plain(unsigned char b) {
  before_ = b;
  return letters_->plain[b];
}

// The letter of `b`, or `pair` where it follows `first`: one sign for the
// two bytes, standing for the letter that waited when `replaces`.
char32_t IsciiDecoder::paired(unsigned char b, int first, char32_t pair, bool replaces) {
  if (before_ != first || first == kNone) return plain(b);
  if (replaces) waiting_ = kNoLetter;
  before_ = kNone;
  return pair;
}

// A nukta that makes a letter of the byte before: written, or left to
// wait like any letter.  False for any other nukta.
bool IsciiDecoder::nukta_written(std::string& out) {
  if (before_ == kNone || before_ == kHalant) return false;
  const bool gurmukhi_ddha = before_ == kDdha && gurmukhi();
  const char32_t letter = letters_->nukta[before_];
  if (!gurmukhi_ddha && letter == 0) return false;
  waiting_ = kNoLetter;
  before_ = kNone;
  if (gurmukhi_ddha) {
    write_held(out);
    for (char32_t c : {kGurmukhiRra, kVirama, kGurmukhiHa}) append_utf8(out, c);
  } else if (gurmukhi()) {
    write_held(out);
    append_utf8(out, letter);
  } else {
    waiting_ = letter;
  }
  return true;
}

// Writes what waited before `letter`, the letter of `b`, and lets the
// letter wait in turn; false when there is none.
bool IsciiDecoder::settle(unsigned char b, char32_t letter, std::string& out) {
  if (gurmukhi() && letter == kBindi && takes_tippi(waiting_)) letter = kTippi;
  const bool doubled =
      gurmukhi() && waiting_ == kVirama && held_ != kNoLetter && letter == held_;
  hand_on(letter, out);
  if (doubled) {
    append_utf8(out, letter);  // after the ADDAK; it waits for nothing
    return true;
  }
  if (letter == kNoLetter) {
    const bool unassigned = (b >= 0xEB && b <= 0xEE) || b >= 0xFB;
    reason_ =
        unassigned ? "a byte that ISCII does not assign" : "a letter the script lacks";
    return false;
  }
  waiting_ = letter;
  if (b == '\n' || b == '\r') switch_to(*first_);  // the line ends
  return true;
}

bool IsciiDecoder::decode(std::string_view bytes, bool last, std::string& out,
                          Error& error) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    i = decode_quickly(bytes, i, out);
    context_fresh_ = false;
    if (!step(static_cast<unsigned char>(bytes[i]), out)) {
      error.start = i;
      error.end = i + 1;
      error.bytes.assign(1, bytes[i]);
      error.reason = reason_;
      return false;
    }
  }
  if (!last) return true;
  return finish(bytes.size(), out, error);
}

// Ends the text: what waits is written, an ATR, EXT or INV with nothing
// after it is an error, and the next text starts afresh.
bool IsciiDecoder::finish(size_t size, std::string& out, Error& error) {
  const int context = before_;
  const bool fresh = context_fresh_ && size > 0;
  // ICU's converter drops a Gurmukhi consonant that a halant ends the text
  // after; it is kept here.
  write_held(out);
  if (waiting_ != kNoLetter) append_utf8(out, waiting_);
  reset();
  if (context != kAtr && context != kExt && context != kInv) return true;
  error.start = fresh ? size - 1 : 0;
  error.end = fresh ? size : 0;
  error.bytes.assign(1, static_cast<char>(context));
  error.reason = context == kAtr   ? "ATR at the end of the text"
                 : context == kExt ? "EXT at the end of the text"
                                   : "INV at the end of the text";
  return false;
}

}  // namespace sulvaro
