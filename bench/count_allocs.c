/* An LD_PRELOAD library that counts heap allocations (malloc, calloc,
 * realloc, and so operator new) and writes the count to the file that
 * COUNT_ALLOCS_FILE names when the process ends. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern void* __libc_malloc(size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);

static unsigned long allocations;

void* malloc(size_t size) { ++allocations; return __libc_malloc(size); }
void* calloc(size_t n, size_t size) { ++allocations; return __libc_calloc(n, size); }
void* realloc(void* p, size_t size) { ++allocations; return __libc_realloc(p, size); }

__attribute__((destructor)) static void report(void) {
  const char* path = getenv("COUNT_ALLOCS_FILE");
  if (path == NULL) return;
  char text[64];
  int length = snprintf(text, sizeof text, "%lu\n", allocations);
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  if (write(fd, text, length) < 0) { /* nothing to do */ }
  close(fd);
}
