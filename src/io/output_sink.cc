#include "io/output_sink.h"

#include <cerrno>

namespace sulvaro {

OutputSink::OutputSink(std::FILE* file) : file_(file), buffer_(&own_buffer_) {
  own_buffer_.reserve(kFlushSize * 2);
}

OutputSink::OutputSink(std::string& target) : buffer_(&target) {}

OutputSink::~OutputSink() { flush(); }

bool OutputSink::flush() {
  if (file_ == nullptr) return true;  // the target holds everything
  if (error_ == 0 && !own_buffer_.empty()) {
    errno = 0;
    if (std::fwrite(own_buffer_.data(), 1, own_buffer_.size(), file_) !=
            own_buffer_.size() ||
        std::fflush(file_) != 0)
      error_ = errno != 0 ? errno : EIO;
  }
  // After a failure nothing more can be written: drop what is buffered.
  own_buffer_.clear();
  return error_ == 0;
}

}  // namespace sulvaro
