/*
 * Builds shell command lines that run the built sulvaro and sulvaro-table binaries, runs them
 * through std::system, and returns the exit status with captured standard output and error. Every
 * public runner ends in run_captured, which changes to the working folder and sends the command's
 * streams to temporary files that are read back afterwards. Arguments are shell text, and quote
 * makes a file name literal. SULVARO_WRAPPER, when set, is put before the binary in each runner.
 */
#include "run_sulvaro.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "gtest/gtest.h"
#include "temp_file.h"

namespace sulvaro::testing {

const std::string kFixtures = SULVARO_FIXTURES;

// Each single quote becomes '\'' (close, escaped quote, reopen), so it's gives 'it'\''s', which
// the shell reads literally.
std::string quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

namespace {

// The binary, with the wrapper in front of it if one is set.
std::string command_for(const std::string& binary) {
  const char* wrapper = std::getenv("SULVARO_WRAPPER");
  return (wrapper != nullptr ? std::string(wrapper) + " " : "") + quote(binary);
}

// Runs `command` in `cwd` with standard output and error captured (or
// standard output going to `out_path`).
RunResult run_captured(const std::string& command, const std::string& cwd,
                       const std::string& out_path = "") {
  TempFile out(""), err("");
  // The braces make the redirections cover the whole command, including a script of several
  // statements, not only its last one.
  const std::string shell = "cd " + quote(cwd) + " && { " + command + " ; } > " +
                            quote(out_path.empty() ? out.path() : out_path) + " 2> " +
                            quote(err.path());
  int status = std::system(shell.c_str());
  // The shell reports a signal that ended the program as 128 + signal.
  EXPECT_TRUE(WIFEXITED(status)) << shell;
  // When out_path is given, out is read from the empty temporary file, so it is "".
  return {WEXITSTATUS(status), read_file(out.path()), read_file(err.path())};
}

RunResult run(const std::string& binary, const std::string& args,
              const std::string& stdin_path, const std::string& out_path,
              const std::string& cwd) {
  return run_captured(command_for(binary) + " " + args + " < " + quote(stdin_path), cwd,
                      out_path);
}

}  // namespace

RunResult run_sulvaro(const std::string& args, const std::string& stdin_path,
                      const std::string& out_path, const std::string& cwd) {
  return run(SULVARO_BINARY, args, stdin_path, out_path, cwd);
}

RunResult run_script(const std::string& script, const std::string& cwd) {
  const char* wrapper = std::getenv("SULVARO_WRAPPER");
  const std::string binary =
      (wrapper != nullptr ? std::string(wrapper) + " " : "") + SULVARO_BINARY;
  // $SULVARO holds wrapper and binary as one word, and the scripts expand it unquoted, so word
  // splitting separates them again.
  return run_captured("SULVARO=" + quote(binary) + "; " + script, cwd);
}

RunResult run_unprivileged(const std::string& args, const std::string& folder,
                           const std::string& prefix) {
  if (::geteuid() != 0) return run_script(prefix + "$SULVARO " + args, folder);
  // The checkout may sit where nobody may enter (root's home, a 0700
  // one): the binary runs from a copy in the folder.
  namespace fs = std::filesystem;
  // Mode 0777 lets user 65534 enter the folder and write in it.
  fs::permissions(folder, fs::perms::all);
  const fs::path copy = fs::path(folder) / ".sulvaro-unprivileged";
  fs::copy_file(SULVARO_BINARY, copy, fs::copy_options::overwrite_existing);
  fs::permissions(copy, fs::perms::owner_all | fs::perms::group_exec |
                            fs::perms::others_exec | fs::perms::group_read |
                            fs::perms::others_read);
  const char* wrapper = std::getenv("SULVARO_WRAPPER");
  // The prefix comes before setpriv, so a ulimit set there is inherited by the unprivileged
  // binary.
  return run_captured(prefix + "setpriv --reuid=65534 --regid=65534 --clear-groups " +
                          (wrapper != nullptr ? std::string(wrapper) + " " : "") +
                          quote(copy.string()) + " " + args,
                      folder);
}

RunResult run_table_tool(const std::string& args) {
  // Standard input is empty, and relative paths resolve in the fixtures folder.
  return run(SULVARO_TABLE_BINARY, args, "/dev/null", "", kFixtures);
}

RunResult run_with_input(const std::string& args, const std::string& input) {
  TempFile in(input);
  return run_sulvaro(args, in.path());
}

}  // namespace sulvaro::testing
