// A library to preload (LD_PRELOAD) that measures a process: it counts
// heap allocations (calls of malloc, calloc and realloc, and so of
// operator new) and, when the process ends, writes the count and the peak
// resident memory in kB (VmHWM, of this program alone: a parent's memory
// before the exec does not count) to the file PROCESS_STATS_FILE names:
//   "ALLOCATIONS PEAK_KB\n"
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The VmHWM line of /proc/self/status, in kB; 0 if not found.
long peak_kb() {
  char status[4096];
  const int fd = open("/proc/self/status", O_RDONLY);
  if (fd < 0) return 0;
  const ssize_t length = read(fd, status, sizeof status - 1);
  close(fd);
  if (length <= 0) return 0;
  status[length] = '\0';
  const char* line = std::strstr(status, "VmHWM:");
  return line != nullptr ? std::strtol(line + 6, nullptr, 10) : 0;
}

// Writes the figures at exit, without allocating.
struct Report {
  ~Report() {
    const char* path = std::getenv("PROCESS_STATS_FILE");
    if (path == nullptr) return;
    char text[64];
    const int length =
        std::snprintf(text, sizeof text, "%lu %ld\n", allocations, peak_kb());
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (write(fd, text, length) != length) { /* nothing more to do */
    }
    close(fd);
  }
} report;

}  // namespace
