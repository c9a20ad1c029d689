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
      {"nul-bytes", 1},          // a NUL byte that cuts a glyph string or a key
      {"markup-glyphs", 0},      // glyphs '<', '&', quotes: a note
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

// Glyphs with CR and 0x1A bytes, which a table holds after a CR (read as
// DOS text, a CR drops and the byte after it stands as it is), build,
// convert and show back; LF, NUL and the delimiter cannot stand there.
TEST(TableSourceTest, GlyphsWithControlBytes) {
  testing::TempFolder folder;
  const std::string source = testing::quote(folder / "ctl.src");
  testing::write_file(folder / "ctl.src",
                      "\\xB3\ta\\x0Db\n\\xC6\t\\x0A\n\\xCF\t\\x00\n\\xD1\tx:y\n");
  RunResult run = testing::run_table_tool("build " + source);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(":2: glyphs: byte \\x0A cannot stand in a table file"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(":3: glyphs: byte \\x00 cannot stand in a table file"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(":4: glyphs: byte \\x3A is the delimiter"), std::string::npos)
      << run.err;

  testing::write_file(folder / "ctl.src", "\\xB3\ta\\x0Db\n\\xC2\t\\x1A\\x0D\\x0D\n");
  const std::string table = testing::quote(folder / "ctl.table");
  run = testing::run_table_tool("build " + source + " > " + table);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(read_file(folder / "ctl.table"), "\xb3:a\r\rb\n\xc2:\r\x1a\r\r\r\r\n");
  testing::write_file(folder / "ctl.fontspec", "F\nR\nctl.table\n\n\n");
  run = testing::run_script("printf '\\263 \\302\\n' | $SULVARO ctl.fontspec",
                            folder.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "<FONT FACE=\"F\">a\rb \x1a\r\r\n</FONT>");
  run =
      testing::run_table_tool("show " + table + " > " + source + " && " +
                              testing::quote(SULVARO_TABLE_BINARY) + " build " + source);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, read_file(folder / "ctl.table")) << "shown and built back";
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
