// Reading files and standard input as DOS text.
//
// The data is seen through the DOS text-mode rules: a CR byte is dropped
// and the byte after it is delivered as it is, without being tested again
// (CR LF gives LF, CR CR LF gives CR LF, a CR followed by 0x1A delivers the
// 0x1A, a CR at the very end vanishes); any other 0x1A ends the data.  End
// of data is sticky, and eof() turns true only with the get() that reports
// it, never after the last real byte.
#ifndef SULVARO_CONFIG_TEXT_READER_H_
#define SULVARO_CONFIG_TEXT_READER_H_

#include <cstdio>
#include <memory>
#include <string>

namespace sulvaro {

class TextReader {
 public:
  static constexpr int kEnd = -1;

  // Reads from `file`, which the caller keeps open and closes.
  explicit TextReader(std::FILE* file);

  // Returns the next byte (0-255), or kEnd once the data has ended.
  int get() {
    if (pos_ == end_ || *pos_ == '\r' || *pos_ == kCtrlZ) return get_slow();
    return static_cast<unsigned char>(*pos_++);
  }

  // True once get() has reported the end of the data.
  bool eof() const { return eof_; }

  // The errno value of a failed read, 0 if none failed.  A failed read
  // ends the data like the end of the file does.
  int error() const { return error_; }

  // Appends bytes up to and including the next LF, but no more than `max`
  // bytes in all; returns the number appended (0 only at the end of the
  // data, or when `max` is 0).  Same bytes as that many get() calls.
  size_t read_line(std::string& out, size_t max);

 private:
  static constexpr char kCtrlZ = 0x1A;
  static constexpr size_t kBlockSize = 64 * 1024;

  int get_slow();
  int next_raw();
  bool refill();

  std::FILE* file_;
  std::unique_ptr<char[]> block_;
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  bool ended_ = false;  // no more data will be delivered
  bool eof_ = false;    // a get() has reported the end
  int error_ = 0;
};

// Reads one line of a configuration file into `line`, without its LF.  A
// configuration line is a C string to every reader of it, so its text
// ends at a NUL byte if it holds one.
void fgetline(std::string& line, TextReader& reader);

}  // namespace sulvaro

#endif  // SULVARO_CONFIG_TEXT_READER_H_
