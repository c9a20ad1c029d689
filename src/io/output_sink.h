// Where converted text goes: a file (standard output, a page being
// written) or a string, through one buffer.
//
// A sink never ends the program and never prints: the first failed write
// is recorded, later output is dropped, and the caller asks error() when
// it wants to know.  Callers that build text in place append straight to
// buffer() and then call appended(), which writes the buffer out once it
// is large.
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
    buffer_->append(bytes);
    appended();
  }

  // The bytes not yet written out, to append to in place.
  std::string& buffer() { return *buffer_; }

  // To call after appending to buffer(): writes it out once it is large.
  void appended() {
    if (file_ != nullptr && buffer_->size() >= kFlushSize) flush();
  }

  // Writes out everything buffered.  False once any write has failed.
  bool flush();

  // The errno value of the first failed write, 0 while none has failed.
  int error() const { return error_; }

 private:
  // Large enough that a pipe or a file gets few, large writes.
  static constexpr size_t kFlushSize = 256 * 1024;

  std::FILE* file_ = nullptr;  // null for a string target
  std::string own_buffer_;
  std::string* buffer_;        // own_buffer_, or the string target
  int error_ = 0;
};

}  // namespace sulvaro

#endif  // SULVARO_IO_OUTPUT_SINK_H_
