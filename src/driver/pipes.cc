#include "driver/pipes.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace sulvaro {

void widen_pipe(int fd) {
#ifdef F_SETPIPE_SZ
  constexpr int kPipeSize = 1024 * 1024;  // the most Linux grants by default
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode)) return;
  if (fcntl(fd, F_GETPIPE_SZ) < kPipeSize) fcntl(fd, F_SETPIPE_SZ, kPipeSize);
#else
  (void)fd;
#endif
}

}  // namespace sulvaro
