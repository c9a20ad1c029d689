/*
 * Tests parse_options() with tables of argument lists. Each table case parses into a fresh Options
 * and is checked either field by field or against the exact error text. Other tests check the
 * script flags and follows_scripts() and the --suffixes list. The last test checks that every name
 * from option_names() appears as a whole word both in kHelpText and in the manual page at
 * SULVARO_MAN_PAGE, after the page's "\-" escapes are removed.
 */
#include "driver/options.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

using Action = Options::Action;

TEST(ParseOptionsTest, Forms) {
  // Some cases pin down edge rules. After "--", "-x" is the font specification and "-y" an input.
  // A lone "-" is also taken as the font specification. In "--help --bogus" the help action wins
  // and the parse still succeeds, and a "-h" after the specification does the same.
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string fontspec;
    std::vector<std::string> inputs;
    std::string output_folder;
    int jobs;
  } cases[] = {
      {{}, Action::kUsage, "", {}, "", 0},
      {{"spec"}, Action::kConvert, "spec", {}, "", 0},
      {{"spec", "a.html", "-", "b"},
       Action::kConvert,
       "spec",
       {"a.html", "-", "b"},
       "",
       0},
      {{"-o", "out", "spec", "site"}, Action::kConvert, "spec", {"site"}, "out", 0},
      {{"spec", "site", "-oout", "-j3"}, Action::kConvert, "spec", {"site"}, "out", 3},
      {{"--output=out", "--jobs", "2", "spec", "x"},
       Action::kConvert,
       "spec",
       {"x"},
       "out",
       2},
      {{"--", "-x", "-y"}, Action::kConvert, "-x", {"-y"}, "", 0},
      {{"-"}, Action::kConvert, "-", {}, "", 0},
      {{"--help", "--bogus"}, Action::kHelp, "", {}, "", 0},
      {{"spec", "-h"}, Action::kHelp, "", {}, "", 0},
      {{"--version"}, Action::kVersion, "", {}, "", 0},
      {{"--check", "spec"}, Action::kCheck, "spec", {}, "", 0},
      {{"--proof", "--script", "tamil", "spec"}, Action::kProof, "spec", {}, "", 0},
  };
  for (const Case& c : cases) {
    Options options;
    std::string error;
    // ASSERT stops at the first argument list that fails to parse and prints its error, so the
    // field checks below never run on a half-filled Options.
    ASSERT_TRUE(parse_options(c.args, options, error)) << error;
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.fontspec, c.fontspec);
    EXPECT_EQ(options.inputs, c.inputs);
    EXPECT_EQ(options.output_folder, c.output_folder);
    EXPECT_EQ(options.jobs, c.jobs);
  }
}

TEST(ParseOptionsTest, HtmlAndCharset) {
  Options options;
  std::string error;
  ASSERT_TRUE(parse_options({"--html", "--charset", "utf-8", "spec"}, options, error));
  EXPECT_TRUE(options.html);
  EXPECT_EQ(options.charset, "utf-8");
  // In the "=" form the value keeps its space, so "utf 8" reaches the check of character set names
  // and is refused.
  EXPECT_FALSE(parse_options({"--charset=utf 8", "spec"}, options, error));
  EXPECT_EQ(error, "option '--charset' needs a character set name, not 'utf 8'");
}

TEST(ParseOptionsTest, Scripts) {
  Options options;
  std::string error;
  // With --unicode there is no specification file, so "a.txt" is read as the first input and
  // fontspec stays empty.
  ASSERT_TRUE(parse_options({"--unicode", "--text", "a.txt", "-"}, options, error))
      << error;
  EXPECT_TRUE(options.unicode && options.text && options.follows_scripts());
  EXPECT_EQ(options.fontspec, "");
  EXPECT_EQ(options.inputs, (std::vector<std::string>{"a.txt", "-"}));
  // This Options is reused from the parse above. "--fontspec=Tamil=t=x" is split at its first '=',
  // so the script is "Tamil", kept as written, and the path is "t=x".
  ASSERT_TRUE(parse_options(
      {"--fontspec", "bengali=bn.fontspec", "--fontspec=Tamil=t=x", "dev.fontspec"},
      options, error))
      << error;
  ASSERT_EQ(options.script_fontspecs.size(), 2u);
  EXPECT_EQ(options.script_fontspecs[1].script, "Tamil");
  EXPECT_EQ(options.script_fontspecs[1].path, "t=x");
  EXPECT_TRUE(options.follows_scripts());
  // --script converting follows the pages' scripts; with --proof it does not.
  // --to-iscii, like --unicode, takes no font specification file.
  ASSERT_TRUE(
      parse_options({"--to-iscii", "--errors", "replace", "a.txt"}, options, error))
      << error;
  // The previous parse left "dev.fontspec" here, so this only holds if parse_options clears what
  // an earlier call set.
  EXPECT_TRUE(options.fontspec.empty());
  EXPECT_EQ(options.inputs, (std::vector<std::string>{"a.txt"}));
  EXPECT_EQ(options.errors, "replace");
  EXPECT_TRUE(options.follows_scripts());
  // The action is kConvert and the script is not empty, so the last clause of follows_scripts()
  // makes it true.
  ASSERT_TRUE(parse_options({"--script", "x-iscii-be", "spec"}, options, error));
  EXPECT_TRUE(options.follows_scripts());
  ASSERT_TRUE(parse_options({"--proof", "--script", "tamil", "spec"}, options, error));
  // With kProof that clause is false. None of unicode, to_iscii, text or script_fontspecs is set,
  // so the result is false.
  EXPECT_FALSE(options.follows_scripts());
  ASSERT_TRUE(parse_options({"--html", "spec"}, options, error));
  // The "tamil" script from the previous parse would make this true under kConvert, so this check
  // also depends on script being reset.
  EXPECT_FALSE(options.follows_scripts());
}

TEST(ParseOptionsTest, Suffixes) {
  Options options;
  std::string error;
  ASSERT_TRUE(parse_options({"spec"}, options, error));
  EXPECT_EQ(options.suffixes, (std::vector<std::string>{".htm", ".html"}));
  // Empty items and surrounding spaces are dropped, giving two suffixes. "-o" and a folder are
  // present because --suffixes alone is refused.
  ASSERT_TRUE(parse_options({"--suffixes=.shtml,, .txt ", "-o", "o", "spec", "site"},
                            options, error))
      << error;
  EXPECT_EQ(options.suffixes, (std::vector<std::string>{".shtml", ".txt"}));
}

TEST(ParseOptionsTest, Errors) {
  struct Case {
    // Each list must fail with exactly this message. The order of checks shows through: "-o out"
    // reports the missing specification before the missing inputs, and "-x" is reported as unknown
    // before anything else.
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--bogus", "spec"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-j"}, "option '-j' needs a value"},
      {{"-j", "0", "spec"}, "option '-j' needs a number from 1 to 1024, not '0'"},
      {{"--jobs=2x", "spec"}, "option '--jobs' needs a number from 1 to 1024, not '2x'"},
      {{"--version=1"}, "option '--version' takes no value"},
      {{"-o", "out"}, "missing font specification file"},
      {{"-o", "out", "spec"}, "option '-o' needs files or folders to convert"},
      {{"--output=", "spec", "x"}, "option '--output' needs a folder"},
      {{"--suffixes=,", "spec"}, "option '--suffixes' needs at least one suffix"},
      {{"--check", "spec", "page"}, "unexpected argument 'page'"},
      {{"--check", "-o", "out", "spec"}, "option '-o' goes with converting files"},
      {{"--text", "--html", "spec"}, "options '--text' and '--html' cannot go together"},
      {{"--text", "--charset=utf-8", "spec"},
       "option '--charset' means nothing with '--text': plain text declares nothing"},
      {{"--unicode", "--check"}, "option '--unicode' goes with converting pages"},
      {{"--check", "--proof", "spec"},
       "options '--check' and '--proof' cannot go together"},
      {{"--html", "--check", "spec"}, "option '--html' goes with converting pages"},
      {{"--proof", "--charset=utf-8", "spec"},
       "option '--charset' goes with converting pages"},
      {{"-j", "2", "spec", "a.html"},
       "option '-j' goes with '-o': only a batch converts several files at once"},
      {{"--suffixes=.txt", "spec"},
       "option '--suffixes' goes with '-o': it chooses the pages in folders"},
      {{"--sync", "spec", "a.html"},
       "option '--sync' goes with '-o': it is about the files of a batch"},
      {{"--update", "spec"},
       "option '--update' goes with '-o': it is about the files of a batch"},
      {{"-o", "out", "spec", "a.html", "-"},
       "standard input ('-') cannot be converted into a folder: name its file"},
      {{"--fontspec", "klingon=k.fontspec", "spec"},
       "option '--fontspec' needs SCRIPT=FILE, a script name such as bengali and a font "
       "specification file, not 'klingon=k.fontspec'"},
      {{"--to-iscii", "--check"}, "option '--to-iscii' goes with converting pages"},
      {{"--to-iscii", "--fontspec=bengali=b.fontspec"},
       "option '--fontspec' means nothing with '--to-iscii': no table is used"},
      {{"--errors=strict", "spec"},
       "option '--errors' goes with '--to-iscii', or with '--unicode --text'"},
      {{"--fontspec=bengali=", "spec"},
       "option '--fontspec' needs SCRIPT=FILE, a script name such as bengali and a font "
       "specification file, not 'bengali='"},
  };
  for (const Case& c : cases) {
    Options options;
    std::string error;
    // On failure the expected text is printed, which shows which case passed when it should not
    // have.
    EXPECT_FALSE(parse_options(c.args, options, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

// Every option is in --help and in the manual page, which names the
// version and the folder the tables are installed in.
TEST(OptionDocumentationTest, EveryOptionIsDocumented) {
  // SULVARO_MAN_PAGE and SULVARO_VERSION are macros defined outside this file. Both must be string
  // literals, because SULVARO_VERSION is joined to adjacent literals below.
  std::ifstream file(SULVARO_MAN_PAGE);
  ASSERT_TRUE(file) << SULVARO_MAN_PAGE;
  std::stringstream page_text;
  page_text << file.rdbuf();
  // The manual writes a '-' as "\-".
  std::string manual;
  // At a "\-" pair the backslash is skipped and the '-' is copied on the next step, so "\-o"
  // becomes "-o".
  for (size_t i = 0; i < page_text.str().size(); ++i) {
    if (page_text.str().compare(i, 2, "\\-") == 0) continue;
    manual += page_text.str()[i];
  }
  const std::string help = kHelpText;
  for (const std::string& name : option_names()) {
    // The name as a word of its own: "-o" is not found in "--output".
    const std::regex word("(^|[\\s,\"\\[])" + name + "([\\s,\"=\\]]|$)");
    EXPECT_TRUE(std::regex_search(help, word)) << name << " is not in --help";
    EXPECT_TRUE(std::regex_search(manual, word)) << name << " is not in the manual page";
  }
  // The manual must contain the version inside double quotes, directly after the program name.
  EXPECT_NE(manual.find("\"sulvaro " SULVARO_VERSION "\""), std::string::npos);
  EXPECT_EQ(manual.find('@'), std::string::npos) << "a placeholder left";
}

}  // namespace
}  // namespace sulvaro
