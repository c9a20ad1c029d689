// The command line: the only code that touches standard input, output
// and error, prints reports and chooses exit statuses (driver/options.h
// has the forms it takes).
//
// Exit statuses: 0 when every page was converted; 1 when a file could not
// be opened, read or written (reported on standard error); 2 for wrong
// arguments; 255, after the usage message on standard output, without
// any argument.
#ifndef SULVARO_DRIVER_CLI_H_
#define SULVARO_DRIVER_CLI_H_

namespace sulvaro {

// Runs the program with the arguments of main() and returns its exit
// status.
int run_command_line(int argc, char** argv);

}  // namespace sulvaro

#endif  // SULVARO_DRIVER_CLI_H_
