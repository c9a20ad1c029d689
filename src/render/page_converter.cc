#include "render/page_converter.h"

#include "render/line_splitter.h"

namespace sulvaro {

PageConverter::PageConverter(const Config& config, ConvertOptions options)
    : config_(config), runs_(config.table) {
  if (options.html) html_ = std::make_unique<HtmlConverter>(config, runs_);
  if (!options.charset.empty())
    charset_ = std::make_unique<CharsetFilter>(options.charset);
}

ConvertStatus PageConverter::convert(TextReader& in, OutputSink& out) {
  // HTML-aware pages are read in blocks, whole lines or not.
  constexpr size_t kBlockSize = 64 * 1024;
  ConvertStatus status = ConvertStatus::kOk;
  while (status == ConvertStatus::kOk) {
    const std::string_view line = html_ ? in.next_bytes(line_, kBlockSize)
                                        : in.next_line(line_, kPieceLimit);
    if (line.empty()) break;
    status = convert_line(line, out);
    if (status == ConvertStatus::kOk && out.error() != 0)
      status = ConvertStatus::kWriteError;
    if (status == ConvertStatus::kOk && stop_ != nullptr &&
        stop_->load(std::memory_order_relaxed))
      status = ConvertStatus::kStopped;
  }
  if (status == ConvertStatus::kOk && in.error() != 0)
    status = ConvertStatus::kReadError;
  if (status == ConvertStatus::kOk) {
    finish(out);
  } else {
    abandon_page();
  }
  if (!out.flush()) status = ConvertStatus::kWriteError;
  return status;
}

ConvertStatus PageConverter::convert_line(std::string_view line,
                                          OutputSink& out) {
  if (html_) {
    html_->feed(line, destination(out));
  } else if (!render_line(config_, line, state_, runs_, destination(out))) {
    return ConvertStatus::kRunTooLong;
  }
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
  if (html_) {
    html_->finish(destination(out));
  } else if (state_.font_open) {
    destination(out) += "</FONT>";
  }
  state_ = MarkupState();
  pass_on(out);
  if (charset_) {
    charset_->finish(out.buffer());
    out.appended();
  }
}

// Starts afresh after a page that could not be finished.
void PageConverter::abandon_page() {
  ByteBuffer discarded;
  if (html_) html_->finish(discarded);
  if (charset_) charset_->finish(discarded);
  stage_.clear();
  state_ = MarkupState();
}

}  // namespace sulvaro
