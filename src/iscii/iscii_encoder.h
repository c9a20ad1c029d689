// Encoding Unicode text as ISCII, as ICU's ISCII converter does: the way
// back from IsciiDecoder, for the command line's --to-iscii, the library's
// Encoder and the Python codecs.
//
//   IsciiEncoder encoder(*find_script("devanagari"));
//   std::string iscii;
//   IsciiEncoder::Error error;
//   encoder.encode("कार কার\n", true, iscii, error);
//   // iscii == "\xEF\x42\xB3\xDA\xCF \xEF\x43\xB3\xDA\xCF\n"
//
// Text is UTF-8, and may be cut anywhere between calls.  Each letter is
// written in the script of its Unicode block: an ATR code and the script's
// code come first where the reader would be in another script.  With
// ScriptCodes::kEveryLine, ICU's way, the first letter is announced too,
// and after each line end that more text follows the script at hand is
// announced again; with kWhereNeeded, a code comes only where the script
// a reader is in changes (it starts in the encoder's first script and
// returns to it at each line end), so no code lands where none is needed,
// as inside the markup of a page.
//
// As ICU: virama + ZWNJ is the explicit halant (halant halant), virama +
// ZWJ the soft halant (halant nukta), any other ZWJ INV; nukta letters are
// their consonant or vowel and a nukta; Devanagari's short A is A + vowel
// sign E and its anudatta and abbreviation sign EXT codes; in Gurmukhi a
// tippi is the bindi, and ADDAK + a consonant the consonant doubled with a
// halant.  Where ICU has no byte to write, or drops a character unsaid,
// this encoder keeps what decoding needs to give the text back:
//   - the danda and double danda, which ICU writes in Devanagari text
//     only, are written in every script, in Devanagari (an ATR before
//     them), which ICU's decoder and IsciiDecoder both read;
//   - a ZWNJ after no virama and an ADDAK before no consonant, which ICU
//     drops, are errors;
//   - a Gurmukhi tippi after a letter that takes no tippi, which ICU
//     writes as a bindi that is read back as a bindi, is EXT + 0xBF;
//   - ASCII between a virama and a ZWJ or ZWNJ ends the virama's hold
//     (ICU would make a nukta of a ZWJ there);
//   - after a CR that no LF follows, which IsciiDecoder and ICU's decoder
//     take as a line end, the next letter's script is announced.
//
// Characters that ISCII cannot carry -- letters a script lacks, any other
// character from U+00A1 up, bytes that are no UTF-8 -- are errors:
// encode() stops after them and says where they are; the caller writes
// what it wants in their place (ICU writes 0x1A) and calls again with the
// text after them.  Characters up to U+00A0 are their own bytes.
#ifndef SULVARO_ISCII_ISCII_ENCODER_H_
#define SULVARO_ISCII_ISCII_ENCODER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "iscii/unicode_chart.h"

namespace sulvaro {

class IsciiEncoder {
 public:
  enum class ScriptCodes { kEveryLine, kWhereNeeded };

  // Text that ISCII cannot carry: [start, end) of the text encode() was
  // given, and `bytes`, the text itself.  A fault that began in an
  // earlier call (a character cut between calls, an ADDAK the text ended
  // after) has start == 0 and `held` > 0: the first `held` bytes of
  // `bytes` came before.  encode() goes on from `end`.
  struct Error {
    size_t start = 0;
    size_t end = 0;
    size_t held = 0;
    std::string bytes;
    const char* reason = "";  // "a letter the script lacks", ...
  };

  explicit IsciiEncoder(const Script& script,
                        ScriptCodes codes = ScriptCodes::kEveryLine);

  // Encodes `text` onto `out`.  True when it all was text ISCII carries;
  // false at the first fault, which `error` describes, with the text
  // before it encoded.  `last` says that no text follows: what waits is
  // written or reported, and the encoder is ready for new text.
  bool encode(std::string_view text, bool last, std::string& out, Error& error);

  // Forgets the text encoded so far.
  void reset();

  // Everything the encoder remembers between calls, as a number (0 for a
  // fresh encoder), and back: an encoder of the same first script and
  // ScriptCodes given it encodes on as the other would.  set_state() is
  // false, changing nothing, for a number no encoder gives.
  uint64_t state() const;
  bool set_state(uint64_t state);

  const Script& script() const { return *first_; }

 private:
  bool encode_from(std::string_view text, size_t i, std::string& out, Error& error);
  size_t encode_quickly(std::string_view text, size_t i, std::string& out);
  bool complete_cut(std::string_view text, size_t& i, std::string& out, Error& error);
  size_t write_ascii(std::string_view text, size_t i, std::string& out);
  void ascii(unsigned char c, std::string& out);
  bool step(char32_t c, std::string& out);
  bool letter(char32_t c, bool tippi_reading, std::string& out);
  void danda(char32_t c, std::string& out);
  void announce(int script, std::string& out);
  void announce_after_line_end(std::string& out);
  bool fail(const char* reason);
  void not_utf8(std::string& out);
  bool report(std::string_view text, size_t start, size_t end, Error& error);
  bool addak_error(std::string_view text, size_t at, Error& error);
  bool finish(std::string_view text, Error& error);

  static constexpr int kUnknown = -1;

  const Script* first_;
  ScriptCodes codes_;
  int reader_;                 // the script a reader is in here, or kUnknown
  int current_;                // the script of the last letter (ICU announces it)
  bool announced_;             // a script code was written (kEveryLine)
  bool atr_due_ = false;       // a line end: the script is announced next
  bool after_virama_ = false;  // a ZWJ or ZWNJ next joins the virama
  bool takes_tippi_ = false;   // a bindi next would be read as a tippi
  bool addak_ = false;         // a Gurmukhi ADDAK waits for its consonant
  size_t addak_at_ = 0;        // where, in the text of this call
  bool addak_held_ = false;    // the ADDAK began in an earlier call,
  size_t addak_tail_ = 0;      // and its last bytes are this call's first
  std::array<char, 4> cut_{};  // a UTF-8 sequence cut by the end of a call
  size_t cut_size_ = 0;
  size_t cut_given_ = 0;  // of its bytes, those of this call
  const char* reason_ = "";
};

}  // namespace sulvaro

#endif  // SULVARO_ISCII_ISCII_ENCODER_H_
