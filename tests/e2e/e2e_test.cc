// Runs the built sulvaro binary and compares its output bytes exactly.
#include <algorithm>
#include <filesystem>
#include <string>

#include "gtest/gtest.h"
#include "run_sulvaro.h"
#include "temp_file.h"

namespace sulvaro {
namespace {

using testing::kFixtures;
using testing::read_file;
using testing::run_sulvaro;
using testing::run_with_input;
using testing::RunResult;
using testing::TempFile;

struct Fixture {
  const char* name;
  const char* fontspec;
  const char* err = "";  // what standard error must say
};

void PrintTo(const Fixture& f, std::ostream* os) { *os << f.name; }

class FixtureTest : public ::testing::TestWithParam<Fixture> {};

// cases/NAME.in rendered with FONTSPEC must give cases/NAME.out.
TEST_P(FixtureTest, OutputMatches) {
  const Fixture& f = GetParam();
  std::string in = kFixtures + "/cases/" + f.name + ".in";
  RunResult run = run_sulvaro(f.fontspec, in);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, f.err);
  EXPECT_EQ(run.out, read_file(kFixtures + "/cases/" + f.name + ".out"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixtureTest,
    ::testing::Values(Fixture{"same-document", "same.fontspec"},
                      Fixture{"two-font-line", "two.fontspec"},
                      Fixture{"form-submit", "same.fontspec"},
                      Fixture{"i-prefixed", "same.fontspec"},
                      Fixture{"one-rule-per-run", "same.fontspec"},
                      Fixture{"bracket-punctuation", "bracket.fontspec"},
                      Fixture{"same-font-plain", "same.fontspec"},
                      Fixture{"no-iscii", "same.fontspec"},
                      // The data after a 0x1A byte is left out, and said so.
                      Fixture{"control-bytes", "two.fontspec",
                              "sulvaro: standard input: warning: the 0x1A byte at "
                              "offset 14 ends the page (a DOS end-of-file mark); the "
                              "bytes after it were not converted\n"
                              "sulvaro: standard input: warning: it has CR line ends "
                              "with no LF after them, which the line-by-line mode "
                              "drops, so those lines ran together; --html and --text "
                              "keep them\n"},
                      Fixture{"nul-in-line", "two.fontspec"}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

TEST(EndToEndTest, EmptyInputGivesNoOutput) {
  for (const char* fontspec : {"same.fontspec", "two.fontspec"}) {
    RunResult run = run_with_input(fontspec, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
  }
}

TEST(EndToEndTest, LongLinesAreRenderedInPieces) {
  // 997 bytes of text, then a body start tag that the cut at 999 splits,
  // then ISCII KA + AA pairs that the cut at 1,998 splits: "k" and "A"
  // instead of "kA", and the body tag is not recognised.
  std::string line = std::string(997, 'x') + "<BODY>";
  std::string glyphs;
  while (line.size() < 2000) {
    line += "\xb3\xda";
    glyphs += "kA";
  }
  ASSERT_EQ(line.size(), 2001u);
  RunResult run = run_with_input("same.fontspec", line + "\n");
  EXPECT_EQ(run.status, 0);
  std::string expected_glyphs = glyphs.substr(0, glyphs.size() - 2) + "k";
  EXPECT_EQ(run.out, std::string(997, 'x') + "<BODY>" + "<FONT FACE=\"F\">" +
                         expected_glyphs + "A\n</FONT>");

  // A 999-byte line: its LF comes as a piece of its own.
  run = run_with_input("two.fontspec", std::string(999, 'y') + "\nz\n");
  EXPECT_EQ(run.out, std::string(999, 'y') + "\nz\n");
}

// Old Mac pages end their lines with CR alone.  The HTML-aware mode and
// plain text keep every one (HTML takes a CR as a line end: dropped, it
// runs words, preformatted lines and a script's comment and code
// together); the line mode drops them by the DOS rules, and says so.
TEST(EndToEndTest, CrLineEndsStayOrTheirLossIsSaid) {
  const std::string page = "<p>a\rb \xb3\xda\rc</p><script>// x\rf()</script>\r";
  for (const char* mode : {"--html same.fontspec", "--html --charset utf-8 same.fontspec",
                           "--unicode --html", "--unicode --text"}) {
    const RunResult run = run_with_input(mode, page);
    EXPECT_EQ(run.status, 0) << mode;
    EXPECT_EQ(run.err, "") << mode;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\r'), 4)
        << mode << ": " << run.out;
  }
  const RunResult run = run_with_input("same.fontspec", page);
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  EXPECT_NE(run.err.find("warning: it has CR line ends with no LF after them"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run_with_input("-q same.fontspec", page).err, "");
  EXPECT_EQ(run_with_input("same.fontspec", "a\r\nb\r\n").err, "");
}

// Configuration files that are no such files -- an endless device, a
// line of 20 MB, a path of 10 MB -- end the run at once, with the reason
// and a message of bounded length.
TEST(EndToEndTest, ConfigurationFilesOfNoBound) {
  TempFile long_line(std::string(20 << 20, 'x') + "\n");
  TempFile long_path("F\nF\n" + std::string(10 << 20, 'p') + "\n");
  TempFile zero_table("F\nF\n/dev/zero\n");
  struct Case {
    std::string args, err_start;
  } cases[] = {
      {"/dev/zero", "/dev/zero:1: a line longer than 16777216 bytes"},
      {zero_table.path(), "/dev/zero:1: a line longer than 16777216 bytes"},
      {long_line.path(), long_line.path() + ":1: a line longer than 16777216 bytes"},
      {"--check " + long_line.path(), long_line.path() + ":1: a line longer"},
      {long_path.path(),
       std::string(240, 'p') + "... (10485760 bytes): File name too long"},
  };
  for (const Case& c : cases) {
    const RunResult run = run_with_input(c.args, "");
    EXPECT_EQ(run.status, 1) << c.args;
    EXPECT_EQ(run.err.rfind(c.err_start, 0), 0u) << run.err.substr(0, 300);
    EXPECT_LT(run.err.size(), 1000u);
  }
  for (const char* tool : {"build /dev/zero", "show /dev/zero"}) {
    const RunResult run = testing::run_table_tool(tool);
    EXPECT_EQ(run.status, 1) << tool;
    EXPECT_EQ(run.err,
              "sulvaro-table: /dev/zero:1: a line longer than 16777216 bytes: this is no "
              "table\n");
  }
}

// --charset rewrites a META tag's declaration however long the tag, up to
// 4 MB; past that the tag goes out as it was, and the run says so.
TEST(EndToEndTest, LongMetaTagsAreRewrittenOrSaid) {
  for (size_t filler : {size_t{100000}, size_t{5} << 20}) {
    const std::string page = "<html><head><meta content=\"" + std::string(filler, 'x') +
                             "\" charset=x-iscii-de><title>t</title></head><p>\xb3</p>\n";
    for (const char* mode : {"--charset utf-8 same.fontspec", "--unicode --html"}) {
      const RunResult run = run_with_input(mode, page);
      EXPECT_EQ(run.status, 0);
      const bool rewritten = filler < (size_t{4} << 20);
      EXPECT_EQ(run.out.find("charset=x-iscii-de") == std::string::npos, rewritten)
          << mode;
      EXPECT_EQ(run.out.find("<META CHARSET") == std::string::npos, rewritten) << mode;
      EXPECT_EQ(run.err.find("a META tag longer than 4 MB") != std::string::npos,
                !rewritten)
          << mode;
    }
  }
}

TEST(EndToEndTest, UsageWithoutArgument) {
  RunResult run = run_with_input("", "ignored\n");
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, "Usage : sulvaro.out <map_file_path>\n");
  EXPECT_EQ(run.err, "Try 'sulvaro --help' for more information.\n");
}

// Each ends with a report on standard error and status 1, or, when the
// files load, a warning and a conversion.
TEST(EndToEndTest, ConfigurationFilesThatCannotBeUsed) {
  TempFile no_table("F\nF\nno-such.table\n");
  TempFile empty_table_path("F\nF\n");
  TempFile empty(""), delimiters(":::\n: :\n::\n"), nuls(std::string("\0\0\n\0", 4));
  TempFile table_is_folder("F\nF\n" + kFixtures + "/cases\n");
  TempFile empty_table("F\nF\n" + empty.path() + "\n");
  TempFile delimiter_table("F\nF\n" + delimiters.path() + "\n");
  TempFile nul_table("F\nF\n" + nuls.path() + "\n");
  const std::string no_path = "%s:3: the table file's path is empty\n";
  auto no_path_for = [&](const std::string& spec) {
    std::string err = no_path;
    return err.replace(err.find("%s"), 2, spec);
  };
  auto holds_no_record = [](const std::string& table, const std::string& spec) {
    return "sulvaro: warning: " + table +
           " holds no record: ISCII text converts "
           "to nothing (sulvaro --check " +
           spec + " tells more)\n";
  };
  // The line that names the font specification file and the table.
  auto named = [](const TempFile& spec, const std::string& table,
                  const std::string& where = "") {
    return "sulvaro: " + spec.path() + ":3: names the table file '" + table + "'" +
           where + "\n";
  };
  const std::string looked_for =
      ", looked for in the working directory and in " +
      std::filesystem::path(no_table.path()).parent_path().string() + "/";
  struct Case {
    std::string args, err;
  } cases[] = {
      {"no-such.fontspec", "no-such.fontspec: No such file or directory\n"},
      {"''", ": No such file or directory\n"},
      {"cases", "cases: Is a directory\n"},
      {"'" + empty.path() + "'", no_path_for(empty.path())},
      // The third line is the table path: "::" here, and empty below.
      {"'" + delimiters.path() + "'",
       "::: No such file or directory\n" + named(delimiters, "::", looked_for)},
      {"'" + nuls.path() + "'", no_path_for(nuls.path())},
      {"'" + no_table.path() + "'", "no-such.table: No such file or directory\n" +
                                        named(no_table, "no-such.table", looked_for)},
      {"'" + empty_table_path.path() + "'", no_path_for(empty_table_path.path())},
      {"'" + table_is_folder.path() + "'",
       kFixtures + "/cases: Is a directory\n" +
           named(table_is_folder, kFixtures + "/cases")},
      {"'" + empty_table.path() + "'", holds_no_record(empty.path(), empty_table.path())},
      {"'" + delimiter_table.path() + "'",
       holds_no_record(delimiters.path(), delimiter_table.path())},
      {"'" + nul_table.path() + "'", holds_no_record(nuls.path(), nul_table.path())},
  };
  for (const Case& c : cases) {
    RunResult run = run_with_input(c.args, "x\n");
    EXPECT_EQ(run.err, c.err) << c.args;
    if (c.err.find("warning") != std::string::npos) {
      EXPECT_EQ(run.status, 0) << c.args;
      EXPECT_EQ(run.out, "x\n") << c.args;
    } else {
      EXPECT_EQ(run.status, 1) << c.args;
      EXPECT_EQ(run.out, "") << c.args;
    }
  }
}

TEST(EndToEndTest, WriteErrorIsReported) {
  TempFile in("x\n");
  RunResult run = run_sulvaro("two.fontspec", in.path(), "/dev/full");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "sulvaro: write error: No space left on device\n");
}

TEST(EndToEndTest, ReadErrorIsReported) {
  RunResult run = run_sulvaro("two.fontspec", "/");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "sulvaro: standard input: Is a directory\n");
}

}  // namespace
}  // namespace sulvaro
