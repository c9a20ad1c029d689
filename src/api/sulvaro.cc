// The library's interface (include/sulvaro/sulvaro.h) over the layers
// below: the configurations, the page converter and the ISCII decoder
// and encoder.
#include "sulvaro/sulvaro.h"

#include <array>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "config/builtin_tables.h"
#include "config/config.h"
#include "config/script_configs.h"
#include "io/error_text.h"
#include "io/output_sink.h"
#include "io/text_reader.h"
#include "iscii/iscii_decoder.h"
#include "iscii/iscii_encoder.h"
#include "iscii/script_names.h"
#include "render/convert_request.h"
#include "render/page_converter.h"

namespace sulvaro {

const char* version() { return SULVARO_VERSION; }

// Copies each name into an owned string for the caller.
std::vector<std::string> charset_names() {
  const std::vector<std::string_view> names = iscii_charset_names();
  return {names.begin(), names.end()};
}

// An unknown script yields the empty string rather than an error; otherwise it yields the charset
// name of the script that script_named finds.
std::string charset_name(std::string_view script) {
  const Script* found = script_named(script);
  return found == nullptr ? "" : std::string(charset_name_of(*found));
}

// The loaded tables, and a converter that reads them.
struct Converter::State {
  // Indexed by Script::number in unicode(), so each built-in script's number must be below 9.
  std::array<Config, 9> builtin;  // the Unicode tables, by script
  Config config;                  // or one font specification file's
  // Holds pointers into builtin or config of this same State, which is why the State sits behind a
  // unique_ptr: moving a Converter moves only that pointer, so those addresses stay put.
  ScriptConfigs scripts;
  std::unique_ptr<PageConverter> converter;
};

namespace {

// The options of the page converter, as the command line settles them;
// false, with `error` set, for options it refuses.
bool convert_options(const Options& options, bool unicode, ConvertOptions& out,
                     std::string& error) {
  // Only these five fields are copied; settle_options does the refusing, and an empty reason means
  // the options were accepted.
  ConvertRequest request;
  request.html = options.html;
  request.text = options.text;
  request.unicode = unicode;
  request.charset = options.charset;
  request.script = options.script;
  // The reason gets the library's prefix, as in "sulvaro: option '--charset' needs a character set
  // name, not 'utf 8'".
  if (const std::string why = settle_options(request, out); !why.empty()) {
    error = "sulvaro: " + why;
    return false;
  }
  return true;
}

// What error() says of an object with no state and no error of its own.
const std::string& moved_from_error() {
  // Static, so the reference that error() returns stays valid after the call.
  static const std::string error =
      "sulvaro: this object was moved from; it converts nothing";
  return error;
}

// Runs `work`, and turns an exception that escapes it (memory that could
// not be had) into `error`, dropping `state`: nothing thrown leaves the
// library.  False when it failed.
template <typename StatePointer, typename Work>
bool guarded(StatePointer& state, std::string& error, Work&& work) {
  try {
    work();
    return true;
  } catch (const std::bad_alloc&) {
    error = "sulvaro: out of memory";
  } catch (const std::exception& exception) {
    error = std::string("sulvaro: ") + exception.what();
  }
  // Both catch arms fall through to this, so after any thrown failure the object has no state, as
  // if it were moved from, and later calls return at once.
  state.reset();
  return false;
}

}  // namespace

// Checks run in order: options, then the path's NUL byte, then loading. Each failure returns with
// error_ and error_kind_ set and state_ left empty.
Converter::Converter(const std::string& fontspec, const Options& options) {
  guarded(state_, error_, [&] {
    ConvertOptions convert;
    // kUsage covers the two checks that follow; a load failure overwrites it.
    error_kind_ = ErrorKind::kUsage;
    if (!convert_options(options, false, convert, error_)) return;
    // Checked before any State is built; the message shows the path through shown_name.
    if (fontspec.find('\0') != std::string::npos) {
      error_ = "sulvaro: " + shown_name(fontspec) + ": a path cannot hold a NUL byte";
      return;
    }
    auto state = std::make_unique<State>();
    // load_config fills the new State's config; on failure that State is dropped when the lambda
    // returns.
    if (const std::optional<LoadError> error = load_config(fontspec, state->config)) {
      error_ = error->message();
      // Only a system error carries an error number and counts as kFile; a missing file gives
      // "path: No such file or directory", as the test expects.
      const bool file = error->kind == LoadError::Kind::kSystem;
      error_kind_ = file ? ErrorKind::kFile : ErrorKind::kOther;
      error_number_ = file ? error->error_number : 0;
      error_file_ = error->path;
      return;
    }
    error_kind_ = ErrorKind::kOther;  // what may fail from here: memory
    // As on the command line: plain text, and a page whose script is
    // given, follow the page's scripts; the file's table converts them all.
    if (options.text || convert.script != nullptr) {
      state->scripts.page_table = &state->config;
      state->converter = std::make_unique<PageConverter>(state->scripts, convert);
    } else {
      // Otherwise the converter reads the single file table directly.
      state->converter = std::make_unique<PageConverter>(state->config, convert);
    }
    // Published only once every step has succeeded, so a half-built State never becomes visible.
    state_ = std::move(state);
  });
}

// Starts from a Converter with no state and fills it inside the lambda; error_kind_ goes from
// kUsage to kOther once the options are accepted.
Converter Converter::unicode(const Options& options) {
  Converter converter;
  guarded(converter.state_, converter.error_, [&] {
    ConvertOptions convert;
    converter.error_kind_ = ErrorKind::kUsage;
    if (!convert_options(options, true, convert, converter.error_)) return;
    converter.error_kind_ = ErrorKind::kOther;
    auto state = std::make_unique<State>();
    for (const Script& script : iscii_scripts()) {
      // Each script's table is built in place inside builtin, and by_script points at that slot.
      state->builtin[script.number] = builtin_config(script);
      state->scripts.by_script[script.number] = &state->builtin[script.number];
    }
    state->converter = std::make_unique<PageConverter>(state->scripts, convert);
    converter.state_ = std::move(state);
  });
  // Returned by value; the State is moved only through its pointer, so the pointers held in
  // scripts stay valid.
  return converter;
}

Converter::Converter(Converter&&) noexcept = default;
Converter& Converter::operator=(Converter&&) noexcept = default;
Converter::~Converter() = default;

const std::string& Converter::error() const {
  // An object that was moved from has neither state nor error text, so it gets the fixed message;
  // a failed one keeps its own.
  return ok() || !error_.empty() ? error_ : moved_from_error();
}

Converter::ErrorKind Converter::error_kind() const {
  if (ok()) return ErrorKind::kNone;
  return error_.empty() ? ErrorKind::kUsage : error_kind_;  // moved from: a misuse
}

// Converts a whole page in one call; if an exception escapes, result is cleared so no partial page
// comes back, and the state is dropped.
std::string Converter::convert(std::string_view page) {
  std::string result;
  if (!ok()) return result;
  // Reading memory and writing a string cannot fail, and the line mode's
  // pieces are never too long.
  if (!guarded(state_, error_, [&] {
        TextReader in(page);
        OutputSink out(result);
        state_->converter->convert(in, out);
      }))
    result.clear();
  return result;
}

// Appends to out whatever the converter writes for these bytes; finish writes the rest. The test
// expects a page fed byte by byte, then finished, to equal convert's output.
void Converter::feed(std::string_view bytes, std::string& out) {
  if (!ok()) return;
  guarded(state_, error_, [&] {
    OutputSink sink(out);
    state_->converter->feed(bytes, sink);
  });
}

// Comes after the last feed; end() writes what the converter still holds.
void Converter::finish(std::string& out) {
  if (!ok()) return;
  guarded(state_, error_, [&] {
    OutputSink sink(out);
    state_->converter->end(sink);
  });
}

// The decoder and the slot it reports its last error in, kept together so decode can copy that
// error out.
struct Decoder::State {
  explicit State(const Script& script) : decoder(script) {}
  IsciiDecoder decoder;
  IsciiDecoder::Error error;
};

// An unknown script name leaves state_ empty and sets the unknown-script message.
Decoder::Decoder(std::string_view script) {
  guarded(state_, error_, [&] {
    if (const Script* found = script_named(script)) {
      state_ = std::make_unique<State>(*found);
    } else {
      error_ = "sulvaro: " + unknown_script_message(script);
    }
  });
}

Decoder::Decoder(Decoder&&) noexcept = default;
Decoder& Decoder::operator=(Decoder&&) noexcept = default;
Decoder::~Decoder() = default;

const std::string& Decoder::error() const {
  return ok() || !error_.empty() ? error_ : moved_from_error();
}

bool Decoder::decode(std::string_view bytes, bool last, std::string& out,
                     DecodeError& error) {
  bool decoded = false;
  // When ok() is false, && skips guarded, so ran is false.
  const bool ran = ok() && guarded(state_, error_, [&] {
                     decoded = state_->decoder.decode(bytes, last, out, state_->error);
                   });
  if (!ran) {
    // With no state, the whole input counts as the bad span: start 0 and end its size, so end is 1
    // for a one-byte input, as the test checks.
    error = {0, bytes.size(), std::string(bytes), this->error()};
    return false;
  }
  if (decoded) return true;
  // Copies the inner decoder's error field by field into the public DecodeError.
  error.start = state_->error.start;
  error.end = state_->error.end;
  error.bytes = state_->error.bytes;
  error.reason = state_->error.reason;
  return false;
}

void Decoder::reset() {
  if (ok()) state_->decoder.reset();
}

uint32_t Decoder::state() const { return ok() ? state_->decoder.state() : 0; }

// False when the decoder is empty or refuses the value.
bool Decoder::set_state(uint32_t state) {
  return ok() && state_->decoder.set_state(state);
}

// The encoder and the slot it reports its last error in, side by side as in Decoder::State.
struct Encoder::State {
  explicit State(const Script& script) : encoder(script) {}
  IsciiEncoder encoder;
  IsciiEncoder::Error error;
};

Encoder::Encoder(std::string_view script) {
  guarded(state_, error_, [&] {
    if (const Script* found = script_named(script)) {
      state_ = std::make_unique<State>(*found);
    } else {
      error_ = "sulvaro: " + unknown_script_message(script);
    }
  });
}

Encoder::Encoder(Encoder&&) noexcept = default;
Encoder& Encoder::operator=(Encoder&&) noexcept = default;
Encoder::~Encoder() = default;

const std::string& Encoder::error() const {
  return ok() || !error_.empty() ? error_ : moved_from_error();
}

bool Encoder::encode(std::string_view text, bool last, std::string& out,
                     EncodeError& error) {
  bool encoded = false;
  const bool ran = ok() && guarded(state_, error_, [&] {
                     encoded = state_->encoder.encode(text, last, out, state_->error);
                   });
  if (!ran) {
    error = {0, text.size(), 0, std::string(text), this->error()};
    return false;
  }
  if (encoded) return true;
  const IsciiEncoder::Error& found = state_->error;
  // Aggregate initialisation in the order start, end, held, bytes, reason, which must match
  // EncodeError's field order.
  error = {found.start, found.end, found.held, found.bytes, found.reason};
  return false;
}

void Encoder::reset() {
  if (ok()) state_->encoder.reset();
}

// The encoder's state is 64 bits wide, against the decoder's 32; an empty encoder reports 0.
uint64_t Encoder::state() const { return ok() ? state_->encoder.state() : 0; }

bool Encoder::set_state(uint64_t state) {
  return ok() && state_->encoder.set_state(state);
}

}  // namespace sulvaro
