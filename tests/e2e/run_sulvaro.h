// Running the built sulvaro binary in end-to-end tests.
#ifndef SULVARO_TESTS_E2E_RUN_SULVARO_H_
#define SULVARO_TESTS_E2E_RUN_SULVARO_H_

#include <string>

namespace sulvaro::testing {

// The folder of the end-to-end fixtures, where the binary runs.
extern const std::string kFixtures;

struct RunResult {
  int status;  // the exit status, or 128 + the signal that ended it
  std::string out, err;
};

// Runs `sulvaro ARGS < stdin_path` in the folder `cwd`; ARGS is shell
// text.  `out_path` replaces the captured standard output when given.
// The environment variable SULVARO_WRAPPER, when set, is put in front of
// the binary (valgrind runs the tests so).
RunResult run_sulvaro(const std::string& args, const std::string& stdin_path,
                      const std::string& out_path = "",
                      const std::string& cwd = kFixtures);

// The same with `input` as standard input.
RunResult run_with_input(const std::string& args, const std::string& input);

// Runs the shell command `script` in `cwd`, with $SULVARO naming the
// binary, capturing its standard output and standard error.
RunResult run_script(const std::string& script, const std::string& cwd = kFixtures);

// Runs `sulvaro ARGS` in `folder` as an ordinary user: root reads and
// writes everything, so as root the folder is opened to all and a copy
// of the binary in it runs as nobody (setpriv), which may not enter the
// checkout: the arguments must name files in the folder.  `prefix` is
// shell text put before the command, such as "ulimit -f 40; ".
RunResult run_unprivileged(const std::string& args, const std::string& folder,
                           const std::string& prefix = "");

// Runs `sulvaro-table ARGS` in the fixture folder.
RunResult run_table_tool(const std::string& args);

// Quotes `text` for the shell.
std::string quote(const std::string& text);

}  // namespace sulvaro::testing

#endif  // SULVARO_TESTS_E2E_RUN_SULVARO_H_
