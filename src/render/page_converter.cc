#include "render/page_converter.h"

#include "render/charset_sniffer.h"
#include "render/codec_renderers.h"
#include "render/html_renderer.h"
#include "render/line_renderer.h"
#include "render/text_renderer.h"

namespace sulvaro {
namespace {

// The renderer of the mode `options` ask for: the one place modes are
// chosen.  `scripts` is null when one table converts everything.
std::unique_ptr<PageRenderer> make_renderer(const Config& config, ScriptSwitch* scripts,
                                            const ConvertOptions& options) {
  using Coding = ConvertOptions::Coding;
  if (options.coding == Coding::kDecode)
    return std::make_unique<DecodingRenderer>(*scripts, options.faults);
  if (options.coding == Coding::kEncode)
    return std::make_unique<EncodingRenderer>(*scripts, options.html, options.faults);
  if (options.text) return std::make_unique<TextRenderer>(*scripts);
  if (options.html && scripts) return std::make_unique<HtmlRenderer>(*scripts);
  if (options.html) return std::make_unique<HtmlRenderer>(config);
  if (scripts) return std::make_unique<LineRenderer>(*scripts);
  return std::make_unique<LineRenderer>(config);
}

}  // namespace

PageConverter::PageConverter(const Config& config, const ConvertOptions& options)
    : options_(options) {
  if (options.text) {  // plain text always follows the page's scripts
    own_configs_ = std::make_unique<ScriptConfigs>();
    own_configs_->page_table = &config;
    scripts_ = std::make_unique<ScriptSwitch>(*own_configs_);
  }
  make_stages(config);
}

PageConverter::PageConverter(const ScriptConfigs& scripts, const ConvertOptions& options)
    : options_(options), scripts_(std::make_unique<ScriptSwitch>(scripts)) {
  make_stages(scripts_->page_config());
}

// The renderer of the mode, and the charset filter behind it.
void PageConverter::make_stages(const Config& config) {
  renderer_ = make_renderer(config, scripts_.get(), options_);
  read_unit_ = renderer_->read_unit();
  if (!options_.charset.empty())
    charset_ = std::make_unique<CharsetFilter>(options_.charset);
}

PageConverter::~PageConverter() = default;

std::string_view PageConverter::next_piece(TextReader& in) {
  return read_unit_.whole_lines ? in.next_line(piece_, read_unit_.limit)
                                : in.next_bytes(piece_, read_unit_.limit);
}

// Converts one piece, and says whether to go on.
ConvertStatus PageConverter::convert_checked(std::string_view piece, OutputSink& out) {
  probe_.feed(piece);
  ConvertStatus status = convert_piece(piece, out);
  if (status == ConvertStatus::kOk && out.error() != 0)
    status = ConvertStatus::kWriteError;
  if (status == ConvertStatus::kOk && stop_ != nullptr &&
      stop_->load(std::memory_order_relaxed))
    status = ConvertStatus::kStopped;
  return status;
}

// Starts the page: in a conversion that follows the page's scripts, finds
// its script, reading ahead for its charset declaration where it must,
// and converts what it read ahead.
ConvertStatus PageConverter::begin_page(TextReader& in, OutputSink& out) {
  probe_ = Utf8Probe();
  std::vector<std::string> held;
  if (scripts_) {
    const Script* script = options_.script;
    if (script == nullptr && !options_.text) {
      CharsetSniffer sniffer;
      size_t held_bytes = 0;
      while (!sniffer.found() && held_bytes < kSniffLimit) {
        const std::string_view piece = next_piece(in);
        if (piece.empty()) break;
        held.emplace_back(piece);
        held_bytes += piece.size();
        sniffer.feed(piece);
      }
      script = sniffer.script();
    }
    scripts_->start_page(script != nullptr ? *script : iscii_scripts()[0]);
  }
  renderer_->begin_page();
  if (charset_) charset_->begin_page();
  ConvertStatus status = ConvertStatus::kOk;
  for (size_t i = 0; i < held.size() && status == ConvertStatus::kOk; ++i)
    status = convert_checked(held[i], out);
  return status;
}

// Converts what `in` reads, beginning the page first when `begin`.
ConvertStatus PageConverter::convert_read(TextReader& in, bool begin, OutputSink& out) {
  ConvertStatus status = begin ? begin_page(in, out) : ConvertStatus::kOk;
  while (status == ConvertStatus::kOk) {
    const std::string_view piece = next_piece(in);
    if (piece.empty()) break;
    status = convert_checked(piece, out);
  }
  return status;
}

ConvertStatus PageConverter::convert(TextReader& in, OutputSink& out) {
  // Plain text and UTF-8 text are no DOS pages; HTML takes CR as a line
  // end.
  if (options_.text || options_.coding != ConvertOptions::Coding::kTables)
    in.keep_every_byte();
  if (options_.html) in.keep_cr();
  ConvertStatus status = convert_read(in, true, out);
  if (status == ConvertStatus::kOk && in.error() != 0) status = ConvertStatus::kReadError;
  if (status == ConvertStatus::kOk) {
    finish(out);
    if (renderer_->fault()) status = ConvertStatus::kTextFault;
  } else {
    abandon_page();
  }
  if (!out.flush()) status = ConvertStatus::kWriteError;
  return status;
}

ConvertStatus PageConverter::feed(std::string_view bytes, OutputSink& out) {
  keep_fed(bytes);
  const bool sniffing = scripts_ && options_.script == nullptr && !options_.text;
  if (!fed_begun_ && sniffing && fed_.size() < kSniffLimit + read_unit_.limit)
    return ConvertStatus::kOk;
  const ConvertStatus status = convert_fed(whole_pieces_fed(), out);
  if (status != ConvertStatus::kOk) {
    abandon_page();
    forget_fed();
  }
  return status;
}

ConvertStatus PageConverter::end(OutputSink& out) {
  ConvertStatus status = convert_fed(fed_.size(), out);
  if (status == ConvertStatus::kOk) {
    finish(out);
    if (renderer_->fault()) status = ConvertStatus::kTextFault;
  } else {
    abandon_page();
  }
  forget_fed();
  if (!out.flush()) status = ConvertStatus::kWriteError;
  return status;
}

void PageConverter::forget_fed() {
  fed_.clear();
  fed_cr_ = fed_ended_ = fed_begun_ = false;
}

// Keeps `bytes` as a TextReader would deliver them.
void PageConverter::keep_fed(std::string_view bytes) {
  if (options_.text || options_.coding != ConvertOptions::Coding::kTables) {
    fed_.append(bytes);
    return;
  }
  while (!bytes.empty() && !fed_ended_) {
    if (fed_cr_) {  // the byte after a CR goes as it is
      fed_ += bytes[0];
      bytes.remove_prefix(1);
      fed_cr_ = false;
      continue;
    }
    const size_t special = bytes.find_first_of("\r\x1a");
    fed_.append(bytes.substr(0, special));
    if (special == bytes.npos) break;
    fed_cr_ = bytes[special] == '\r';
    if (fed_cr_ && options_.html) fed_ += '\r';  // HTML takes CR as a line end
    fed_ended_ = !fed_cr_;
    bytes.remove_prefix(special + 1);
  }
}

// How many of the fed bytes make pieces that no later byte changes:
// whole lines and whole pieces of the line mode, every byte in the others.
size_t PageConverter::whole_pieces_fed() const {
  if (!read_unit_.whole_lines) return fed_.size();
  const size_t line_start = fed_.rfind('\n') + 1;  // 0 without a line end
  const size_t rest = fed_.size() - line_start;
  return line_start + rest - rest % read_unit_.limit;
}

// Converts the first `size` bytes fed, beginning the page first.
ConvertStatus PageConverter::convert_fed(size_t size, OutputSink& out) {
  TextReader in(std::string_view(fed_).substr(0, size));
  in.keep_every_byte();  // the DOS rules were applied as they came
  const ConvertStatus status = convert_read(in, !fed_begun_, out);
  fed_begun_ = true;
  fed_.erase(0, size);
  return status;
}

ConvertStatus PageConverter::convert_piece(std::string_view bytes, OutputSink& out) {
  if (!renderer_->feed(bytes, destination(out))) {
    pass_on(out, true);  // what came before the fault
    return renderer_->fault() ? ConvertStatus::kTextFault : ConvertStatus::kRunTooLong;
  }
  pass_on(out);
  return ConvertStatus::kOk;
}

// Hands staged text to the charset filter, and the sink its buffer.  The
// filter takes it in batches of kFilterBatch bytes but at the end of the
// page (`all`): the line mode stages a line at a time, and the filter's
// cost is much per call.
void PageConverter::pass_on(OutputSink& out, bool all) {
  if (charset_ && (all || stage_.size() >= kFilterBatch)) {
    charset_->feed(stage_.view(), out.buffer());
    stage_.clear();
  }
  out.appended();
}

void PageConverter::finish(OutputSink& out) {
  renderer_->finish(destination(out));
  pass_on(out, true);
  if (charset_) {
    charset_->finish(out.buffer());
    out.appended();
  }
}

// Starts afresh after a page that could not be finished.
void PageConverter::abandon_page() {
  ByteBuffer discarded;
  renderer_->finish(discarded);
  if (charset_) charset_->finish(discarded);
  stage_.clear();
}

const Script* PageConverter::page_script() const {
  return scripts_ ? &scripts_->page_script() : nullptr;
}

std::vector<const Script*> PageConverter::missing_tables() const {
  return scripts_ ? scripts_->missing() : std::vector<const Script*>();
}

}  // namespace sulvaro
