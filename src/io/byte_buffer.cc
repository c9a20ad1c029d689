#include "io/byte_buffer.h"

namespace sulvaro {

void ByteBuffer::append_long(const char* bytes, size_t count) {
  if (count == 0) return;
  if (capacity_ - size_ < count) grow(size_ + count);
  std::memcpy(data_.get() + size_, bytes, count);
  size_ += count;
}

// Makes room for `needed` bytes in all, doubling the capacity.
void ByteBuffer::grow(size_t needed) {
  size_t capacity = capacity_ < 256 ? 256 : capacity_ * 2;
  while (capacity < needed) capacity *= 2;
  std::unique_ptr<char[]> data(new char[capacity]);
  if (size_ != 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

}  // namespace sulvaro
