// Batch conversion through the binary: trees, failures, interruption and
// the progress line.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "run_sulvaro.h"
#include "temp_file.h"

namespace sulvaro {
namespace {

namespace fs = std::filesystem;
using testing::kFixtures;
using testing::quote;
using testing::read_file;
using testing::run_sulvaro;
using testing::RunResult;
using testing::TempFolder;
using testing::write_file;

// The fixture font specification file (a function: kFixtures is another
// file's global, not yet made while this file's are).
std::string spec() { return kFixtures + "/two.fontspec"; }

// Copies spec() and its table into `folder`, for a run as an ordinary
// user, who may not enter the checkout.
void copy_fixture_spec(const std::string& folder) {
  fs::copy_file(spec(), fs::path(folder) / "two.fontspec");
  fs::copy_file(kFixtures + "/fixture.table", fs::path(folder) / "fixture.table");
}

// The files under `folder`, relative, sorted.
std::vector<std::string> files_under(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files.push_back(fs::relative(entry.path(), folder).string());
  std::sort(files.begin(), files.end());
  return files;
}

// A page of its own: the fixture `name` converted alone.
std::string alone(const std::string& page_path) {
  return run_sulvaro(quote(spec()), page_path).out;
}

// A tree of pages: .html and .HTM files in nested folders, and a text
// file that is no page.
void make_site(const TempFolder& folder) {
  fs::create_directories(folder / "site/a/b");
  write_file(folder / "site/index.html",
             read_file(kFixtures + "/cases/two-font-line.in"));
  write_file(folder / "site/a/page.HTM",
             read_file(kFixtures + "/cases/same-document.in"));
  write_file(folder / "site/a/b/deep.html",
             read_file(kFixtures + "/cases/form-submit.in"));
  write_file(folder / "site/a/notes.txt", "\xb3 not a page\n");
}

TEST(BatchTest, ConvertsATreeAsSingleRunsWould) {
  for (const char* jobs : {"-j 1", "-j 3"}) {
    TempFolder folder;
    make_site(folder);
    RunResult run = run_sulvaro(std::string(jobs) + " -o out " + quote(spec()) +
                                    " site " + quote(kFixtures + "/cases/no-iscii.in"),
                                "/dev/null", "", folder.path());
    EXPECT_EQ(run.status, 0) << jobs;
    EXPECT_EQ(run.err, "") << jobs;
    EXPECT_EQ(files_under(folder / "out"),
              (std::vector<std::string>{"a/b/deep.html", "a/page.HTM", "index.html",
                                        "no-iscii.in"}));
    for (const char* page : {"index.html", "a/page.HTM", "a/b/deep.html"}) {
      EXPECT_EQ(read_file(folder / (std::string("out/") + page)),
                alone(folder / (std::string("site/") + page)))
          << page;
    }
    EXPECT_EQ(read_file(folder / "out/no-iscii.in"),
              alone(kFixtures + "/cases/no-iscii.in"));
    struct stat info;
    ASSERT_EQ(::stat((folder / "out/index.html").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666u & ~0022u);  // the test's umask
  }
}

TEST(BatchTest, OtherSuffixesAndNoOutputOverItsInput) {
  TempFolder folder;
  make_site(folder);
  RunResult run = run_sulvaro("--suffixes .txt -o out " + quote(spec()) + " site",
                              "/dev/null", "", folder.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(files_under(folder / "out"), (std::vector<std::string>{"a/notes.txt"}));

  // Into the folder it reads: every page would be its own output.
  run = run_sulvaro("-o site " + quote(spec()) + " site/a/b", "/dev/null", "",
                    folder.path());
  EXPECT_EQ(run.status, 0);  // site/a/b/deep.html goes to site/deep.html
  run = run_sulvaro("-o site/a " + quote(spec()) + " site/a", "/dev/null", "",
                    folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "sulvaro: site/a/b/deep.html: is its own output\n"
            "sulvaro: site/a/page.HTM: is its own output\n");
}

TEST(BatchTest, AFailingFileAmongGoodOnes) {
  TempFolder folder;
  make_site(folder);
  fs::create_directories(folder / "out");
  write_file(folder / "out/a", "a file where a folder must go");
  RunResult run =
      run_sulvaro("-j 2 -o out " + quote(spec()) + " no-such.html site site/index.html",
                  "/dev/null", "", folder.path());
  EXPECT_EQ(run.status, 1);
  // The order of the reports from two threads is not fixed.
  for (const std::string& report : {
           std::string("sulvaro: no-such.html: No such file or directory\n"),
           std::string("sulvaro: site/index.html: its output out/index.html is "
                       "also the output of site/index.html\n"),
       }) {
    EXPECT_NE(run.err.find(report), std::string::npos) << run.err;
  }
  EXPECT_NE(run.err.find("sulvaro: out/a: "), std::string::npos) << run.err;
  EXPECT_EQ(read_file(folder / "out/index.html"), alone(folder / "site/index.html"));
  for (const std::string& file : files_under(folder / "out"))
    EXPECT_EQ(file.find(".index.html."), std::string::npos) << file;
}

// Opens the named pipe `fifo` for writing once a reader has it open; -1
// when none comes within five seconds.
int open_pipe_writer(const std::string& fifo) {
  for (int i = 0; i < 500; ++i) {
    int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
      ::fcntl(fd, F_SETFL, 0);  // blocking writes from here on
      return fd;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

// The batch waits on a pipe that never ends; a signal then ends it: the
// finished pages stay whole, no temporary file is left, and the process
// ends by the signal.  SIGHUP (a closed terminal) and SIGQUIT as SIGINT.
void interrupt_with(int signal) {
  SCOPED_TRACE(strsignal(signal));
  TempFolder folder;
  make_site(folder);
  // A named pipe is no page to a folder walk: it is named on its own.
  const std::string fifo = folder / "endless.html";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  const std::string err_path = folder / "err";
  pid_t child = ::fork();
  if (child == 0) {
    ::chdir(folder.path().c_str());
    int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(err, 2);
    ::execl(SULVARO_BINARY, "sulvaro", "-j", "1", "-o", "out", spec().c_str(), "site",
            "endless.html", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Keep the pipe open and feed it a line, so the converter is inside it.
  int writer = open_pipe_writer(fifo);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "<P>\xb3\n", 5), 5);
  for (int i = 0; i < 100 && !fs::exists(folder / "out/index.html"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(::kill(child, signal), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(writer);

  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
  EXPECT_EQ(read_file(err_path), "sulvaro: interrupted: 3 of 4 pages converted\n");
  std::vector<std::string> outputs = files_under(folder / "out");
  EXPECT_EQ(outputs,
            (std::vector<std::string>{"a/b/deep.html", "a/page.HTM", "index.html"}));
  for (const std::string& page : outputs)
    EXPECT_EQ(read_file(folder / ("out/" + page)), alone(folder / ("site/" + page)));
}

TEST(BatchTest, InterruptionLeavesFinishedPagesAndNoTemporaryFile) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) interrupt_with(signal);
}

// The name of this host as the batch writes it into temporary files.
std::string host_name() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "host";
  std::string host = name;
  std::replace(host.begin(), host.end(), '/', '_');
  return host;
}

// A PID that no process has: a child's, once it has ended.
pid_t ended_pid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// The temporary files of runs that ended are removed and named; those of
// a running process, of another host, of pages this run does not write
// and other files stay.
TEST(BatchTest, TemporaryFilesOfRunsThatDiedAreRemoved) {
  TempFolder folder;
  make_site(folder);
  fs::create_directories(folder / "out/a/b");
  const std::string host = host_name();
  const std::string dead = std::to_string(ended_pid());
  const std::string live = std::to_string(::getpid());
  const std::vector<std::string> removed = {
      "out/.index.html.sulvaro-" + host + "-" + dead + ".Qd7kfQ",
      "out/a/b/.deep.html.sulvaro-" + host + "-" + dead + ".a1B2c3",
  };
  const std::vector<std::string> kept = {
      "out/.index.html.sulvaro-" + host + "-" + live + ".Qd7kfQ",  // a running batch's
      "out/.index.html.sulvaro-elsewhere-" + dead + ".Qd7kfQ",     // another host's
      "out/.notes.sulvaro-" + host + "-" + dead + ".txt",          // not one of them
      "out/a/index.html.sulvaro-" + host + "-" + dead + ".Qd7kfQ",
      // Named as a temporary file, but of no page of this run.
      "out/.notes.sulvaro-" + host + "-" + dead + ".BBBBBB",
      "out/a/b/.gone.html.sulvaro-" + host + "-" + dead + ".a1B2c3",
  };
  for (const std::string& name : removed) write_file(folder / name, "partial");
  for (const std::string& name : kept) write_file(folder / name, "kept");

  const RunResult result = run_sulvaro("-j 1 -o out " + quote(spec()) + " site",
                                       "/dev/null", "", folder.path());
  EXPECT_EQ(result.status, 0);
  // One line for each, in the order the folders are read.
  std::vector<std::string> lines;
  for (const std::string& name : removed)
    lines.push_back("sulvaro: " + name + ": removed, left by a run that did not finish");
  const size_t first_end = result.err.find('\n');
  ASSERT_NE(first_end, std::string::npos) << result.err;
  const bool in_order = result.err.compare(0, first_end, lines[0]) == 0;
  EXPECT_EQ(result.err, in_order ? lines[0] + "\n" + lines[1] + "\n"
                                 : lines[1] + "\n" + lines[0] + "\n");
  for (const std::string& name : removed) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const std::string& name : kept)
    EXPECT_EQ(read_file(folder / name), "kept") << name;
}

// Killed at any moment, a batch leaves every page under its final name
// whole; the next run removes what it left and converts the rest.
TEST(BatchTest, KilledRunsLeaveWholePagesAndTheNextRunCleansUp) {
  TempFolder folder;
  fs::create_directories(folder / "site");
  std::string big;
  while (big.size() < 300 * 1000) big += read_file(kFixtures + "/cases/two-font-line.in");
  std::vector<std::string> pages, expected;
  for (int i = 0; i < 40; ++i) {
    pages.push_back("p" + std::to_string(i) + ".html");
    write_file(folder / ("site/" + pages.back()), big + std::to_string(i) + "\n");
    expected.push_back(alone(folder / ("site/" + pages.back())));
  }
  auto check_whole = [&](const char* when) {
    for (size_t i = 0; i < pages.size(); ++i) {
      const std::string output = folder / ("out/" + pages[i]);
      if (fs::exists(output)) {
        ASSERT_EQ(read_file(output), expected[i]) << pages[i] << " " << when;
      }
    }
  };
  std::srand(7);
  for (int round = 0; round < 25; ++round) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::chdir(folder.path().c_str());
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      ::execl(SULVARO_BINARY, "sulvaro", "-j", "2", "-o", "out", spec().c_str(), "site",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::rand() % 60000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    check_whole("after a kill");
    // Some rounds find nothing left to do.
    if (round % 5 == 4) fs::remove_all(folder / "out");
  }
  const RunResult last =
      run_sulvaro("-o out " + quote(spec()) + " site", "/dev/null", "", folder.path());
  EXPECT_EQ(last.status, 0) << last.err;
  EXPECT_EQ(files_under(folder / "out"), [&] {
    std::vector<std::string> sorted = pages;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }());
  check_whole("after the last run");
}

// A batch stopped by a signal at a random moment has converted whole
// the pages it says it converted, and left no other file.
TEST(BatchTest, SignalsAtRandomMomentsLeaveWholePagesAndSayHowMany) {
  TempFolder folder;
  fs::create_directories(folder / "site");
  std::string big;
  while (big.size() < 200 * 1000) big += read_file(kFixtures + "/cases/two-font-line.in");
  const size_t kPages = 30;
  for (size_t i = 0; i < kPages; ++i)
    write_file(folder / ("site/p" + std::to_string(i) + ".html"), big);
  const std::string expected = alone(folder / "site/p0.html");
  const std::string err_path = folder / "err";
  std::srand(11);
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  for (int round = 0; round < 15; ++round) {
    fs::remove_all(folder / "out");
    const pid_t child = ::fork();
    if (child == 0) {
      ::chdir(folder.path().c_str());
      const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(err, 2);
      ::execl(SULVARO_BINARY, "sulvaro", "-j", "2", "-o", "out", spec().c_str(), "site",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::rand() % 40000));
    const int signal = signals[round % 3];
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::vector<std::string> outputs = fs::exists(folder / "out")
                                                 ? files_under(folder / "out")
                                                 : std::vector<std::string>();
    for (const std::string& page : outputs)
      ASSERT_EQ(read_file(folder / ("out/" + page)), expected)
          << page << ", round " << round;
    const std::string err = read_file(err_path);
    if (WIFEXITED(status)) {  // finished before the signal came
      EXPECT_EQ(WEXITSTATUS(status), 0) << err;
      EXPECT_EQ(outputs.size(), kPages);
      continue;
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << round;
    // Before the batch took the signal, its default ended it at once, with
    // nothing written yet.
    if (err.empty()) {
      EXPECT_TRUE(outputs.empty()) << "round " << round;
      continue;
    }
    EXPECT_EQ(err, "sulvaro: interrupted: " + std::to_string(outputs.size()) + " of " +
                       std::to_string(kPages) + " pages converted\n")
        << "round " << round;
  }
}

// --update converts the pages whose output is missing or older than the
// page or the configuration; --sync changes nothing in what is written.
TEST(BatchTest, UpdateConvertsOnlyWhatIsOutOfDate) {
  TempFolder folder;
  make_site(folder);
  fs::copy_file(spec(), folder / "two.fontspec");
  fs::copy_file(kFixtures + "/fixture.table", folder / "fixture.table");
  const std::string batch = "--sync --update -o out two.fontspec site";
  ASSERT_EQ(run_sulvaro(batch, "/dev/null", "", folder.path()).status, 0);
  const std::string converted = read_file(folder / "out/index.html");
  EXPECT_EQ(converted, alone(folder / "site/index.html"));

  // Outputs newer than their pages stay; an older one, or a missing one,
  // is converted again.
  const auto now = fs::file_time_type::clock::now();
  write_file(folder / "out/index.html", "kept");
  write_file(folder / "out/a/page.HTM", "stale");
  fs::last_write_time(folder / "out/a/page.HTM", now - std::chrono::hours(1));
  fs::remove(folder / "out/a/b/deep.html");
  for (const char* page : {"site/index.html", "site/a/page.HTM", "site/a/b/deep.html"})
    fs::last_write_time(folder / page, now - std::chrono::minutes(30));
  fs::last_write_time(folder / "two.fontspec", now - std::chrono::hours(2));
  fs::last_write_time(folder / "fixture.table", now - std::chrono::hours(2));
  ASSERT_EQ(run_sulvaro(batch, "/dev/null", "", folder.path()).status, 0);
  EXPECT_EQ(read_file(folder / "out/index.html"), "kept");
  EXPECT_EQ(read_file(folder / "out/a/page.HTM"), alone(folder / "site/a/page.HTM"));
  EXPECT_EQ(read_file(folder / "out/a/b/deep.html"),
            alone(folder / "site/a/b/deep.html"));

  // An output with its page's very time may be older than the page: the
  // page may have been rewritten within the file system's granularity.
  write_file(folder / "out/index.html", "same time");
  fs::last_write_time(folder / "out/index.html", now - std::chrono::minutes(30));
  ASSERT_EQ(run_sulvaro(batch, "/dev/null", "", folder.path()).status, 0);
  EXPECT_EQ(read_file(folder / "out/index.html"), converted);

  // A table changed since: every page again.
  write_file(folder / "out/index.html", "kept");
  fs::last_write_time(folder / "fixture.table", now + std::chrono::minutes(1));
  ASSERT_EQ(run_sulvaro(batch, "/dev/null", "", folder.path()).status, 0);
  EXPECT_EQ(read_file(folder / "out/index.html"), converted);
}

// On a terminal, standard error shows one progress line, redrawn in place
// and taken away at the end.  A pipe fed slowly makes the batch last.
TEST(BatchTest, ProgressLineOnATerminal) {
  TempFolder folder;
  make_site(folder);
  const std::string fifo = folder / "slow.html";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int terminal;
  pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::chdir(folder.path().c_str());
    ::execl(SULVARO_BINARY, "sulvaro", "-j", "1", "-o", "out", spec().c_str(), "site",
            "slow.html", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int writer = open_pipe_writer(fifo);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "x\n", 2), 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ::close(writer);
  std::string shown;
  char block[4096];
  for (ssize_t got; (got = ::read(terminal, block, sizeof block)) > 0;)
    shown.append(block, got);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(terminal);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
  EXPECT_NE(shown.find("\rsulvaro: 3/4 files, "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" left\x1b[K"), std::string::npos) << shown;
  // The progress line gives way to a summary.
  const size_t summary = shown.rfind("\r\x1b[Ksulvaro: converted 4 pages, 0.0 MB, in ");
  ASSERT_NE(summary, std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 4), " s\r\n") << shown;
}

}  // namespace
}  // namespace sulvaro

namespace sulvaro {
namespace {

namespace fs = std::filesystem;
using testing::quote;
using testing::RunResult;
using testing::TempFolder;

// An unreadable folder in a site is reported by its own path, and every
// other page converts; so is a link to nothing; links to folders are not
// walked into.
TEST(BatchTest, UnreadableFoldersAndDanglingLinksAreReportedOneByOne) {
  TempFolder folder;
  make_site(folder);
  fs::create_directories(folder / "site/locked");
  testing::write_file(folder / "site/locked/hidden.html", "\xb3\n");
  fs::permissions(folder / "site/locked", fs::perms::none);
  fs::create_symlink("no-such-page.html", folder / "site/gone.html");
  fs::create_symlink("a", folder / "site/again");  // a link to a folder
  fs::create_symlink("loop.html", folder / "site/loop.html");
  copy_fixture_spec(folder.path());
  RunResult run = testing::run_unprivileged("-o out two.fontspec site", folder.path());
  fs::permissions(folder / "site/locked", fs::perms::owner_all);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("sulvaro: site/locked: Permission denied\n"), std::string::npos)
      << run.err;
  EXPECT_NE(
      run.err.find("sulvaro: site/gone.html: a link to nothing (no-such-page.html)\n"),
      std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("sulvaro: site/loop.html: a link in a loop (loop.html)\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(files_under(folder / "out"),
            (std::vector<std::string>{"a/b/deep.html", "a/page.HTM", "index.html"}));
}

}  // namespace
}  // namespace sulvaro

namespace sulvaro {
namespace {

// A read-only output folder is said once, not once a page.
TEST(BatchTest, AReadOnlyOutputFolderIsSaidOnce) {
  TempFolder folder;
  make_site(folder);
  fs::create_directories(folder / "out");
  fs::permissions(folder / "out", fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
  copy_fixture_spec(folder.path());
  RunResult run = testing::run_unprivileged(
      "-j 2 -o out two.fontspec site/index.html site/a/page.HTM", folder.path());
  fs::permissions(folder / "out", fs::perms::owner_all);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "sulvaro: out: Permission denied\n");
}

}  // namespace
}  // namespace sulvaro
