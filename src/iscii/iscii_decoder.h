// Decoding ISCII text into Unicode text, as ICU's ISCII converter does:
// the codec of the Python module and of the library's decode().
//
//   IsciiDecoder decoder(*find_script("devanagari"));
//   std::string text;
//   IsciiDecoder::Error error;
//   decoder.decode("\xb3\xda\xcf \xef\x43\xb3\xda\xcf\n", true, text, error);
//   // text == "कार কার\n"
//
// The text is in the decoder's script until an ATR code switches it (ATR
// 'B' to 'K' a script, ATR '@' back to the first; a line end returns to
// the first after it).  A byte waits for the next one where that one can
// change it: a nukta makes QA of KA, a second halant makes the explicit
// halant (virama + ZWNJ), a second danda the double danda; in Gurmukhi a
// consonant doubled by a halant is ADDAK + the consonant, and a bindi
// after some vowel signs is a tippi.  So decode() may write less than its
// bytes until the next call, and writes the rest when `last` is true.
//
// Bytes that are no ISCII text where they stand -- a letter the script
// lacks, an unassigned byte, an ATR or EXT followed by a code that has no
// meaning, an ATR, EXT or INV at the very end -- are errors: decode()
// stops after them and says where they are; the caller writes what it
// wants in their place (ICU writes U+FFFD) and calls again with the bytes
// after them.  The state goes on across calls, so text may be cut
// anywhere between calls, an ATR pair or a syllable too.
#ifndef SULVARO_ISCII_ISCII_DECODER_H_
#define SULVARO_ISCII_ISCII_DECODER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "iscii/unicode_chart.h"

namespace sulvaro {

class IsciiDecoder {
 public:
  // Bytes that are not ISCII text: [start, end) of the bytes decode() was
  // given.  A byte of an earlier call (an ATR that the text ends after)
  // gives start == end == 0, and `bytes` holds it.
  struct Error {
    size_t start = 0;
    size_t end = 0;
    std::string bytes;   // the bytes themselves
    const char* reason;  // "a letter the script lacks", ...
  };

  // Decodes text that begins in `script`.
  explicit IsciiDecoder(const Script& script);

  // Decodes `bytes` onto `out` as UTF-8.  True when all of them were
  // ISCII text; false at the first error, which `error` describes, with
  // the bytes before it decoded.  `last` says that no bytes follow: what
  // waits is written, and the decoder is ready for new text.
  bool decode(std::string_view bytes, bool last, std::string& out, Error& error);

  // Forgets the text decoded so far.
  void reset();

  // Everything the decoder remembers between calls -- the script, the
  // byte before and the letters that wait -- as a number below 2^29, and
  // back, for file positions (Python's tell() and seek() keep a decoder's
  // state in 31 bits).  A decoder given the state of another, made for the
  // same first script, decodes what follows as that one would.  A fresh
  // decoder's state is 0.  set_state() is false,
  // changing nothing, for a number no decoder gives.
  uint32_t state() const;
  bool set_state(uint32_t state);

  const Script& script() const { return *script_; }

 private:
  size_t decode_quickly(std::string_view bytes, size_t i, std::string& out);
  bool step(unsigned char b, std::string& out);
  bool after_atr(unsigned char b);
  bool after_ext(unsigned char b, std::string& out);
  struct Letters;
  static Letters make_letters(const Script& script);
  static void add_quick_bytes(int number, Letters& letters);
  static const Letters& letters_of(const Script& script);
  char32_t plain(unsigned char b);
  char32_t paired(unsigned char b, int first, char32_t pair, bool replaces);
  bool nukta_written(std::string& out);
  bool settle(unsigned char b, char32_t letter, std::string& out);
  void switch_to(const Script& script);
  bool gurmukhi() const;
  void hand_on(char32_t next, std::string& out);
  void write_held(std::string& out);
  bool finish(size_t size, std::string& out, Error& error);

  const Script* first_;  // the script the text begins in
  const Script* script_;
  const Letters* letters_;
  // The byte before, for the bytes that change with it (kNone, or an
  // ATR, EXT or INV whose next byte has yet to come).
  int before_;
  // No letter: beyond Unicode (0 is NUL, which ISCII text may hold).
  static constexpr char32_t kNoLetter = 0x110000;
  char32_t waiting_ = kNoLetter;  // decoded, waiting for the next byte
  char32_t held_ = kNoLetter;     // Gurmukhi: a consonant a halant followed
  bool context_fresh_ = false;    // the last byte was that ATR, EXT or INV
  const char* reason_ = "";
};

}  // namespace sulvaro

#endif  // SULVARO_ISCII_ISCII_DECODER_H_
