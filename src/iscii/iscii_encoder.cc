#include "iscii/iscii_encoder.h"

#include <bit>
#include <cassert>
#include <cstring>

#include "io/byte_scan.h"
#include "iscii/gurmukhi_rules.h"
#include "iscii/iscii.h"
#include "iscii/iscii_decoder.h"
#include "iscii/script_names.h"
#include "iscii/utf8.h"

namespace sulvaro {
namespace {

using namespace iscii;

constexpr int kDevanagari = 0;
constexpr int kGurmukhi = 2;
constexpr char32_t kFirstIndic = 0x0900;  // the nine blocks, 0x80 apart
constexpr char32_t kPastIndic = 0x0D80;
constexpr char32_t kDoubleDanda = 0x0965;
// A letter's bytes: none (the script lacks it), one, or two.
struct Form {
  unsigned char size = 0;
  unsigned char bytes[2] = {};
};
// Each script's forms, and for the quick path the letters that are one
// byte and that no rule looks at but through the flags (not the double
// danda, the tippi or ADDAK): the byte, with kTakesTippi where a bindi
// after it is a tippi; 0 for the others.
//
// The quick forms are looked for by the last two bytes of a letter's
// UTF-8 (E0 xx yy, U+0000-U+0FFF): each script's table is 0 outside its
// block.
struct Forms {
  std::array<std::array<Form, 0x80>, 9> letters;
  std::array<std::array<uint16_t, 0x1000>, 9> quick;
};
constexpr uint16_t kTakesTippi = 0x100;
constexpr uint16_t kNoLetter = 0x200;  // the danda, which ICU keeps the script over
constexpr uint16_t kVirama = 0x400;

// The bytes the quick path gathers before appending them.
constexpr size_t kQuickBlock = 512;

// The one character that `bytes` decode to in `script`, or 0.
char32_t decoded_letter(const Script& script, std::string_view bytes) {
  IsciiDecoder decoder(script);
  std::string text;
  IsciiDecoder::Error error;
  if (!decoder.decode(bytes, true, text, error)) return 0;
  std::u32string letters;
  size_t bad;
  if (!decode_utf8(text, letters, bad) || letters.size() != 1) return 0;
  return letters[0];
}

// One script's letters as the decoder reads them, turned round: so that
// what is encoded decodes back, the decoder is asked what every byte, and
// every pair that makes one letter (a nukta letter, Devanagari's short A,
// the EXT codes), stands for.  A letter of one byte keeps its byte.
void find_forms(const Script& script, std::array<Form, 0x80>& letters) {
  const char32_t block = kFirstIndic + 0x80 * script.number;
  const auto record = [&](std::string_view bytes) {
    const char32_t c = decoded_letter(script, bytes);
    if (c < block || c >= block + 0x80 || letters[c - block].size != 0) return;
    Form& form = letters[c - block];
    form.size = static_cast<unsigned char>(bytes.size());
    std::memcpy(form.bytes, bytes.data(), bytes.size());
  };
  for (int b = 0xA1; b <= 0xFF; ++b) record(std::string(1, static_cast<char>(b)));
  for (int b = 0xA1; b <= 0xFF; ++b) {
    for (const unsigned char second : {kNukta, static_cast<unsigned char>(0xE0)})
      record(std::string{static_cast<char>(b), static_cast<char>(second)});
    record(std::string{static_cast<char>(kExt), static_cast<char>(b)});
  }
}

// The quick forms of a script's letters (Forms::quick).
void find_quick_forms(const Script& script, const std::array<Form, 0x80>& letters,
                      std::array<uint16_t, 0x1000>& quick) {
  const char32_t block = kFirstIndic + 0x80 * script.number;
  for (char32_t c = block; c < block + 0x80; ++c) {
    const Form& form = letters[c - block];
    const bool ruled =
        c == kDoubleDanda || c == gurmukhi::kTippi || c == gurmukhi::kAddak;
    if (form.size != 1 || ruled) continue;
    quick[c] = form.bytes[0] | (gurmukhi::takes_tippi(c) ? kTakesTippi : 0) |
               (c == kDevanagariDanda ? kNoLetter : 0) |
               (form.bytes[0] == kHalant ? kVirama : 0);
  }
}

Forms make_forms() {
  Forms forms{};
  for (const Script& script : iscii_scripts())
    find_forms(script, forms.letters[script.number]);
  // Gurmukhi's tippi is the bindi after the letters that take one
  // (IsciiEncoder::letter), as ICU writes it.
  forms.letters[kGurmukhi][gurmukhi::kTippi - 0x0A00] = {1, {kAnusvara, 0}};
  for (const Script& script : iscii_scripts())
    find_quick_forms(script, forms.letters[script.number], forms.quick[script.number]);
  return forms;
}

const Forms& forms() {
  static const Forms all = make_forms();
  return all;
}

// The steps of IsciiEncoder::encode_quickly(): each takes the characters
// at `i` it knows (returning their bytes) or none (0), gathering one byte
// out for each character, appended to `out` in blocks.
class QuickWriter {
 public:
  QuickWriter(std::string_view text, const std::array<uint16_t, 0x1000>& quick,
              std::string& out, uint16_t flags)
      : text_(text),
        p_(reinterpret_cast<const unsigned char*>(text.data())),
        quick_(quick),
        out_(out),
        flags_(flags) {}

  void make_room() {
    if (count_ + 8 > kQuickBlock) flush();
  }
  void flush() {
    out_.append(gathered_, count_);
    count_ = 0;
  }
  // The flags of the last character, and whether any was a letter.
  uint16_t flags() const { return flags_; }
  bool wrote_letters() const { return letters_; }

  // The plain ASCII (no line end or control byte below 0x0E) at the
  // start of eight bytes: all eight are gathered, and as many count.
  size_t ascii(size_t i) {
    if (p_[i] >= 0x80 || i + 8 > text_.size()) return 0;
    constexpr uint64_t kBelowPlain = 0x0E0E0E0E0E0E0E0Eu;
    const uint64_t word = scan::load<uint64_t>(text_.data() + i);
    const uint64_t stops = ((word - kBelowPlain) | word) & scan::kHighBits;
    const size_t plain = stops == 0 ? 8 : std::countr_zero(stops) / 8;
    if (plain == 0) return 0;
    std::memcpy(gathered_ + count_, &word, 8);
    count_ += plain;
    flags_ = 0;
    return plain;
  }

  // Four letters: their lead bytes E0, the others continuation bytes,
  // each with a quick form.
  size_t four_letters(size_t i) {
    if (p_[i] != 0xE0 || i + 12 > text_.size()) return 0;
    constexpr uint64_t kHeadMask = 0xC0FFC0C0FFC0C0FFu,
                       kHeadLetters = 0x80E08080E08080E0u;
    constexpr uint32_t kTailMask = 0xC0C0FFC0u, kTailLetters = 0x8080E080u;
    const uint64_t head = scan::load<uint64_t>(text_.data() + i);
    const uint32_t tail = scan::load<uint32_t>(text_.data() + i + 8);
    if ((head & kHeadMask) != kHeadLetters || (tail & kTailMask) != kTailLetters)
      return 0;
    const uint16_t e1 = form(i), e2 = form(i + 3), e3 = form(i + 6), e4 = form(i + 9);
    if (!((e1 != 0) & (e2 != 0) & (e3 != 0) & (e4 != 0))) return 0;
    for (const uint16_t e : {e1, e2, e3, e4}) gathered_[count_++] = static_cast<char>(e);
    flags_ = e4;
    letters_ |= (e1 & e2 & e3 & e4 & kNoLetter) == 0;
    return 12;
  }

  size_t two_letters(size_t i) {
    if (p_[i] != 0xE0 || i + 6 > text_.size() || p_[i + 3] != 0xE0) return 0;
    const unsigned b1 = p_[i + 1], b2 = p_[i + 2], b4 = p_[i + 4], b5 = p_[i + 5];
    const uint16_t first = form(i), second = form(i + 3);
    const bool both = ((b1 & b2 & b4 & b5 & 0xC0) == 0x80) &
                      (((b1 | b2 | b4 | b5) & 0x40) == 0) & (first != 0) & (second != 0);
    if (!both) return 0;
    gathered_[count_++] = static_cast<char>(first);
    gathered_[count_++] = static_cast<char>(second);
    flags_ = second;
    letters_ |= (first & second & kNoLetter) == 0;
    return 6;
  }

  // A line end, and ICU's code after it (`code`, 0 for none taken here),
  // written now that text follows.
  size_t line_end(size_t i, unsigned char code) {
    if (p_[i] != '\n' || code == 0) return 0;
    for (const unsigned char b : {static_cast<unsigned char>('\n'), kAtr, code})
      gathered_[count_++] = static_cast<char>(b);
    flags_ = 0;
    return 1;
  }

  // One character, ASCII or a letter.
  size_t one(size_t i) {
    const unsigned b = p_[i];
    const uint16_t entry = form(i);
    const bool ascii = b < 0x80;
    const bool plain_ascii = ascii & (b != '\n') & (b != '\r');
    const bool letter = (b == 0xE0) & ((p_[i + 1] & 0xC0) == 0x80) &
                        ((p_[i + 2] & 0xC0) == 0x80) & (entry != 0);
    if (!(plain_ascii | letter)) return 0;
    gathered_[count_++] = static_cast<char>(ascii ? b : entry);
    flags_ = ascii ? 0 : entry;
    letters_ |= !ascii & ((entry & kNoLetter) == 0);
    return ascii ? 1 : 3;
  }

 private:
  // The quick form of the letter whose UTF-8 starts at `i` (E0 xx yy),
  // read from its last two bytes.
  uint16_t form(size_t i) const {
    return quick_[(p_[i + 1] & 0x3F) << 6 | (p_[i + 2] & 0x3F)];
  }

  std::string_view text_;
  const unsigned char* p_;
  const std::array<uint16_t, 0x1000>& quick_;
  std::string& out_;
  char gathered_[kQuickBlock];
  size_t count_ = 0;
  uint16_t flags_;
  bool letters_ = false;
};

}  // namespace

IsciiEncoder::IsciiEncoder(const Script& script, ScriptCodes codes)
    : first_(&script), codes_(codes) {
  reset();
}

void IsciiEncoder::reset() {
  reader_ = first_->number;
  current_ = first_->number;
  announced_ = codes_ == ScriptCodes::kWhereNeeded;
  atr_due_ = false;
  after_virama_ = false;
  takes_tippi_ = false;
  addak_ = false;
  addak_held_ = false;
  cut_size_ = 0;
}

void IsciiEncoder::announce(int script, std::string& out) {
  out += static_cast<char>(kAtr);
  out += static_cast<char>(atr_code_of(iscii_scripts()[script]));
  reader_ = script;
}

// The code a line end asks for (kEveryLine): ICU's, which leaves the
// first letter to be announced still.
void IsciiEncoder::announce_after_line_end(std::string& out) {
  atr_due_ = false;
  announce(current_, out);
}

bool IsciiEncoder::fail(const char* reason) {
  reason_ = reason;
  return false;
}

// ASCII, and the characters up to U+00A0, which are their own bytes.
void IsciiEncoder::ascii(unsigned char c, std::string& out) {
  out += static_cast<char>(c);
  after_virama_ = false;
  if (c == '\n') {
    if (codes_ == ScriptCodes::kEveryLine) atr_due_ = true;
    else reader_ = first_->number;
  } else if (c == '\r') {
    reader_ = kUnknown;  // a line end, unless an LF follows
  }
}

// The danda and double danda, which only Devanagari reads.
void IsciiEncoder::danda(char32_t c, std::string& out) {
  if (reader_ != kDevanagari) {
    announce(kDevanagari, out);
    announced_ = true;
  }
  out += static_cast<char>(kDanda);
  if (c == kDoubleDanda) out += static_cast<char>(kDanda);
  after_virama_ = false;
}

// A letter of the nine blocks.
bool IsciiEncoder::letter(char32_t c, bool tippi_reading, std::string& out) {
  const int script = static_cast<int>((c - kFirstIndic) >> 7);
  if (!announced_ || reader_ != script) announce(script, out);
  announced_ = true;
  current_ = script;
  after_virama_ = false;
  if (script == kGurmukhi && c == gurmukhi::kAddak) {
    addak_ = true;
    return true;
  }
  if (script == kGurmukhi && c == gurmukhi::kTippi && !tippi_reading) {
    // ICU writes the bindi, which would be read back as a bindi here; the
    // EXT code is a tippi wherever it stands.
    out += {static_cast<char>(kExt), static_cast<char>(0xBF)};
    return true;
  }
  const Form& form = forms().letters[script][c & 0x7F];
  if (form.size == 0) return fail("a letter the script lacks");
  out.append(reinterpret_cast<const char*>(form.bytes), form.size);
  after_virama_ = form.size == 1 && form.bytes[0] == kHalant;
  takes_tippi_ = form.size == 1 && gurmukhi::takes_tippi(c);
  return true;
}

// Encodes the character `c`; false when ISCII cannot carry it.
bool IsciiEncoder::step(char32_t c, std::string& out) {
  const bool tippi_reading = takes_tippi_;
  takes_tippi_ = false;
  if (atr_due_) announce_after_line_end(out);
  if (c <= 0xA0) {
    ascii(static_cast<unsigned char>(c), out);
    return true;
  }
  if (c == kZeroWidthNonJoiner || c == kZeroWidthJoiner) {
    const bool joins = after_virama_;
    after_virama_ = false;
    if (c == kZeroWidthJoiner) out += static_cast<char>(joins ? kNukta : kInv);
    else if (joins) out += static_cast<char>(kHalant);  // the explicit halant
    else return fail("a ZWNJ after no virama");
    return true;
  }
  if (c == kDevanagariDanda || c == kDoubleDanda) {
    danda(c, out);
    return true;
  }
  if (c >= kFirstIndic && c < kPastIndic) return letter(c, tippi_reading, out);
  after_virama_ = false;
  return fail("a character ISCII does not have");
}

// Writes the run of ASCII at `i` (the common case, copied whole where no
// line end or held letter asks for more); returns where it ends.
size_t IsciiEncoder::write_ascii(std::string_view text, size_t i, std::string& out) {
  const char* begin = text.data() + i;
  const char* end = scan::find_high(begin, text.data() + text.size());
  if (end == begin || addak_) return i;
  // Bytes after the last line end of the run need nothing but copying.
  const char* p = begin;
  if (atr_due_ || std::memchr(p, '\n', end - p) != nullptr ||
      std::memchr(p, '\r', end - p) != nullptr) {
    const char* last = end;
    while (last > p && last[-1] != '\n' && last[-1] != '\r') --last;
    for (; p < last; ++p) {
      if (atr_due_) announce_after_line_end(out);
      ascii(static_cast<unsigned char>(*p), out);
    }
    if (p == end) return end - text.data();
    if (atr_due_) announce_after_line_end(out);
  }
  out.append(p, end);
  after_virama_ = false;
  takes_tippi_ = false;
  return end - text.data();
}

// Bytes that are no UTF-8, which ICU's reader makes U+FFFD of: a
// character like any that ISCII cannot carry.
void IsciiEncoder::not_utf8(std::string& out) {
  if (atr_due_) announce_after_line_end(out);
  after_virama_ = false;
  takes_tippi_ = false;
  reason_ = "bytes that are not UTF-8";
}

bool IsciiEncoder::report(std::string_view text, size_t start, size_t end, Error& error) {
  error.start = start;
  error.end = end;
  error.held = 0;
  error.bytes.assign(text.substr(start, end - start));
  error.reason = reason_;
  return false;
}

// Encodes from `i` the characters that need no rule: ASCII but line ends,
// and letters of one byte in the script a reader is in (the common case,
// in a loop of its own); returns where it stopped.
size_t IsciiEncoder::encode_quickly(std::string_view text, size_t i, std::string& out) {
  if (!announced_ || reader_ == kUnknown || atr_due_ || addak_) return i;
  const size_t start = i, size = text.size();
  // A line end keeps the reader in its script where ICU announces the
  // script of the last letter after it, and that is the reader's.
  const unsigned char line_code = codes_ == ScriptCodes::kEveryLine && current_ == reader_
                                      ? atr_code_of(iscii_scripts()[reader_])
                                      : 0;
  QuickWriter writer(text, forms().quick[reader_], out,
                     (takes_tippi_ ? kTakesTippi : 0) | (after_virama_ ? kVirama : 0));
  // Each step takes what it can: eight bytes of ASCII, four or two
  // letters, a line end, one character.  Text mixes ASCII and letters at
  // every word, and each step decides with few branches.
  while (i + 2 < size) {
    writer.make_room();
    size_t taken = writer.ascii(i);
    if (taken == 0) taken = writer.four_letters(i);
    if (taken == 0) taken = writer.two_letters(i);
    if (taken == 0) taken = writer.line_end(i, line_code);
    if (taken == 0) taken = writer.one(i);
    if (taken == 0) break;
    i += taken;
  }
  writer.flush();
  if (i > start) {
    after_virama_ = (writer.flags() & kVirama) != 0;
    takes_tippi_ = (writer.flags() & kTakesTippi) != 0;
    if (writer.wrote_letters()) current_ = reader_;
  }
  return i;
}

// Encodes the text from `i`, the first byte of a character.
bool IsciiEncoder::encode_from(std::string_view text, size_t i, std::string& out,
                               Error& error) {
  while (i < text.size()) {
    if (const size_t quick = encode_quickly(text, i, out); quick > i) {
      i = quick;
      continue;
    }
    i = write_ascii(text, i, out);
    if (i == text.size()) break;
    const Utf8Char next = read_utf8(text, i);
    if (next.kind == Utf8Char::kCutShort) {
      std::memcpy(cut_.data(), text.data() + i, next.length);
      cut_size_ = cut_given_ = next.length;
      return true;
    }
    if (addak_) {
      if (next.kind == Utf8Char::kWhole && gurmukhi::doubles_with_addak(next.c)) {
        addak_ = false;
        const Form& form = forms().letters[kGurmukhi][next.c & 0x7F];
        const char byte = static_cast<char>(form.bytes[0]);
        out += {byte, static_cast<char>(kHalant), byte};
        i += next.length;
        continue;
      }
      return addak_error(text, i, error);
    }
    if (next.kind == Utf8Char::kNotUtf8) {
      not_utf8(out);
      return report(text, i, i + next.length, error);
    }
    if (!step(next.c, out)) return report(text, i, i + next.length, error);
    if (addak_) {
      addak_at_ = i;
      addak_held_ = false;
    }
    i += next.length;
  }
  return true;
}

// The ADDAK that waited, now that no consonant follows it.
bool IsciiEncoder::addak_error(std::string_view text, size_t at, Error& error) {
  addak_ = false;
  reason_ = "an ADDAK before no consonant";
  if (!addak_held_) return report(text, addak_at_, at, error);
  error = {0, addak_tail_, 3 - addak_tail_, "\xE0\xA9\xB1", reason_};
  return false;
}

// Completes the character cut by the end of the last call with the first
// bytes of `text`; `i` is set past them.
bool IsciiEncoder::complete_cut(std::string_view text, size_t& i, std::string& out,
                                Error& error) {
  std::array<char, 8> joined{};
  std::memcpy(joined.data(), cut_.data(), cut_size_);
  const size_t more = std::min(text.size(), joined.size() - cut_size_);
  std::memcpy(joined.data() + cut_size_, text.data(), more);
  const std::string_view both(joined.data(), cut_size_ + more);
  const Utf8Char next = read_utf8(both, 0);
  if (next.kind == Utf8Char::kCutShort) {  // still cut: all of `text` joins it
    std::memcpy(cut_.data() + cut_size_, text.data(), text.size());
    cut_size_ += text.size();
    cut_given_ = text.size();
    i = text.size();
    return true;
  }
  // An ADDAK that waited for this character, which doubles nothing: the
  // cut character stays, to be read again from the start of `text`.
  if (addak_ && !(next.kind == Utf8Char::kWhole && gurmukhi::doubles_with_addak(next.c)))
    return addak_error(text, 0, error);
  const size_t held = cut_size_;
  const std::string character(both.substr(0, next.length));
  cut_size_ = 0;
  i = next.length - held;  // the bytes held are a start of a sequence: i >= 0
  if (next.kind == Utf8Char::kNotUtf8) {
    not_utf8(out);
    error = {0, i, held, character, reason_};
    return false;
  }
  if (!encode_from(character, 0, out, error)) {
    error = {0, i, held, character, error.reason};
    return false;
  }
  if (addak_) {  // an ADDAK, cut: its last bytes are this call's
    addak_held_ = true;
    addak_tail_ = i;
  }
  return true;
}

bool IsciiEncoder::encode(std::string_view text, bool last, std::string& out,
                          Error& error) {
  if (addak_) {
    addak_held_ = true;
    addak_tail_ = 0;
  }
  cut_given_ = 0;
  size_t i = 0;
  if (cut_size_ > 0 && !text.empty() && !complete_cut(text, i, out, error)) return false;
  if (!encode_from(text, i, out, error)) return false;
  return !last || finish(text, error);
}

// Ends the text: a character cut short or an ADDAK waiting is an error,
// and the next text starts afresh.
bool IsciiEncoder::finish(std::string_view text, Error& error) {
  bool whole = true;
  if (cut_size_ > 0) {
    // Its last bytes (or all) are the last of this call's text.
    error = {text.size() - cut_given_, text.size(), cut_size_ - cut_given_,
             std::string(cut_.data(), cut_size_),
             "a UTF-8 sequence cut short by the end of the text"};
    whole = false;
  } else if (addak_) {
    whole = addak_error(text, addak_at_ + 3, error);
    error.reason = "an ADDAK at the end of the text";
  }
  reset();
  return whole;
}

// The state's fields, each counted so that a fresh encoder's is 0: the
// reader's script (4 bits: from the first script on, 9 for unknown), the
// current script (4 bits, from the first), the script not yet announced
// where a fresh encoder would (1), a line end's code due (1), a virama
// held (1), an ADDAK waiting (1), a bindi next read as a tippi (1), and
// the bytes of a cut character (2 bits
// of count, then up to 3 bytes).
namespace {
constexpr uint64_t kUnknownReader = 9;
}  // namespace

uint64_t IsciiEncoder::state() const {
  const int scripts = static_cast<int>(iscii_scripts().size());
  const auto relative = [&](int script) {
    return static_cast<uint64_t>((script - first_->number + scripts) % scripts);
  };
  const uint64_t reader = reader_ == kUnknown ? kUnknownReader : relative(reader_);
  const bool fresh_announced = codes_ == ScriptCodes::kWhereNeeded;
  uint64_t cut = 0;
  for (size_t k = 0; k < cut_size_; ++k)
    cut |= static_cast<uint64_t>(static_cast<unsigned char>(cut_[k])) << (8 * k);
  return reader | relative(current_) << 4 |
         static_cast<uint64_t>(announced_ != fresh_announced) << 8 |
         static_cast<uint64_t>(atr_due_) << 9 |
         static_cast<uint64_t>(after_virama_) << 10 |
         static_cast<uint64_t>(addak_) << 11 | static_cast<uint64_t>(takes_tippi_) << 12 |
         static_cast<uint64_t>(cut_size_) << 13 | cut << 15;
}

bool IsciiEncoder::set_state(uint64_t state) {
  const uint64_t reader = state & 0xF, current = state >> 4 & 0xF,
                 cut_size = state >> 13 & 0x3, cut = state >> 15;
  const auto scripts = static_cast<uint64_t>(iscii_scripts().size());
  if ((reader >= scripts && reader != kUnknownReader) || current >= scripts ||
      cut_size > 3 || cut >> (8 * cut_size) != 0)
    return false;
  std::array<char, 4> cut_bytes{};
  for (size_t k = 0; k < cut_size; ++k) cut_bytes[k] = static_cast<char>(cut >> (8 * k));
  if (cut_size > 0) {
    const Utf8Char start = read_utf8(std::string_view(cut_bytes.data(), cut_size), 0);
    if (start.kind != Utf8Char::kCutShort || start.length != cut_size) return false;
  }
  reset();
  const auto absolute = [&](uint64_t relative) {
    return static_cast<int>((first_->number + relative) % scripts);
  };
  reader_ = reader == kUnknownReader ? kUnknown : absolute(reader);
  current_ = absolute(current);
  announced_ = ((state >> 8 & 1) != 0) != (codes_ == ScriptCodes::kWhereNeeded);
  atr_due_ = (state >> 9 & 1) != 0;
  after_virama_ = (state >> 10 & 1) != 0;
  addak_ = (state >> 11 & 1) != 0;
  addak_held_ = addak_;
  takes_tippi_ = (state >> 12 & 1) != 0;
  cut_size_ = cut_size;
  cut_ = cut_bytes;
  return true;
}

}  // namespace sulvaro
