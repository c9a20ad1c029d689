// Reading a fuzzer's input as the parts a target needs.
#ifndef SULVARO_FUZZ_FUZZ_INPUT_H_
#define SULVARO_FUZZ_FUZZ_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace sulvaro::fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  // The next byte, or 0 at the end.
  uint8_t byte() {
    if (rest_.empty()) return 0;
    const uint8_t b = static_cast<uint8_t>(rest_[0]);
    rest_.remove_prefix(1);
    return b;
  }

  // The bytes up to the next 0x00 byte, which is consumed, or to the end.
  std::string_view part() {
    const size_t end = rest_.find('\0');
    const std::string_view part = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return part;
  }

  // Everything not read yet.
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// The structure-aware part of the targets, for inputs that mutation
// reaches slowly (long tags, comments, runs and lines, deep nesting):
// `text` as it is, unless it begins with 0xFF; then the rest of it
// repeated to at least `size` bytes, kept in `storage`.
inline std::string_view repeated_if_marked(std::string_view text, size_t size,
                                           std::string& storage) {
  if (text.size() < 2 || static_cast<uint8_t>(text[0]) != 0xFF) return text;
  const std::string_view unit = text.substr(1);
  storage.clear();
  storage.reserve(size + unit.size());
  while (storage.size() < size) storage += unit;
  return storage;
}

// What `converter` (the library's Converter) gives for `page` fed in
// pieces of `piece` bytes, then finished.
template <typename Converter>
std::string fed_in_pieces(Converter& converter, std::string_view page, size_t piece) {
  std::string fed;
  for (size_t pos = 0; pos < page.size(); pos += piece)
    converter.feed(page.substr(pos, piece), fed);
  converter.finish(fed);
  return fed;
}

// Stops the run with a crash libFuzzer reports, saying which property
// failed.
inline void require(bool property, const char* what) {
  if (property) return;
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}

}  // namespace sulvaro::fuzz

#endif  // SULVARO_FUZZ_FUZZ_INPUT_H_
