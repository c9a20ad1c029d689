// convert_page [FONTSPEC] < page.html > converted.html
//
// Converts an ISCII page with the HTML-aware rules: with the font
// specification file FONTSPEC, or else with the built-in Unicode tables
// into a UTF-8 page.  The page is fed as it is read, in pieces.
#include <sulvaro/sulvaro.h>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  sulvaro::Options options;
  options.html = true;
  sulvaro::Converter converter = argc > 1 ? sulvaro::Converter(argv[1], options)
                                          : sulvaro::Converter::unicode(options);
  if (!converter.ok()) {
    std::cerr << converter.error() << "\n";
    return 1;
  }
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
    converter.feed(std::string_view(buffer, n), out);
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
  }
  converter.finish(out);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::ferror(stdin) || std::fflush(stdout) != 0 ? 1 : 0;
}
