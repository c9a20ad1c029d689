// Files for tests, removed when the test ends.
#ifndef SULVARO_TESTS_TEMP_FILE_H_
#define SULVARO_TESTS_TEMP_FILE_H_

#include <cstdio>
#include <string>
#include <string_view>

namespace sulvaro::testing {

// A file holding the given bytes, under the system's temporary folder.
class TempFile {
 public:
  explicit TempFile(std::string_view contents);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A folder under the system's temporary folder, removed with everything
// in it when the test ends.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }

  // The path of `name` inside the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// An anonymous temporary stream holding the given bytes, read from the
// start, and closed when it goes out of scope.
class TempStream {
 public:
  explicit TempStream(std::string_view contents);
  ~TempStream();
  TempStream(const TempStream&) = delete;
  TempStream& operator=(const TempStream&) = delete;

  std::FILE* file() const { return file_; }

 private:
  std::FILE* file_;
};

// The whole contents of the file at `path`.
std::string read_file(const std::string& path);

// Writes `contents` to `path`, replacing the file.
void write_file(const std::string& path, std::string_view contents);

}  // namespace sulvaro::testing

#endif  // SULVARO_TESTS_TEMP_FILE_H_
