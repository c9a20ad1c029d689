// Reading a file, standard input or bytes in memory as DOS text.
//
// Pages and configuration files are read through the DOS text-mode rules:
//
//   - a CR byte is dropped, and the byte after it is delivered as it is,
//     without being tested again: "a\r\nb" reads as "a\nb", "a\r\r\nb" as
//     "a\r\nb", and a CR at the very end vanishes;
//   - any other 0x1A byte ends the data: "ab\x1a" "cd" reads as "ab", and
//     cut_at() then tells where, so that the bytes left out are not lost
//     without a word;
//   - the end is sticky, and eof() turns true only with the get() that
//     reports it, never after the last real byte.
//
// Example, counting the lines of a page held in memory:
//
//   TextReader reader(std::string_view("one\r\ntwo\n"));
//   std::string line;
//   int lines = 0;
//   while (reader.read_line(line, 999) != 0) { ++lines; line.clear(); }
//   // lines == 2
#ifndef SULVARO_IO_TEXT_READER_H_
#define SULVARO_IO_TEXT_READER_H_

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace sulvaro {

class TextReader {
 public:
  static constexpr int kEnd = -1;

  // Reads from `file`, which the caller keeps open and closes.
  explicit TextReader(std::FILE* file);

  // Reads `bytes`, which the caller keeps alive while the reader is used.
  explicit TextReader(std::string_view bytes);
  explicit TextReader(const char* bytes) : TextReader(std::string_view(bytes)) {}
  explicit TextReader(std::string&& bytes) = delete;  // would not live on

  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Reads every byte as it is from here on, CR and 0x1A bytes too: for
  // plain text, which is not read by the DOS rules.
  void keep_every_byte() { keep_every_byte_ = true; }

  // Reads CR bytes as they are from here on (0x1A still ends the data,
  // but right after a CR, where it is data as after a dropped CR): for
  // HTML, where a CR is a line end as good as an LF, and dropping one
  // that no LF follows runs two lines, or a script's comment and its
  // code, together.
  void keep_cr() { keep_cr_ = true; }

  // True once the DOS rules dropped a CR that no LF followed (an old Mac
  // line end): the lines around it ran together.
  bool dropped_lone_cr() const { return dropped_lone_cr_; }

  // Returns the next byte (0-255), or kEnd once the data has ended.
  int get() {
    if (pos_ == end_ || *pos_ == '\r' || *pos_ == kCtrlZ) return get_slow();
    return static_cast<unsigned char>(*pos_++);
  }

  // True once get() has reported the end of the data.
  bool eof() const { return eof_; }

  // The errno value of a failed read, 0 if none failed.  A failed read
  // ends the data as the end of the file does.
  int error() const { return error_; }

  // When a 0x1A byte ended the data and more bytes followed it: its
  // offset in the file (from 0).  -1 otherwise.
  int64_t cut_at() const { return cut_at_; }

  // Appends bytes up to and including the next LF, but no more than `max`
  // bytes in all; returns the number appended (0 only at the end of the
  // data, or when `max` is 0).  The same bytes as that many get() calls.
  size_t read_line(std::string& out, size_t max) { return read_bytes(out, max, true); }

  // Appends the next `max` bytes, or fewer at the end of the data; returns
  // the number appended.  The same bytes as that many get() calls.
  size_t read(std::string& out, size_t max) { return read_bytes(out, max, false); }

  // The bytes read_line() would append, without a copy where they stand
  // whole in the reader's block: a view of the block, or else of
  // `scratch`, which it fills.  Valid until the next read.
  std::string_view next_line(std::string& scratch, size_t max);

  // The next bytes, at least one and at most `max` (none only at the end
  // of the data): a view of the block where it holds them, or else of
  // `scratch`, which it fills.  Valid until the next read.
  std::string_view next_bytes(std::string& scratch, size_t max);

 private:
  static constexpr char kCtrlZ = 0x1A;
  static constexpr size_t kBlockSize = 64 * 1024;

  size_t read_bytes(std::string& out, size_t max, bool stop_at_lf);
  std::string_view take(const char* stop);
  const char* next_special();
  int get_slow();
  bool keep_every_byte_ = false;
  bool keep_cr_ = false;
  bool dropped_lone_cr_ = false;
  char last_of_block_ = 0;  // the last byte of the block before
  char byte_before(const char* at) const;
  int next_raw();
  bool refill();

  std::FILE* file_ = nullptr;  // null when reading from memory
  std::unique_ptr<char[]> block_;
  const char* block_start_ = nullptr;  // of the bytes in memory, or block_
  int64_t block_offset_ = 0;           // the file offset of block_start_
  int64_t cut_at_ = -1;
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  // The next CR and the next 0x1A at or after pos_ in the block (end_
  // when there is none), or null when not looked for yet: each is looked
  // for again only once pos_ has passed it.
  const char* next_cr_ = nullptr;
  const char* next_ctrl_z_ = nullptr;
  bool ended_ = false;  // no more data will be delivered
  bool eof_ = false;    // a get() has reported the end
  int error_ = 0;
};

}  // namespace sulvaro

#endif  // SULVARO_IO_TEXT_READER_H_
