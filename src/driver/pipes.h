// Pipes with room for large writes.
#ifndef SULVARO_DRIVER_PIPES_H_
#define SULVARO_DRIVER_PIPES_H_

namespace sulvaro {

// When the file descriptor `fd` is a pipe, asks the system for a buffer
// of a megabyte (Linux gives a pipe 64 KB).  A filter between two
// programs then passes data on in large pieces, with a fraction of the
// task switches, and a page of plain HTML goes through nearly as fast as
// through `cat`.  Where pipes cannot be widened, or the system refuses
// (a user's pipes have a limit), nothing changes.
void widen_pipe(int fd);

}  // namespace sulvaro

#endif  // SULVARO_DRIVER_PIPES_H_
