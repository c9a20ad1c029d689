// A growable run of bytes for output: what converted text is appended to,
// and what a sink writes out.
//
// It is a std::string without the costs that the hot path meets there: a
// string cannot grow without filling the new bytes, and copies of a few
// bytes of a size known only at run time go through a slow library call.
// Here append_short() copies a block of a fixed size and keeps only the
// bytes asked for, which compiles to a few vector moves.
//
//   ByteBuffer out;
//   out += "<P>";
//   out.append_short(glyphs, length);  // glyphs readable for kShortBlock
//   std::string text = out.str();
#ifndef SULVARO_IO_BYTE_BUFFER_H_
#define SULVARO_IO_BYTE_BUFFER_H_

#include <cassert>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace sulvaro {

class ByteBuffer {
 public:
  // The size of the blocks append_short() copies.
  static constexpr size_t kShortBlock = 64;

  ByteBuffer() = default;
  ByteBuffer(const ByteBuffer& other) { append(other.view()); }
  ByteBuffer& operator=(const ByteBuffer& other) {
    if (this != &other) {
      clear();
      append(other.view());
    }
    return *this;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char* data() { return data_.get(); }
  const char* data() const { return data_.get(); }
  std::string_view view() const { return {data_.get(), size_}; }
  std::string str() const { return std::string(view()); }

  void clear() { size_ = 0; }

  // Drops the bytes from `size` on (a size no larger than the present).
  void truncate(size_t size) {
    assert(size <= size_);
    size_ = size;
  }

  void reserve(size_t capacity) {
    if (capacity > capacity_) grow(capacity);
  }

  void append(const char* bytes, size_t count) {
    // Most appends are of a few bytes (a blank, a tag): copied inline,
    // with loads of fixed sizes that overlap, not by a library call.
    if (count > 16 || capacity_ - size_ < 16) return append_long(bytes, count);
    char* to = data_.get() + size_;
    if (count >= 8) {
      copy_fixed<8>(to, bytes);
      copy_fixed<8>(to + count - 8, bytes + count - 8);
    } else if (count >= 4) {
      copy_fixed<4>(to, bytes);
      copy_fixed<4>(to + count - 4, bytes + count - 4);
    } else if (count != 0) {
      to[0] = bytes[0];
      to[count / 2] = bytes[count / 2];
      to[count - 1] = bytes[count - 1];
    }
    size_ += count;
  }
  void append(std::string_view bytes) { append(bytes.data(), bytes.size()); }

  // Appends `count` bytes (at most `Block`) from `bytes`, from which
  // `Block` bytes must be readable.
  template <size_t Block = kShortBlock>
  void append_short(const char* bytes, size_t count) {
    assert(count <= Block);
    if (capacity_ - size_ < Block) grow(size_ + Block);
    std::memcpy(data_.get() + size_, bytes, Block);
    size_ += count;
  }

  void push_back(char c) {
    if (size_ == capacity_) grow(size_ + 1);
    data_[size_++] = c;
  }

  ByteBuffer& operator+=(std::string_view bytes) {
    append(bytes);
    return *this;
  }
  ByteBuffer& operator+=(char c) {
    push_back(c);
    return *this;
  }

  friend bool operator==(const ByteBuffer& buffer, std::string_view bytes) {
    return buffer.view() == bytes;
  }
  friend std::ostream& operator<<(std::ostream& os, const ByteBuffer& buffer) {
    return os << buffer.view();
  }

 private:
  template <size_t N>
  static void copy_fixed(char* to, const char* from) {
    char block[N];
    std::memcpy(block, from, N);
    std::memcpy(to, block, N);
  }

  // Out of line, so that the inline appends stay small.
  void append_long(const char* bytes, size_t count);
  void grow(size_t needed);

  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace sulvaro

#endif  // SULVARO_IO_BYTE_BUFFER_H_
