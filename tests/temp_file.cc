/*
 * Makes temporary files, folders and streams for tests that vanish with their owners, and reads or
 * writes whole files as raw bytes. Each file and folder takes a fresh path when built and is
 * removed by its destructor; a stream holds its contents rewound, ready to read.
 */
#include "temp_file.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sulvaro::testing {

namespace {

// A path under the temporary folder that no other test uses.
std::string unique_temp_path() {
  // Atomic and static, so every call in the process gets a new number; the process id keeps paths
  // of tests run at once apart.
  static std::atomic<int> counter{0};
  return (std::filesystem::temp_directory_path() /
          ("sulvaro-test-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter++)))
      .string();
}

}  // namespace

TempFile::TempFile(std::string_view contents) : path_(unique_temp_path()) {
  write_file(path_, contents);
}

TempFile::~TempFile() { std::remove(path_.c_str()); }

TempFolder::TempFolder() : path_(unique_temp_path()) {
  std::filesystem::create_directory(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // A test may have taken permissions away; give them back to remove all.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  // Failures go to `ignored` rather than throwing out of a destructor.
  std::filesystem::remove_all(path_, ignored);
}

TempStream::TempStream(std::string_view contents) : file_(std::tmpfile()) {
  if (file_ == nullptr) throw std::runtime_error("cannot make a temporary stream");
  std::fwrite(contents.data(), 1, contents.size(), file_);
  // Rewound so the first read starts at the first byte written.
  std::rewind(file_);
}

TempStream::~TempStream() { std::fclose(file_); }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

void write_file(const std::string& path, std::string_view contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  // Checked after the write, so failing to open and failing to write both throw.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace sulvaro::testing
