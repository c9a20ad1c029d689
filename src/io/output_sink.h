// Where converted text goes: a file (standard output, a page being
// written) or a string, through one buffer.
//
// A sink never ends the program and never prints: the first failed write
// is recorded, later output is dropped, and the caller asks error() when
// it wants to know.  Callers that build text in place append straight to
// buffer() and then call appended(), which writes the buffer out once it
// is large (to a file, in writes of a quarter of a megabyte), or at once
// (to a string).
//
//   std::string page;
//   OutputSink sink(page);
//   sink.append("<P>");
//   sink.flush();  // page == "<P>"
#ifndef SULVARO_IO_OUTPUT_SINK_H_
#define SULVARO_IO_OUTPUT_SINK_H_

#include <cstdio>
#include <string>
#include <string_view>

#include "io/byte_buffer.h"

namespace sulvaro {

class OutputSink {
 public:
  // Writes to `file`, which the caller keeps open and closes.
  explicit OutputSink(std::FILE* file);

  // Appends to `target`, which the caller keeps alive.
  explicit OutputSink(std::string& target);

  OutputSink(const OutputSink&) = delete;
  OutputSink& operator=(const OutputSink&) = delete;

  // Writes out what is still buffered; call flush() first to learn
  // whether that worked.
  ~OutputSink();

  void append(std::string_view bytes) {
    buffer_.append(bytes);
    appended();
  }

  // The bytes not yet written out, to append to in place.
  ByteBuffer& buffer() { return buffer_; }

  // To call after appending to buffer(): writes it out once it is large.
  void appended() {
    if (target_ != nullptr || buffer_.size() >= kFlushSize) flush();
  }

  // Writes out everything buffered.  False once any write has failed.
  bool flush();

  // The errno value of the first failed write, 0 while none has failed.
  int error() const { return error_; }

 private:
  // Large enough that a pipe or a file gets few, large writes.
  static constexpr size_t kFlushSize = 256 * 1024;

  std::FILE* file_ = nullptr;      // or
  std::string* target_ = nullptr;  // a string target
  ByteBuffer buffer_;
  int error_ = 0;
};

}  // namespace sulvaro

#endif  // SULVARO_IO_OUTPUT_SINK_H_
