// The fault matrix: files and streams that fail, inputs of every size and
// byte, batches that meet a full disk or a vanishing page.  Each ends in
// success, or in a clear report and a non-zero status: never a crash, a
// hang, or a page half written in silence.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "gtest/gtest.h"
#include "run_sulvaro.h"
#include "temp_file.h"

namespace sulvaro {
namespace {

namespace fs = std::filesystem;
using testing::kFixtures;
using testing::quote;
using testing::read_file;
using testing::run_script;
using testing::run_sulvaro;
using testing::run_unprivileged;
using testing::run_with_input;
using testing::RunResult;
using testing::TempFile;
using testing::TempFolder;
using testing::write_file;

// The fixture font specification files, with the table that maps KA to
// "k" and TA to "t" (two-font mode: faces F and R).
std::string two() { return quote(kFixtures + "/two.fontspec"); }

TEST(FaultMatrixTest, StandardStreams) {
  TempFile page(std::string(1 << 20, 'x') + "\n\xb3\n");  // a megabyte
  struct Case {
    const char* fault;
    std::string script;
    int status;
    std::string err;
  } cases[] = {
      {"standard input a directory", "$SULVARO " + two() + " < cases", 1,
       "sulvaro: standard input: Is a directory\n"},
      {"standard output full", "$SULVARO " + two() + " < cases/no-iscii.in > /dev/full",
       1, "sulvaro: write error: No space left on device\n"},
      {"standard output closed", "$SULVARO " + two() + " < cases/no-iscii.in >&-", 1,
       "sulvaro: write error: Bad file descriptor\n"},
      {"--html, standard output closed",
       "$SULVARO --html " + two() + " < cases/no-iscii.in >&-", 1,
       "sulvaro: write error: Bad file descriptor\n"},
      // A reader that stops early ends the writer by SIGPIPE, silently, as
      // it ends cat: the shell says 128 + 13.
      {"a pipe closed early",
       "( $SULVARO " + two() + " < " + quote(page.path()) +
           "; echo $? >&2 ) | head -c 10 > /dev/null",
       0, "141\n"},
      {"a pipe closed early, --html, two pages",
       "( $SULVARO --html " + two() + " " + quote(page.path()) + " " +
           quote(page.path()) + "; echo $? >&2 ) | head -c 10 > /dev/null",
       0, "141\n"},
  };
  for (const Case& c : cases) {
    RunResult run = run_script(c.script);
    EXPECT_EQ(run.status, c.status) << c.fault;
    EXPECT_EQ(run.err, c.err) << c.fault;
  }
}

// A sorted table of `count` records: keys of four bytes 0xA1-0xFA in
// order from KA halant 0xA1 0xA1, each with the glyph string "g" and its
// number.  KA halant KA AA, a syllable, is record 1,677.
std::string million_record_table(size_t count) {
  int digits[4] = {0xB3 - 0xA1, 0xE8 - 0xA1, 0, 0};  // base 90
  std::string table;
  for (size_t n = 0; n < count; ++n) {
    for (int digit : digits) table += static_cast<char>(0xA1 + digit);
    table += ":g" + std::to_string(n) + "\n";
    for (int i = 3; i >= 0 && ++digits[i] == 90; --i) digits[i] = 0;
  }
  return table;
}

TEST(FaultMatrixTest, LargeTablesAndGlyphStrings) {
  TempFolder folder;
  write_file(folder / "million.table", million_record_table(1000000));
  write_file(folder / "million.fontspec", "F\nR\nmillion.table\n\n,\n");
  RunResult run =
      run_with_input(quote(folder / "million.fontspec"), "\xb3\xe8\xb3\xda\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "<FONT FACE=\"F\">g1677\n</FONT>");

  const std::string megabyte(1 << 20, 'g');
  write_file(folder / "long.table", "\xb3:" + megabyte + "\n\xc2:t\n");
  write_file(folder / "long.fontspec", "F\nR\nlong.table\n\n,\n");
  for (const char* mode : {"", "--html "}) {
    run = run_with_input(mode + quote(folder / "long.fontspec"), "\xb3 \xc2\xb3\n");
    EXPECT_EQ(run.status, 0) << mode;
    EXPECT_EQ(run.out, "<FONT FACE=\"F\">" + megabyte + " t" + megabyte + "\n</FONT>")
        << mode;
  }
}

// A single line of 110 MB, of words and ISCII runs: converted whole in
// the HTML-aware mode, in pieces in the default mode, in memory that does
// not grow with the line (under a 50 MB limit, where the sanitizers, which
// reserve terabytes of address space, are not built in).
TEST(FaultMatrixTest, AHundredMegabyteLine) {
  const size_t kWords = 10 * 1000 * 1000;
  std::string line;
  line.reserve(kWords * 11 + 1);
  for (size_t i = 0; i < kWords; ++i) line += "word \xb3\xda ab ";  // 11 bytes
  line += "\n";
  TempFile page(line);
  std::string expected;
  expected.reserve(kWords * 33 + 64);
  for (size_t i = 0; i < kWords; ++i) expected += "word <FONT FACE=\"F\">kA </FONT>ab ";
  expected += "\n";
#if defined(__SANITIZE_ADDRESS__)
  const std::string limit = "";
#else
  const std::string limit = "ulimit -v 50000; ";
#endif
  for (const char* mode : {"", "--html "}) {
    RunResult run =
        run_script(limit + "$SULVARO " + mode + two() + " < " + quote(page.path()));
    EXPECT_EQ(run.status, 0) << mode;
    EXPECT_EQ(run.err, "") << mode;
    EXPECT_TRUE(run.out == expected) << mode << ": " << run.out.size() << " bytes";
  }
}

// The inputs that have a limit, or need memory that must not grow, at
// sizes far past it: each converted in bounded memory (50 MB, where the
// sanitizers are not built in), as the README's table of limits says.
TEST(FaultMatrixTest, LimitsOfEachInput) {
  const size_t kSize = 20 * 1000 * 1000;
  const std::string run(kSize, '\xb3');  // KA, converted to k
  const std::string ks(kSize, 'k');
  const std::string comment = "<P>\xb3<!--" + run + " <B> -->\xb3</P>\n";
  const std::string sniffed =
      std::string(70000, 'x') + "<META CHARSET=\"x-iscii-be\">\xb3\n";
  const std::string blanks = "<TABLE>" + std::string(70000, ' ') + "\xb3</TABLE>\n";
  struct Case {
    const char* what;
    std::string args;
    const std::string& input;
    std::string expected;
  } cases[] = {
      // (The default mode reads it in pieces of 999 bytes; its FONT
      // element goes on across them.)
      {"one ISCII run, line by line", two(), run, "<FONT FACE=\"F\">" + ks + "</FONT>"},
      {"one ISCII run, --html", "--html " + two(), run,
       "<FONT FACE=\"F\">" + ks + "</FONT>"},
      {"one ISCII run, --text", "--text " + two(), run, ks},
      {"a comment, --html", "--html " + two(), comment,
       "<P><FONT FACE=\"F\">k</FONT><!--" + ks +
           " <B> --><FONT FACE=\"F\">k</FONT></P>\n"},
      // Past the first 64 KB, a charset declaration is not looked for.
      {"a late charset declaration", "--unicode", sniffed,
       std::string(70000, 'x') + "<META CHARSET=\"x-iscii-be\"><FONT FACE=\"Noto Sans "
                                 "Devanagari\">\u0915\n</FONT>"},
      // Blanks in a table are held up to 64 KB, then written: the FONT
      // element comes after them.
      {"blanks in a table", "--html " + two(), blanks,
       "<TABLE>" + std::string(70000, ' ') + "<FONT FACE=\"F\">k</FONT></TABLE>\n"},
  };
#if defined(__SANITIZE_ADDRESS__)
  const std::string limit = "";
#else
  const std::string limit = "ulimit -v 50000; ";
#endif
  for (const Case& c : cases) {
    TempFile page(c.input);
    const RunResult result =
        run_script(limit + "$SULVARO " + c.args + " < " + quote(page.path()));
    EXPECT_EQ(result.status, 0) << c.what;
    EXPECT_EQ(result.err, "") << c.what;
    const auto differ = std::mismatch(result.out.begin(), result.out.end(),
                                      c.expected.begin(), c.expected.end());
    EXPECT_TRUE(result.out == c.expected)
        << c.what << ": " << result.out.size() << " bytes, " << c.expected.size()
        << " expected, the first difference at byte "
        << differ.first - result.out.begin();
  }
}

// Many pages in a batch: each converted; memory grows only with the list
// of their names.
TEST(FaultMatrixTest, ABatchOfManyPages) {
  TempFolder folder;
  fs::create_directories(folder / "site");
  const size_t kPages = 5000;
  for (size_t i = 0; i < kPages; ++i)
    write_file(folder / ("site/p" + std::to_string(i) + ".html"), "<P>\xb3</P>\n");
  const RunResult result =
      run_sulvaro("-o out " + two() + " site", "/dev/null", "", folder.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  size_t converted = 0;
  for (const auto& entry : fs::directory_iterator(folder / "out"))
    converted += read_file(entry.path()) == "<P><FONT FACE=\"F\">k</FONT></P>\n";
  EXPECT_EQ(converted, kPages);
}

// Every byte value, in every line of the configuration files and in the
// page: each run ends in a conversion or a report, never in a crash.
TEST(FaultMatrixTest, EveryByteInEveryLine) {
  TempFolder folder;
  std::string every;  // 0x00-0xFF but LF (which ends a line) and 0x1A
  for (int b = 0; b < 256; ++b)
    if (b != '\n' && b != 0x1A) every += static_cast<char>(b);
  std::string page;
  for (int b = 0; b < 256; ++b) page += static_cast<char>(b);
  write_file(folder / "page", page + page + "\n" + page);
  write_file(folder / "good.table", "\xb3:k\n\xc2:t\n");
  const std::string lines[] = {"F", "R", "good.table", "", ","};
  for (size_t line = 0; line < 6; ++line) {
    std::string spec, table = "\xb3:k\n\xc2:t\n";
    for (size_t i = 0; i < 5; ++i) spec += (i == line ? every : lines[i]) + "\n";
    if (line == 5) table = every + "\n\xb3" + every + "\n" + every + ":" + every + "\n";
    write_file(folder / "spec", spec);
    write_file(folder / "good.table", table);
    for (const char* options :
         {"", "--html ", "--html --charset utf-8 ", "--check ", "--proof "}) {
      RunResult run = run_sulvaro(options + quote(folder / "spec"), folder / "page");
      const std::string what = "line " + std::to_string(line) + ", " + options;
      EXPECT_TRUE(run.status == 0 || run.status == 1) << what;
      if (run.status == 1 && std::string(options) != "--check ") {
        EXPECT_NE(run.err, "") << what;
      }
    }
  }
}

// The pages of a small site, for batches.
void make_site(const TempFolder& folder) {
  fs::create_directories(folder / "site");
  write_file(folder / "site/small.html", "<P>\xb3\n");
  write_file(folder / "site/large.html", std::string(100000, 'x') + "\n");
}

TEST(FaultMatrixTest, BatchOutputThatCannotBeWritten) {
  TempFolder folder;
  make_site(folder);
  // A file where the output folder must go stops every page.
  write_file(folder / "out", "a file");
  RunResult run = run_script("$SULVARO -o out " + two() + " site", folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("sulvaro: out: "), std::string::npos) << run.err;

  // A folder without write permission.
  fs::create_directories(folder / "locked");
  ::chmod((folder / "locked").c_str(), 0555);
  fs::copy_file(kFixtures + "/two.fontspec", folder / "two.fontspec");
  fs::copy_file(kFixtures + "/fixture.table", folder / "fixture.table");
  run = run_unprivileged("-o locked two.fontspec site", folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("sulvaro: locked: Permission denied"), std::string::npos)
      << run.err;
}

// --update and --sync meet the same faults, as an ordinary user: a page
// that cannot be read is reported and its older output stays; a table
// that cannot be read stops the run before any page; an output folder
// that cannot be looked into is reported; a disk that fills leaves the
// older page and no temporary file.
TEST(FaultMatrixTest, UpdateAndSyncUnderFaults) {
  TempFolder folder;
  make_site(folder);
  fs::copy_file(kFixtures + "/two.fontspec", folder / "two.fontspec");
  fs::copy_file(kFixtures + "/fixture.table", folder / "fixture.table");
  const std::string batch = "--sync --update -j 1 -o out two.fontspec site";
  ASSERT_EQ(run_unprivileged(batch, folder.path()).status, 0);
  const std::string small = read_file(folder / "out/small.html");
  const std::string large = read_file(folder / "out/large.html");
  const auto later = fs::file_time_type::clock::now() + std::chrono::minutes(1);
  const auto readable = static_cast<fs::perms>(0644);
  auto outputs_unchanged = [&](const char* when) {
    EXPECT_EQ(read_file(folder / "out/small.html"), small) << when;
    EXPECT_EQ(read_file(folder / "out/large.html"), large) << when;
    EXPECT_EQ(
        std::distance(fs::directory_iterator(folder / "out"), fs::directory_iterator()),
        2)
        << when << ": no temporary file is left";
  };

  fs::last_write_time(folder / "site/small.html", later);
  fs::permissions(folder / "site/small.html", fs::perms::none);
  RunResult run = run_unprivileged(batch, folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "sulvaro: site/small.html: Permission denied\n");
  outputs_unchanged("an unreadable page");
  fs::permissions(folder / "site/small.html", readable);

  fs::permissions(folder / "fixture.table", fs::perms::none);
  run = run_unprivileged(batch, folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "fixture.table: Permission denied\n"
            "sulvaro: two.fontspec:3: names the table file 'fixture.table'\n");
  outputs_unchanged("an unreadable table");
  fs::permissions(folder / "fixture.table", readable);

  fs::permissions(folder / "out", fs::perms::none);
  run = run_unprivileged(batch, folder.path());
  fs::permissions(folder / "out", fs::perms::all);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "sulvaro: out: Permission denied\n");
  outputs_unchanged("an output folder that cannot be looked into");

  fs::last_write_time(folder / "site/large.html", later);
  run = run_unprivileged(batch, folder.path(), "ulimit -f 40; ");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "sulvaro: out/large.html: File too large\n");
  outputs_unchanged("a full disk");
}

// A file-size limit stands for a disk that fills: the page that does not
// fit is reported and left out, no partial file stays, the others convert.
TEST(FaultMatrixTest, BatchDiskFillsUp) {
  TempFolder folder;
  make_site(folder);
  RunResult run =
      run_script("ulimit -f 40; $SULVARO -j 1 -o out " + two() + " site", folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "sulvaro: out/large.html: File too large\n");
  EXPECT_TRUE(fs::exists(folder / "out/small.html"));
  EXPECT_FALSE(fs::exists(folder / "out/large.html"));
  EXPECT_EQ(
      std::distance(fs::directory_iterator(folder / "out"), fs::directory_iterator()), 1)
      << "no temporary file is left";
}

// A page deleted while the batch waits on another is reported, and the
// rest converts.
TEST(FaultMatrixTest, BatchInputVanishes) {
  TempFolder folder;
  make_site(folder);
  const std::string fifo = folder / "first.html";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread feeder([&] {
    int writer = -1;
    for (int i = 0; i < 500 && writer < 0; ++i) {
      writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    fs::remove(folder / "site/small.html");  // while the batch reads the pipe
    if (writer >= 0) {
      ::fcntl(writer, F_SETFL, 0);
      EXPECT_EQ(::write(writer, "\xb3\n", 2), 2);
      ::close(writer);
    }
  });
  RunResult run = run_script(
      "$SULVARO -j 1 -o out " + two() + " first.html site/small.html site/large.html",
      folder.path());
  feeder.join();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "sulvaro: site/small.html: No such file or directory\n");
  EXPECT_EQ(read_file(folder / "out/first.html"), "<FONT FACE=\"F\">k\n</FONT>");
  EXPECT_TRUE(fs::exists(folder / "out/large.html"));
}

// What follows a 0x1A byte is left out, as the DOS rule says, and said.
TEST(FaultMatrixTest, DataAfterA0x1AByteIsReported) {
  TempFolder folder;
  fs::create_directories(folder / "site");
  write_file(folder / "site/cut.html",
             "\xb3\n\x1a"
             "lost\n");
  write_file(folder / "cut.table", "\xb3:k\n\x1a\xc2:t\n");
  write_file(folder / "cut.fontspec", "F\nR\ncut.table\n\n,\n");
  const std::string page_warning =
      "sulvaro: site/cut.html: warning: the 0x1A byte at offset 2 ends the page (a "
      "DOS end-of-file mark); the bytes after it were not converted\n";
  const std::string table_warning =
      "sulvaro: cut.table: warning: the 0x1A byte at offset 4 ends the table (a DOS "
      "end-of-file mark); the bytes after it were not read\n";
  RunResult run = run_script("$SULVARO cut.fontspec site/cut.html", folder.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "<FONT FACE=\"F\">k\n</FONT>");
  EXPECT_EQ(run.err, table_warning + page_warning);

  run = run_script("$SULVARO -o out cut.fontspec site", folder.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, table_warning + page_warning);

  run = run_script("$SULVARO --check cut.fontspec", folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("cut.table: the 0x1A byte at offset 4 ends the file"),
            std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace sulvaro
