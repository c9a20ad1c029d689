#include "io/text_reader.h"

#include <cstring>

#include <algorithm>
#include <cerrno>

namespace sulvaro {

TextReader::TextReader(std::FILE* file)
    : file_(file), block_(new char[kBlockSize]) {}

// The bytes in memory are the one and only block.
TextReader::TextReader(std::string_view bytes)
    : pos_(bytes.data()), end_(bytes.data() + bytes.size()) {}

// Fills the block from the file; false at the end of the data or on error.
bool TextReader::refill() {
  if (ended_ || file_ == nullptr) return false;
  errno = 0;
  size_t got = std::fread(block_.get(), 1, kBlockSize, file_);
  if (got == 0) {
    if (std::ferror(file_)) error_ = errno != 0 ? errno : EIO;
    ended_ = true;
    return false;
  }
  pos_ = block_.get();
  end_ = pos_ + got;
  return true;
}

// The next byte of the file as it is stored, or kEnd.
int TextReader::next_raw() {
  if (pos_ == end_ && !refill()) return kEnd;
  return static_cast<unsigned char>(*pos_++);
}

// get() for the bytes that need the text-mode rules and for block ends.
int TextReader::get_slow() {
  int c = ended_ ? kEnd : next_raw();
  if (c == '\r') c = next_raw();  // the byte after a CR is not tested again
  else if (c == kCtrlZ) c = kEnd;
  if (c == kEnd) {
    ended_ = true;
    eof_ = true;
    pos_ = end_;  // nothing after the end is delivered
  }
  return c;
}

size_t TextReader::read_bytes(std::string& out, size_t max, bool stop_at_lf) {
  size_t count = 0;
  while (count < max) {
    // Copy the plain bytes of the block in one go.
    // (The C library's memchr takes a vector a step.)
    const char* limit = pos_ + std::min<size_t>(end_ - pos_, max - count);
    const char* stop = limit;
    for (int special : {int{stop_at_lf ? '\n' : '\r'}, int{'\r'}, int{kCtrlZ}}) {
      if (const void* found = std::memchr(pos_, special, stop - pos_))
        stop = static_cast<const char*>(found);
    }
    if (stop != pos_) {
      out.append(pos_, stop);
      count += stop - pos_;
      pos_ = stop;
      continue;
    }
    int c = get();
    if (c == kEnd) break;
    out.push_back(static_cast<char>(c));
    ++count;
    if (c == '\n' && stop_at_lf) break;
  }
  return count;
}

}  // namespace sulvaro
