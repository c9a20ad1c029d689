#include "io/output_sink.h"

#include <cerrno>

namespace sulvaro {

OutputSink::OutputSink(std::FILE* file) : file_(file) { buffer_.reserve(kFlushSize * 2); }

OutputSink::OutputSink(std::string& target) : target_(&target) {}

OutputSink::~OutputSink() { flush(); }

bool OutputSink::flush() {
  if (target_ != nullptr) {
    target_->append(buffer_.view());
  } else if (error_ == 0 && !buffer_.empty()) {
    errno = 0;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size() ||
        std::fflush(file_) != 0)
      error_ = errno != 0 ? errno : EIO;
  }
  // After a failure nothing more can be written: drop what is buffered.
  buffer_.clear();
  return error_ == 0;
}

}  // namespace sulvaro
