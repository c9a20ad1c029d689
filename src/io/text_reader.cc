#include "io/text_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sulvaro {

TextReader::TextReader(std::FILE* file) : file_(file), block_(new char[kBlockSize]) {}

// The bytes in memory are the one and only block.
TextReader::TextReader(std::string_view bytes)
    : block_start_(bytes.data()), pos_(bytes.data()), end_(bytes.data() + bytes.size()) {}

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
  if (block_start_ != nullptr) {
    block_offset_ += end_ - block_start_;
    if (end_ != block_start_) last_of_block_ = end_[-1];
  }
  block_start_ = pos_ = block_.get();
  end_ = pos_ + got;
  next_cr_ = next_ctrl_z_ = nullptr;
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
  if (keep_every_byte_ && c != kEnd) return c;
  if (keep_cr_ && (c == '\r' || (c == kCtrlZ && byte_before(pos_ - 1) == '\r')))
    return c;  // a kept CR, or a 0x1A right after one (data, as after a dropped CR)
  if (c == '\r') {
    c = next_raw();  // the byte after a CR is not tested again
    if (c != '\n') dropped_lone_cr_ = true;
  } else if (c == kCtrlZ) {
    const int64_t offset = block_offset_ + (pos_ - 1 - block_start_);
    if (pos_ != end_ || refill()) cut_at_ = offset;  // bytes follow it
    c = kEnd;
  }
  if (c == kEnd) {
    ended_ = true;
    eof_ = true;
    pos_ = end_;  // nothing after the end is delivered
  }
  return c;
}

// The byte before the one at `at` in the block, which may be the last of
// the block before; 0 at the very start.
char TextReader::byte_before(const char* at) const {
  return at > block_start_ ? at[-1] : last_of_block_;
}

// The first byte at or after pos_ in the block that needs the text-mode
// rules (CR or 0x1A), or end_.  A page has few or none, so a block is
// searched for each once, not for each line.
const char* TextReader::next_special() {
  if (keep_every_byte_) return end_;
  auto find = [this](char byte) {
    const void* found = std::memchr(pos_, byte, end_ - pos_);
    return found != nullptr ? static_cast<const char*>(found) : end_;
  };
  if (next_cr_ == nullptr || next_cr_ < pos_) next_cr_ = keep_cr_ ? end_ : find('\r');
  if (next_ctrl_z_ == nullptr || next_ctrl_z_ < pos_) {
    next_ctrl_z_ = find(kCtrlZ);
    // Keeping CR bytes, a 0x1A right after one is data.
    while (keep_cr_ && next_ctrl_z_ != end_ && byte_before(next_ctrl_z_) == '\r') {
      const void* found = std::memchr(next_ctrl_z_ + 1, kCtrlZ, end_ - next_ctrl_z_ - 1);
      next_ctrl_z_ = found != nullptr ? static_cast<const char*>(found) : end_;
    }
  }
  return std::min(next_cr_, next_ctrl_z_);
}

size_t TextReader::read_bytes(std::string& out, size_t max, bool stop_at_lf) {
  size_t count = 0;
  while (count < max) {
    // Copy the plain bytes of the block in one go, up to and with an LF.
    const char* stop = pos_ + std::min<size_t>(end_ - pos_, max - count);
    if (pos_ != end_) stop = std::min(stop, next_special());
    bool line_ended = false;
    if (stop_at_lf && stop != pos_) {  // (pos_ is null before the first read)
      if (const void* lf = std::memchr(pos_, '\n', stop - pos_)) {
        stop = static_cast<const char*>(lf) + 1;
        line_ended = true;
      }
    }
    if (stop != pos_) {
      out.append(pos_, stop);
      count += stop - pos_;
      pos_ = stop;
      if (line_ended) break;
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

// The bytes from pos_ to `stop`, which are then read.
std::string_view TextReader::take(const char* stop) {
  std::string_view bytes(pos_, stop - pos_);
  pos_ = stop;
  return bytes;
}

// (A block read through is refilled here: read_line() and read() would
// copy the next block's bytes into `scratch`.)
std::string_view TextReader::next_line(std::string& scratch, size_t max) {
  if (max != 0 && (pos_ != end_ || refill())) {
    const char* limit =
        std::min(next_special(), pos_ + std::min<size_t>(end_ - pos_, max));
    if (const void* lf = std::memchr(pos_, '\n', limit - pos_))
      return take(static_cast<const char*>(lf) + 1);
    if (static_cast<size_t>(limit - pos_) == max) return take(limit);
  }
  scratch.clear();
  read_line(scratch, max);
  return scratch;
}

std::string_view TextReader::next_bytes(std::string& scratch, size_t max) {
  if (max != 0 && (pos_ != end_ || refill())) {
    const char* limit =
        std::min(next_special(), pos_ + std::min<size_t>(end_ - pos_, max));
    if (limit != pos_) return take(limit);
  }
  scratch.clear();
  read(scratch, max);
  return scratch;
}

}  // namespace sulvaro
