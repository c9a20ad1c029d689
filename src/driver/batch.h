// Batch conversion: `sulvaro -o DIR FONTSPEC FILE|FOLDER...`.
//
//   - a file argument is written to DIR under its base name; a folder F
//     is walked for pages (names ending in one of the suffixes, in any
//     letter case) and F/x/y.html is written to DIR/x/y.html, as
//     `cp -r F/. DIR` would place it, folders made as needed;
//   - every output is written to a temporary file beside it
//     (".NAME.sulvaro-HOST-PID.XXXXXX") and renamed when complete, so a page is
//     either whole or not there; an output that would be its own input,
//     or another page's output, is refused; with --sync the page and its
//     name are on the disk before the next begins;
//   - the temporary files that a killed run left in the output folder
//     (their PID names no running process) are removed and reported, and
//     no other file;
//   - with --update, pages whose output is newer than the page and the
//     configuration files are left as they are;
//   - pages are converted on several threads, each with its own
//     converter, all sharing one Config;
//   - when standard error is a terminal, one progress line is kept up to
//     date;
//   - a file that cannot be read or written is reported as
//     "sulvaro: FILE: reason" and the others go on;
//   - SIGINT, SIGTERM, SIGHUP or SIGQUIT abandons the pages being
//     converted (their temporary files are removed) and begins no other;
//     finished outputs stay, and the process ends by the signal, as
//     interrupted programs do.
#ifndef SULVARO_DRIVER_BATCH_H_
#define SULVARO_DRIVER_BATCH_H_

#include "driver/conversion.h"
#include "driver/options.h"

namespace sulvaro {

// Runs the batch `options` describes; returns the exit status: 0, or 1
// when a file failed.
int run_batch(const Conversion& conversion, const Options& options);

}  // namespace sulvaro

#endif  // SULVARO_DRIVER_BATCH_H_
