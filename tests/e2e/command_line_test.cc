// The command line's forms, options and exit statuses, through the binary.
#include <filesystem>
#include <string>

#include "gtest/gtest.h"
#include "run_sulvaro.h"
#include "temp_file.h"

namespace sulvaro {
namespace {

using testing::kFixtures;
using testing::quote;
using testing::read_file;
using testing::run_sulvaro;
using testing::run_with_input;
using testing::RunResult;
using testing::TempFolder;
using testing::write_file;

const char kHint[] = "Try 'sulvaro --help' for more information.\n";

TEST(CommandLineTest, HelpVersionAndWrongArguments) {
  struct Case {
    std::string args;
    int status;
    std::string out_starts, err;
  } cases[] = {
      {"--help", 0, "Usage: sulvaro [--html] [--charset NAME] FONTSPEC < PAGE > OUT\n",
       ""},
      {"two.fontspec -h", 0,
       "Usage: sulvaro [--html] [--charset NAME] FONTSPEC < PAGE > OUT\n", ""},
      {"--version", 0, "sulvaro " SULVARO_VERSION "\n", ""},
      {"--bogus two.fontspec", 2, "",
       std::string("sulvaro: unknown option '--bogus'\n") + kHint},
      {"-j 0 two.fontspec", 2, "",
       std::string("sulvaro: option '-j' needs a number from 1 to 1024, not '0'\n") +
           kHint},
      {"-j 2", 2, "", std::string("sulvaro: missing font specification file\n") + kHint},
  };
  for (const Case& c : cases) {
    RunResult run = run_with_input(c.args, "x\n");
    EXPECT_EQ(run.status, c.status) << c.args;
    EXPECT_EQ(run.out.substr(0, c.out_starts.size()), c.out_starts) << c.args;
    EXPECT_EQ(run.out.empty(), c.out_starts.empty()) << c.args;
    EXPECT_EQ(run.err, c.err) << c.args;
  }
}

// The converted text of one fixture page alone.
std::string alone(const std::string& fontspec, const std::string& page) {
  return run_sulvaro(fontspec, kFixtures + "/cases/" + page).out;
}

TEST(CommandLineTest, FilesAreConvertedInTurnEachAPageOfItsOwn) {
  // two-font-line leaves a FONT element open: each page closes its own,
  // and the next starts afresh.
  const std::string pages = "cases/two-font-line.in cases/same-document.in";
  RunResult run = run_with_input("two.fontspec " + pages, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, alone("two.fontspec", "two-font-line.in") +
                         alone("two.fontspec", "same-document.in"));

  // "-" is standard input; a file that cannot be read is reported, the
  // others are converted, and the status says so.
  run = run_with_input("two.fontspec cases/no-iscii.in no-such.html - cases", "\xb3\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "sulvaro: no-such.html: No such file or directory\n"
            "sulvaro: cases: Is a directory\n");
  EXPECT_EQ(run.out,
            alone("two.fontspec", "no-iscii.in") + "<FONT FACE=\"F\">k\n</FONT>");
}

TEST(CommandLineTest, DoubleDashEndsTheOptions) {
  TempFolder folder;
  write_file(folder / "-x", "F\nR\n" + kFixtures + "/fixture.table\n");
  RunResult run = run_sulvaro("-- -x", "/dev/null", "", folder.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

TEST(CommandLineTest, TheTableIsFoundBesideTheFontSpecification) {
  TempFolder folder;
  write_file(folder / "t.fontspec", "F\nR\nt.table\n");
  write_file(folder / "t.table", "\xb3:k\n");
  RunResult run = run_with_input(quote(folder / "t.fontspec"), "\xb3\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "<FONT FACE=\"F\">k\n</FONT>");

  // Neither from the working directory nor beside: reported as written.
  write_file(folder / "u.fontspec", "F\nR\nu.table\n");
  run = run_with_input(quote(folder / "u.fontspec"), "x\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "u.table: No such file or directory\nsulvaro: " + folder / "u.fontspec" +
                ":3: names the table file 'u.table', looked for in the working "
                "directory and in " +
                folder.path() + "/\n");

  // A table in the working directory hides the one beside, with other
  // bytes: both are named.
  std::filesystem::create_directory(folder / "here");
  write_file(folder / "here/t.table", "\xb3:K\n");
  run = testing::run_script("$SULVARO " + quote(folder / "t.fontspec") + " < /dev/null",
                            folder / "here");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "sulvaro: warning: t.table in the working directory is used, not " +
                         folder / "t.table" + " beside " + folder / "t.fontspec" +
                         ", which differs from it\n");
  run = testing::run_script(
      "$SULVARO -q " + quote(folder / "t.fontspec") + " < /dev/null", folder / "here");
  EXPECT_EQ(run.err, "");

  // Swapped arguments: the page is said to be one.
  write_file(folder / "p.html", "<HTML>\n<HEAD>\n<TITLE>x</TITLE>\n");
  run = run_with_input(quote(folder / "p.html") + " " + quote(folder / "t.fontspec"), "");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "<TITLE>x</TITLE>: No such file or directory\nsulvaro: " + folder / "p.html" +
                ": this looks like a page, not a font specification file; the "
                "font specification file comes first: sulvaro FONTSPEC PAGE...\n");
}

}  // namespace
}  // namespace sulvaro

namespace sulvaro {
namespace {

using testing::RunResult;

// A page converted already (UTF-8 letters beyond ASCII) is converted
// again, with a warning; an ISCII page or a plain one gets none.
TEST(CommandLineTest, APageConvertedAlreadyIsSaidToBe) {
  const std::string spec = testing::quote(testing::kFixtures + "/two.fontspec");
  struct Case {
    std::string page;
    bool warned;
  } cases[] = {
      {"<P>\xe0\xa4\x95\xe0\xa4\xbe</P>\n", true},  // का in UTF-8
      {"<P>\xb3\xda</P>\n", false},                 // KA AA in ISCII
      {"<P>plain</P>\n", false},
      {"\xe0\xa4\x95 \xb3\n", false},  // UTF-8 and ISCII: no UTF-8 page
  };
  for (const Case& c : cases) {
    RunResult run = testing::run_with_input(spec, c.page);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err ==
                  "sulvaro: standard input: warning: it reads as UTF-8 text, as a "
                  "page converted already does; converted again, its letters turn "
                  "into others\n",
              c.warned)
        << run.err;
    EXPECT_EQ(testing::run_with_input("-q " + spec, c.page).err, "");
  }
}

}  // namespace
}  // namespace sulvaro

namespace sulvaro {
namespace {

// Tags longer than the scanner holds (an inline image, a long ISCII
// value, many attributes) are converted, in both font modes and with
// --charset, and the page after them as well.
TEST(CommandLineTest, LongTagsAreConverted) {
  std::string many_attributes;
  for (int i = 0; i < 100000; ++i) many_attributes += " a=1";
  const std::string tags[] = {
      "<IMG SRC=\"data:" + std::string(1 << 20, 'A') + "\">",
      "<P TITLE=\"" + std::string(40000, '\xb3') + "\">",
      "<P" + many_attributes + ">",
  };
  for (const std::string& tag : tags) {
    for (const char* options : {"--html", "--html --charset utf-8"}) {
      for (const char* spec : {"two.fontspec", "same.fontspec"}) {
        RunResult run = testing::run_with_input(std::string(options) + " " + spec,
                                                "<BODY>" + tag + "\xb3</P>\n");
        EXPECT_EQ(run.status, 0) << options << " " << spec << ": " << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find("k</"), std::string::npos) << options << " " << spec;
      }
    }
  }
}

}  // namespace
}  // namespace sulvaro
