// The tools for table authors, through the binaries: --check, the
// warnings of a normal run, sulvaro-table and --proof.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "run_sulvaro.h"
#include "temp_file.h"

namespace sulvaro {
namespace {

using testing::kFixtures;
using testing::read_file;
using testing::run_with_input;
using testing::RunResult;

// check/NAME.fontspec checked gives check/NAME.out and the status.
TEST(CheckTest, ReportsEachFinding) {
  struct Case {
    const char* name;
    int status;
  } cases[] = {
      {"clean", 0},              // notes only
      {"fontspec-mistakes", 1},  // blanks in a face, "\t", punctuation, no record
      {"table-mistakes", 1},     // hex key, order, duplicates, skipped lines ...
      {"wrong-delimiter", 1},    // every line skipped: one finding for them all
  };
  for (const Case& c : cases) {
    RunResult run =
        run_with_input(std::string("--check check/") + c.name + ".fontspec", "");
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.err, "") << c.name;
    EXPECT_EQ(run.out, read_file(kFixtures + "/check/" + c.name + ".out")) << c.name;
  }
}

TEST(CheckTest, ReportsAFileThatCannotBeOpened) {
  RunResult run = run_with_input("--check no-such.fontspec", "");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "no-such.fontspec: No such file or directory\n");
}

// A normal run warns on standard error; its output and status stay.
TEST(CheckTest, NormalRunsWarnAboutUnusableTables) {
  struct Case {
    const char* fontspec;
    std::string input, out, warning;
  } cases[] = {
      {"check/fontspec-mistakes.fontspec", "x \xb3\n", "x <FONT FACE=\"F\">\n</FONT>",
       "sulvaro: warning: check/empty.table holds no record: ISCII text "
       "converts to nothing (sulvaro --check check/fontspec-mistakes.fontspec "
       "tells more)\n"},
      {"check/table-mistakes.fontspec", "\xb3 \xc2\n", "<FONT FACE=\"F\">kk \n</FONT>",
       "sulvaro: warning: check/table-mistakes.table is not sorted: 4 keys "
       "can never be found (sulvaro --check check/table-mistakes.fontspec "
       "tells more)\n"},
      {"check/clean.fontspec", "x\n", "x\n", ""},
  };
  for (const Case& c : cases) {
    RunResult run = run_with_input(c.fontspec, c.input);
    EXPECT_EQ(run.status, 0) << c.fontspec;
    EXPECT_EQ(run.out, c.out) << c.fontspec;
    EXPECT_EQ(run.err, c.warning) << c.fontspec;
  }
}

// sulvaro-table build compiles a source; its mistakes are reported one a
// line; show writes a table back as a source that builds the same table.
TEST(TableSourceTest, BuildAndShow) {
  RunResult run = testing::run_table_tool("build source/font.src");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, read_file(kFixtures + "/source/font.table"));

  run = testing::run_table_tool("build source/mistakes.src");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, read_file(kFixtures + "/source/mistakes.err"));

  run = testing::run_table_tool("show source/font.table --script devanagari");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, read_file(kFixtures + "/source/font.shown"));
  run = testing::run_table_tool("build source/font.shown");
  EXPECT_EQ(run.out, read_file(kFixtures + "/source/font.table"));
}

TEST(TableSourceTest, EveryBundledTableShowsAndBuildsBack) {
  for (const char* script : {"devanagari", "bengali", "gurmukhi", "gujarati", "oriya",
                             "tamil", "telugu", "kannada", "malayalam"}) {
    const std::string table =
        std::string(SULVARO_SOURCE_DIR) + "/tables/" + script + ".table";
    testing::TempFile source("");
    RunResult run = testing::run_table_tool(
        "show " + testing::quote(table) + " --script " + script + " > " +
        testing::quote(source.path()) + " && " + testing::quote(SULVARO_TABLE_BINARY) +
        " build " + testing::quote(source.path()));
    EXPECT_EQ(run.status, 0) << script << run.err;
    EXPECT_EQ(run.out, read_file(table)) << script;
  }
}

// The proof sheet shows each syllable's glyphs, bytes and Unicode text,
// marking those built by the fallback and those that vanish.
TEST(ProofTest, ShowsAndMarksSyllables) {
  struct Case {
    std::string args;
    std::vector<std::string> cells;
  } cases[] = {
      {"--proof " + testing::quote(std::string(SULVARO_SOURCE_DIR) +
                                   "/tables/devanagari.fontspec"),
       {"<td><span class=\"g\">क</span><span class=\"b\">B3</span>"
        "<span class=\"u\">क</span></td>",
        "<td class=\"built\"><span class=\"g\">का</span>"
        "<span class=\"b\">B3 DA</span><span class=\"u\">का</span></td>"}},
      // An 8-bit font: bytes as the characters a browser reads them as.
      {"--proof check/proof8.fontspec",
       {"<td><span class=\"g\">k&#xAD;</span><span class=\"b\">B3 E8</span>"
        "<span class=\"u\">क्</span></td>",
        "<td><span class=\"g\">&#xE7;</span><span class=\"b\">B3 E8 D6</span>",
        "<td class=\"gone\"><span class=\"g\"></span><span class=\"b\">B3 DD</span>",
        "font-family: \"Shree Dev\""}},
  };
  for (const Case& c : cases) {
    RunResult run = run_with_input(c.args, "");
    EXPECT_EQ(run.status, 0) << c.args;
    EXPECT_EQ(run.err, "") << c.args;
    EXPECT_EQ(run.out.rfind("<!DOCTYPE html>\n", 0), 0u) << c.args;
    for (const std::string& cell : c.cells)
      EXPECT_NE(run.out.find(cell), std::string::npos) << cell;
  }
}

TEST(TableSourceTest, WrongArguments) {
  RunResult run = testing::run_table_tool("shine x");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "sulvaro-table: unknown command 'shine'\n"
            "Try 'sulvaro-table --help' for more information.\n");
  run = testing::run_table_tool("build no-such.src");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "sulvaro-table: no-such.src: No such file or directory\n");
}

}  // namespace
}  // namespace sulvaro
