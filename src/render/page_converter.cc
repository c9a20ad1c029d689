#include "render/page_converter.h"

#include "render/html_renderer.h"
#include "render/line_renderer.h"

namespace sulvaro {
namespace {

// The renderer of the mode `options` ask for: the one place modes are
// chosen.
std::unique_ptr<PageRenderer> make_renderer(const Config& config,
                                            const ConvertOptions& options) {
  if (options.html) return std::make_unique<HtmlRenderer>(config);
  return std::make_unique<LineRenderer>(config);
}

}  // namespace

PageConverter::PageConverter(const Config& config, const ConvertOptions& options)
    : renderer_(make_renderer(config, options)), read_unit_(renderer_->read_unit()) {
  if (!options.charset.empty())
    charset_ = std::make_unique<CharsetFilter>(options.charset);
}

ConvertStatus PageConverter::convert(TextReader& in, OutputSink& out) {
  ConvertStatus status = ConvertStatus::kOk;
  while (status == ConvertStatus::kOk) {
    const std::string_view piece = read_unit_.whole_lines
                                       ? in.next_line(piece_, read_unit_.limit)
                                       : in.next_bytes(piece_, read_unit_.limit);
    if (piece.empty()) break;
    status = convert_piece(piece, out);
    if (status == ConvertStatus::kOk && out.error() != 0)
      status = ConvertStatus::kWriteError;
    if (status == ConvertStatus::kOk && stop_ != nullptr &&
        stop_->load(std::memory_order_relaxed))
      status = ConvertStatus::kStopped;
  }
  if (status == ConvertStatus::kOk && in.error() != 0) status = ConvertStatus::kReadError;
  if (status == ConvertStatus::kOk) {
    finish(out);
  } else {
    abandon_page();
  }
  if (!out.flush()) status = ConvertStatus::kWriteError;
  return status;
}

ConvertStatus PageConverter::convert_piece(std::string_view bytes, OutputSink& out) {
  if (!renderer_->feed(bytes, destination(out))) return ConvertStatus::kRunTooLong;
  pass_on(out);
  return ConvertStatus::kOk;
}

// Hands staged text to the charset filter, and the sink its buffer.
void PageConverter::pass_on(OutputSink& out) {
  if (charset_) {
    charset_->feed(stage_.view(), out.buffer());
    stage_.clear();
  }
  out.appended();
}

void PageConverter::finish(OutputSink& out) {
  renderer_->finish(destination(out));
  pass_on(out);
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

}  // namespace sulvaro
