// The library's interface (include/sulvaro/sulvaro.h) over the layers
// below: the configurations, the page converter and the ISCII decoder.
#include "sulvaro/sulvaro.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "config/builtin_tables.h"
#include "config/config.h"
#include "config/script_configs.h"
#include "io/output_sink.h"
#include "io/text_reader.h"
#include "iscii/iscii_decoder.h"
#include "iscii/script_names.h"
#include "render/page_converter.h"

namespace sulvaro {

const char* version() { return SULVARO_VERSION; }

std::vector<std::string> charset_names() {
  const std::vector<std::string_view> names = iscii_charset_names();
  return {names.begin(), names.end()};
}

// The loaded tables, and a converter that reads them.
struct Converter::State {
  std::array<Config, 9> builtin;  // the Unicode tables, by script
  Config config;                  // or one font specification file's
  ScriptConfigs scripts;
  std::unique_ptr<PageConverter> converter;
};

namespace {

// The options of the page converter; false, with `error` set, for a
// script name that names no script.
bool convert_options(const Options& options, bool unicode, ConvertOptions& out,
                     std::string& error) {
  out.html = options.html;
  out.text = options.text;
  out.charset = options.charset;
  if (unicode && options.html && out.charset.empty()) out.charset = "utf-8";
  if (!options.script.empty() && (out.script = script_named(options.script)) == nullptr) {
    error = "sulvaro: " + unknown_script_message(options.script);
    return false;
  }
  return true;
}

}  // namespace

Converter::Converter(const std::string& fontspec, const Options& options) {
  ConvertOptions convert;
  if (!convert_options(options, false, convert, error_)) return;
  auto state = std::make_unique<State>();
  if (const std::optional<LoadError> error = load_config(fontspec, state->config)) {
    error_ = error->message();
    return;
  }
  // As on the command line: plain text, and a page whose script is
  // given, follow the page's scripts; the file's table converts them all.
  if (options.text || convert.script != nullptr) {
    state->scripts.page_table = &state->config;
    state->converter = std::make_unique<PageConverter>(state->scripts, convert);
  } else {
    state->converter = std::make_unique<PageConverter>(state->config, convert);
  }
  state_ = std::move(state);
}

Converter Converter::unicode(const Options& options) {
  Converter converter;
  ConvertOptions convert;
  if (!convert_options(options, true, convert, converter.error_)) return converter;
  auto state = std::make_unique<State>();
  for (const Script& script : iscii_scripts()) {
    state->builtin[script.number] = builtin_config(script);
    state->scripts.by_script[script.number] = &state->builtin[script.number];
  }
  state->converter = std::make_unique<PageConverter>(state->scripts, convert);
  converter.state_ = std::move(state);
  return converter;
}

Converter::Converter(Converter&&) noexcept = default;
Converter& Converter::operator=(Converter&&) noexcept = default;
Converter::~Converter() = default;

std::string Converter::convert(std::string_view page) {
  std::string result;
  if (!ok()) return result;
  TextReader in(page);
  OutputSink out(result);
  // Reading memory and writing a string cannot fail, and the line mode's
  // pieces are never too long.
  state_->converter->convert(in, out);
  return result;
}

void Converter::feed(std::string_view bytes, std::string& out) {
  if (!ok()) return;
  OutputSink sink(out);
  state_->converter->feed(bytes, sink);
}

void Converter::finish(std::string& out) {
  if (!ok()) return;
  OutputSink sink(out);
  state_->converter->end(sink);
}

struct Decoder::State {
  explicit State(const Script& script) : decoder(script) {}
  IsciiDecoder decoder;
  IsciiDecoder::Error error;
};

Decoder::Decoder(std::string_view script) {
  if (const Script* found = script_named(script)) {
    state_ = std::make_unique<State>(*found);
  } else {
    error_ = "sulvaro: " + unknown_script_message(script);
  }
}

Decoder::Decoder(Decoder&&) noexcept = default;
Decoder& Decoder::operator=(Decoder&&) noexcept = default;
Decoder::~Decoder() = default;

bool Decoder::decode(std::string_view bytes, bool last, std::string& out,
                     DecodeError& error) {
  if (!ok()) {
    error = {0, bytes.size(), std::string(bytes), error_};
    return false;
  }
  if (state_->decoder.decode(bytes, last, out, state_->error)) return true;
  error.start = state_->error.start;
  error.end = state_->error.end;
  error.bytes = state_->error.bytes;
  error.reason = state_->error.reason;
  return false;
}

void Decoder::reset() {
  if (ok()) state_->decoder.reset();
}

}  // namespace sulvaro
