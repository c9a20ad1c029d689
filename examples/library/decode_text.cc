// decode_text CHARSET < text.iscii > text.txt
//
// Decodes ISCII text (x-iscii-de, iscii-bng, windows-57002 ...) into UTF-8,
// writing U+FFFD for bytes that are not ISCII text, as ICU's uconv does.
#include <sulvaro/sulvaro.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
  sulvaro::Decoder decoder(argc > 1 ? argv[1] : "x-iscii-de");
  if (!decoder.ok()) {
    std::cerr << decoder.error() << "\n";
    return 2;
  }
  std::string text;
  sulvaro::DecodeError error;
  char buffer[4096];
  bool last = false;
  while (!last) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
    last = n < sizeof buffer;
    std::string_view bytes(buffer, n);
    while (!decoder.decode(bytes, last, text, error)) {
      text += "\uFFFD";
      bytes.remove_prefix(error.end);
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    text.clear();
  }
  return std::ferror(stdin) || std::fflush(stdout) != 0 ? 1 : 0;
}
