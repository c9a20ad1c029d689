// ISCII's decoder and encoder on the command line: --to-iscii, and
// --errors with --unicode --text, their faults and exit statuses.
#include <string>

#include "gtest/gtest.h"
#include "run_sulvaro.h"
#include "temp_file.h"

namespace sulvaro {
namespace {

using testing::quote;
using testing::run_script;
using testing::run_with_input;
using testing::RunResult;
using testing::TempFolder;
using testing::write_file;

struct Case {
  const char* args;
  std::string input;
  int status;
  std::string out;
  std::string err = "";
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.args; }

class CodingTest : public ::testing::TestWithParam<Case> {};

TEST_P(CodingTest, WritesWhatItShould) {
  const Case& c = GetParam();
  const RunResult run = run_with_input(c.args, c.input);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
}

const std::string kFault = "कार कখ€ग\n";  // the euro sign at byte 16

INSTANTIATE_TEST_SUITE_P(
    Cases, CodingTest,
    ::testing::Values(
        Case{"--to-iscii", "कार কার\n", 0, "\xEF\x42\xB3\xDA\xCF \xEF\x43\xB3\xDA\xCF\n"},
        Case{"--to-iscii --script bengali", "কার\nকার", 0,
             "\xEF\x43\xB3\xDA\xCF\n\xEF\x43\xB3\xDA\xCF"},
        // strict, the default, stops at the fault and says where, as uconv.
        Case{"--to-iscii", kFault, 1, "\xEF\x42\xB3\xDA\xCF \xB3\xEF\x43\xB4",
             "sulvaro: standard input: byte 16: a character ISCII does not have\n"},
        Case{"--to-iscii --errors replace", kFault, 0,
             "\xEF\x42\xB3\xDA\xCF \xB3\xEF\x43\xB4\x1A\xEF\x42\xB5\n"},
        Case{"--to-iscii --errors ignore", kFault, 0,
             "\xEF\x42\xB3\xDA\xCF \xB3\xEF\x43\xB4\xEF\x42\xB5\n"},
        Case{"--to-iscii --errors ignore",
             "a\xff"
             "b\xe0\xa4",
             0, "ab"},
        Case{"--to-iscii", "ab\xe0\xa4", 1, "ab",
             "sulvaro: standard input: byte 2: a UTF-8 sequence cut short by the end "
             "of the text\n"},
        // A page: its text and attribute values, its declaration, and
        // character references for what ISCII cannot carry.
        Case{
            "--to-iscii --html --errors replace --script bengali",
            "<meta charset=\"utf-8\"><p title=\"কার\">কার — कार\n<!-- কার -->\n", 0,
            "<meta charset=\"x-iscii-be\"><p title=\"\xB3\xDA\xCF\">\xB3\xDA\xCF &#8212; "
            "\xEF\x42\xB3\xDA\xCF\n<!-- \xB3\xDA\xCF -->\n"},
        // ISCII text read as ICU reads it, its faults as told.
        Case{"--unicode --text --errors strict", "\xB3\xEB\xB3\n", 1, "क",
             "sulvaro: standard input: byte 1: a byte that ISCII does not assign\n"},
        Case{"--unicode --text --errors replace", "\xB3\xEB\xB3\xEF", 0,
             "क\uFFFDक\uFFFD"},
        Case{"--unicode --text --errors ignore --script tamil", "\xB3\xB4\xB3", 0, "கக"},
        Case{"--unicode --text --errors strict", "\xB3\xEF", 1, "क",
             "sulvaro: standard input: byte 1: ATR at the end of the text\n"},
        // What does not go together.
        Case{"--to-iscii --unicode", "", 2, "",
             "sulvaro: options '--to-iscii' and '--unicode' cannot go together\n"
             "Try 'sulvaro --help' for more information.\n"},
        Case{"--to-iscii --html --charset utf-8", "", 2, "",
             "sulvaro: option '--charset' means nothing with '--to-iscii': a page "
             "declares its script's ISCII charset\n"
             "Try 'sulvaro --help' for more information.\n"},
        Case{"--unicode --html --errors strict", "", 2, "",
             "sulvaro: option '--errors' goes with '--to-iscii', or with '--unicode "
             "--text'\nTry 'sulvaro --help' for more information.\n"},
        Case{"--to-iscii --errors skip", "", 2, "",
             "sulvaro: option '--errors' needs strict, replace or ignore, not 'skip'\n"
             "Try 'sulvaro --help' for more information.\n"}));

// In a batch, a page that strict stops at leaves no output file, and the
// others are converted.
TEST(CodingBatchTest, AFaultFailsItsPageAlone) {
  TempFolder folder;
  write_file(folder.path() + "/good.txt", "कार\n");
  write_file(folder.path() + "/bad.txt", "a€\n");
  const RunResult run = run_script(
      "\"$SULVARO\" --to-iscii -o " + quote(folder.path() + "/out") + " " +
      quote(folder.path() + "/good.txt") + " " + quote(folder.path() + "/bad.txt") +
      "; echo \"status $?\"; ls " + quote(folder.path() + "/out"));
  EXPECT_EQ(run.out, "status 1\ngood.txt\n");
  EXPECT_EQ(run.err, "sulvaro: " + folder.path() +
                         "/bad.txt: byte 1: a character ISCII does not have\n");
}

}  // namespace
}  // namespace sulvaro
