#include "render/page_converter.h"

#include "render/line_splitter.h"

namespace sulvaro {

size_t read_piece(TextReader& in, std::string& line) {
  line.clear();
  return in.read_line(line, PageConverter::kPieceLimit);
}

PageConverter::PageConverter(const Config& config) : config_(config) {}

ConvertStatus PageConverter::convert(TextReader& in, OutputSink& out) {
  ConvertStatus status = ConvertStatus::kOk;
  while (status == ConvertStatus::kOk && read_piece(in, line_) != 0) {
    status = convert_line(line_, out);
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
    state_ = MarkupState();
  }
  if (!out.flush()) status = ConvertStatus::kWriteError;
  return status;
}

ConvertStatus PageConverter::convert_line(std::string_view line,
                                          OutputSink& out) {
  if (!render_line(config_, line, state_, scratch_, out.buffer()))
    return ConvertStatus::kRunTooLong;
  out.appended();
  return ConvertStatus::kOk;
}

void PageConverter::finish(OutputSink& out) {
  if (state_.font_open) out.append("</FONT>");
  state_ = MarkupState();
}

}  // namespace sulvaro
