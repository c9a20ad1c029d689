#include "run_sulvaro.h"

#include <sys/wait.h>

#include <cstdlib>

#include "gtest/gtest.h"
#include "temp_file.h"

namespace sulvaro::testing {

const std::string kFixtures = SULVARO_FIXTURES;

std::string quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

namespace {

RunResult run(const std::string& binary, const std::string& args,
              const std::string& stdin_path, const std::string& out_path,
              const std::string& cwd) {
  TempFile out(""), err("");
  std::string command = "cd " + quote(cwd) + " && " + quote(binary) + " " +
                        args + " < " + quote(stdin_path) + " > " +
                        quote(out_path.empty() ? out.path() : out_path) +
                        " 2> " + quote(err.path());
  int status = std::system(command.c_str());
  // The shell reports a signal that ended the program as 128 + signal.
  EXPECT_TRUE(WIFEXITED(status)) << command;
  return {WEXITSTATUS(status), read_file(out.path()), read_file(err.path())};
}

}  // namespace

RunResult run_sulvaro(const std::string& args, const std::string& stdin_path,
                      const std::string& out_path, const std::string& cwd) {
  return run(SULVARO_BINARY, args, stdin_path, out_path, cwd);
}

RunResult run_table_tool(const std::string& args) {
  return run(SULVARO_TABLE_BINARY, args, "/dev/null", "", kFixtures);
}

RunResult run_with_input(const std::string& args, const std::string& input) {
  TempFile in(input);
  return run_sulvaro(args, in.path());
}

}  // namespace sulvaro::testing
