// sulvaro: ISCII web pages and text into the glyphs of a display font or
// into UTF-8, from C++.  This header is the library's whole interface.
//
// Converting a page held in memory with the built-in Unicode tables (the
// command line's --unicode --html):
//
//   #include <sulvaro/sulvaro.h>
//
//   sulvaro::Options options;
//   options.html = true;
//   sulvaro::Converter converter = sulvaro::Converter::unicode(options);
//   std::string page = converter.convert("<P>\xb3\xda\xcf</P>\n");
//   // a UTF-8 page: <META CHARSET="utf-8"> first, then <P><FONT ...>कार</FONT></P>
//
// With a font specification file, whose errors come back as values:
//
//   sulvaro::Converter converter("/usr/share/sulvaro/tables/devanagari.fontspec");
//   if (!converter.ok()) {
//     std::cerr << converter.error() << "\n";  // "...: No such file or directory"
//     return 1;
//   }
//
// A page that arrives in pieces (from a socket, a decompressor):
//
//   std::string out;
//   while (read_some(piece)) converter.feed(piece, out);  // out grows as it can
//   converter.finish(out);  // out now holds what convert() gives for the page
//
// Decoding ISCII text into UTF-8, as ICU's ISCII converter does:
//
//   sulvaro::Decoder decoder("x-iscii-be");  // Bengali, until ATR codes switch
//   std::string text;
//   sulvaro::DecodeError error;
//   decoder.decode("\xb3\xda", true, text, error);  // text == "কা"
//
// And back, UTF-8 text into ISCII, as ICU's ISCII converter writes it:
//
//   sulvaro::Encoder encoder("x-iscii-de");  // a reader starts in Devanagari
//   std::string iscii;
//   sulvaro::EncodeError fault;
//   encoder.encode("कार কার", true, iscii, fault);
//   // iscii == "\xef\x42\xb3\xda\xcf \xef\x43\xb3\xda\xcf": an ATR code names
//   // each script as it begins
//
// Threads: a Converter, Decoder or Encoder holds the state of the page or text it
// is working on, so each thread uses its own; converters made from the
// same file share nothing and may run at once.  Nothing here prints,
// reads the standard streams or ends the process.
#ifndef SULVARO_SULVARO_H_
#define SULVARO_SULVARO_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sulvaro {

// The library's version, "MAJOR.MINOR.PATCH".
const char* version();

// The charset names of ISCII text that pages use, each naming its script:
// "x-iscii-de", "iscii-dev", "windows-57002" ...; Decoder and
// Options::script take them, and the script names ("bengali") too.
std::vector<std::string> charset_names();

// The charset name of the ISCII text of a script, which Encoder writes
// and pages declare: "x-iscii-be" for "bengali", "iscii-bng" or
// "x-iscii-as"; empty for a name that names no script.
std::string charset_name(std::string_view script);

// How pages are converted: the command line's options of the same names.
struct Options {
  bool html = false;  // the HTML-aware rules (--html)
  bool text = false;  // plain text: no markup added or looked for (--text)
  // The character set the converted page declares (--charset); empty for
  // none.  A Unicode converter with `html` declares "utf-8" unless told.
  std::string charset;
  // The page's script (--script): "bengali", or a charset name such as
  // "x-iscii-be"; empty for the one its charset declaration names, or
  // Devanagari.
  std::string script;
};

class Converter {
 public:
  // Converts with the font specification file at `fontspec` and the
  // table file it names.  ok() tells whether they loaded.
  explicit Converter(const std::string& fontspec, const Options& options = {});

  // Converts with the built-in Unicode tables, each script with its own.
  static Converter unicode(const Options& options = {});

  Converter(Converter&&) noexcept;
  Converter& operator=(Converter&&) noexcept;
  ~Converter();

  // Whether the converter is ready; else error() says why, as the command
  // line says it: "devanagari.table: No such file or directory",
  // "unknown script 'klingon' (devanagari, ...)".  A converter that was
  // moved from is not ready, and says so; one that ran out of memory
  // says that, and is not ready either.
  bool ok() const { return state_ != nullptr; }
  const std::string& error() const;

  // What kind of failure error() describes, for callers that answer each
  // in its own way (the Python module raises ValueError, OSError or
  // sulvaro.Error): options that do not go together, a script that does
  // not exist, a misuse; a file that could not be opened or read, whose
  // errno value is error_number(); anything else (a table that cannot be
  // used, memory).
  enum class ErrorKind { kNone, kUsage, kFile, kOther };
  ErrorKind error_kind() const;
  int error_number() const { return ok() ? 0 : error_number_; }
  // The file of a kFile or table failure, as the caller or the font
  // specification file gave it.
  const std::string& error_file() const { return error_file_; }

  // Converts a whole page; empty when !ok().
  std::string convert(std::string_view page);

  // Converts a page that arrives in pieces cut anywhere: each call appends
  // to `out` what can be converted so far; finish() appends the rest and
  // readies the converter for the next page.
  void feed(std::string_view bytes, std::string& out);
  void finish(std::string& out);

 private:
  struct State;
  Converter() = default;
  std::unique_ptr<State> state_;
  std::string error_;
  ErrorKind error_kind_ = ErrorKind::kOther;
  int error_number_ = 0;
  std::string error_file_;
};

// Bytes that are not ISCII text where they stand: [start, end) of the
// bytes given to Decoder::decode().  A byte left from an earlier call (an
// ATR that the text ends after) has start == end == 0, and `bytes` holds
// it.
struct DecodeError {
  size_t start = 0;
  size_t end = 0;
  std::string bytes;
  std::string reason;  // "a letter the script lacks", ...
};

class Decoder {
 public:
  // Decodes text that begins in `script` (a script or charset name, as
  // Options::script); ok() tells whether the name is known.
  explicit Decoder(std::string_view script = "devanagari");
  Decoder(Decoder&&) noexcept;
  Decoder& operator=(Decoder&&) noexcept;
  ~Decoder();

  // As Converter's: false for an unknown name and after a move.
  bool ok() const { return state_ != nullptr; }
  const std::string& error() const;

  // Appends the UTF-8 text of `bytes` to `out`; `last` says that no bytes
  // follow.  Text may be cut anywhere between calls: what waits for the
  // next byte (a letter a nukta may follow) comes with a later call.
  // False at the first bytes that are not ISCII text, with `error` saying
  // which; the caller writes what it likes for them (ICU writes U+FFFD)
  // and calls again with the bytes after error.end.
  bool decode(std::string_view bytes, bool last, std::string& out, DecodeError& error);

  // Forgets the text decoded so far.
  void reset();

  // What the decoder remembers between calls (the script ATR codes
  // switched to, the letters that wait for the next byte) as a number
  // below 2^29, and back, for file positions that keep a decoder's state
  // (Python's tell() and seek()):
  //
  //   uint32_t saved = decoder.state();     // after some text
  //   ...
  //   decoder.set_state(saved);             // decodes on as it did then
  //
  // 0 for a fresh decoder.  set_state() is false, changing nothing, for a
  // number no decoder gives, and when !ok().
  uint32_t state() const;
  bool set_state(uint32_t state);

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::string error_;
};

// Text that ISCII cannot carry: [start, end) of the text given to
// Encoder::encode(), and the text itself.  A fault that began in an
// earlier call (a character cut between calls, a Gurmukhi ADDAK that the
// text ended after) has start == 0 and held > 0: the first `held` bytes
// of `bytes` came before.
struct EncodeError {
  size_t start = 0;
  size_t end = 0;
  size_t held = 0;
  std::string bytes;
  std::string reason;  // "a letter the script lacks", ...
};

class Encoder {
 public:
  // Encodes text for a reader that begins in `script` (a script or
  // charset name, as Options::script); ok() tells whether it is known.
  // Each letter is written in the script of its Unicode block, with an ATR
  // code where the script changes, and after each line end, as ICU does.
  explicit Encoder(std::string_view script = "devanagari");
  Encoder(Encoder&&) noexcept;
  Encoder& operator=(Encoder&&) noexcept;
  ~Encoder();

  // As Converter's: false for an unknown name and after a move.
  bool ok() const { return state_ != nullptr; }
  const std::string& error() const;

  // Appends the ISCII bytes of the UTF-8 `text` to `out`; `last` says
  // that no text follows.  Text may be cut anywhere between calls.  False
  // at the first text that ISCII cannot carry (a letter the script lacks,
  // any other character from U+00A1 up but ZWJ and ZWNJ, bytes that are no
  // UTF-8), with `error` saying which; the caller writes what it likes for
  // them (ICU writes 0x1A) and calls again with the text after error.end:
  //
  //   size_t at = 0;
  //   while (!encoder.encode(text.substr(at), true, out, fault)) {
  //     out += '\x1a';
  //     at += fault.end;
  //   }
  //
  // Where ICU's converter drops a character unsaid (a ZWNJ after no
  // virama, an ADDAK before no consonant) it is an error here, and the
  // danda, which ICU writes in Devanagari text only, is written in every
  // script (in Devanagari, with ATR codes round it), so that decoding
  // gives the text back.
  bool encode(std::string_view text, bool last, std::string& out, EncodeError& error);

  // Forgets the text encoded so far.
  void reset();

  // What the encoder remembers between calls, as a number (0 for a fresh
  // encoder), and back; set_state() is false, changing nothing, for a
  // number no encoder gives, and when !ok().
  uint64_t state() const;
  bool set_state(uint64_t state);

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::string error_;
};

}  // namespace sulvaro

#endif  // SULVARO_SULVARO_H_
