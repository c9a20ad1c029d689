// A library to preload (LD_PRELOAD) that counts heap allocations: calls of
// malloc, calloc and realloc, and so of operator new.  When the process
// ends it writes the count to the file that COUNT_ALLOCS_FILE names.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern "C" {

void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* old, size_t size);

static unsigned long allocations;

void* malloc(size_t size) {
  ++allocations;
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  ++allocations;
  return __libc_calloc(count, size);
}

void* realloc(void* old, size_t size) {
  ++allocations;
  return __libc_realloc(old, size);
}

}  // extern "C"

namespace {

// Writes the count at exit, without allocating.
struct Report {
  ~Report() {
    const char* path = std::getenv("COUNT_ALLOCS_FILE");
    if (path == nullptr) return;
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%lu\n", allocations);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (write(fd, text, length) != length) { /* nothing more to do */ }
    close(fd);
  }
} report;

}  // namespace
