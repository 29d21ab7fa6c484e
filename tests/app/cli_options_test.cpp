// A repeatable option takes one value each time it is given, in every command, so that the
// words after it stay the command's own (`serve --tool INSP800 a.json` opens the file a.json).
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include "app/setup/CommandOptions.h"
#include "tests/app/CommandRun.h"

namespace deskside {
namespace {

struct Parsed {
  std::vector<std::string> tools, files;
  bool ok = true;
};

/// A command shaped like serve's (a repeatable --tool and the files), given these words.
Parsed parse(std::vector<std::string> words) {
  CLI::App app{"test"};
  CLI::App* sub = app.add_subcommand("serve", "");
  Parsed p;
  sub->add_option("--tool", p.tools, "");
  sub->add_option("FILE", p.files, "");
  app::oneValuePerUse(app);
  words.insert(words.begin(), "serve");
  std::reverse(words.begin(), words.end());
  try {
    app.parse(words);
  } catch (const CLI::ParseError&) {
    p.ok = false;
  }
  return p;
}

TEST(CommandLine, ARepeatableOptionTakesOneValueEachTime) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> tools, files;
  };
  const Case cases[] = {
      {{"--tool", "INSP800", "forms/a.json"}, {"INSP800"}, {"forms/a.json"}},
      {{"--tool", "A", "--tool", "B", "x.json", "y.json"}, {"A", "B"}, {"x.json", "y.json"}},
      {{"x.json", "--tool=A", "y.json"}, {"A"}, {"x.json", "y.json"}},
      {{"x.json"}, {}, {"x.json"}},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.words);
    EXPECT_TRUE(p.ok) << c.words[0];
    EXPECT_EQ(p.tools, c.tools) << c.words[0];
    EXPECT_EQ(p.files, c.files) << c.words[0];
  }
}

// A bad command line names the command it was meant for and where to read more; a word that
// is no command says so rather than that a command is missing.
TEST(CommandLine, AMistakeNamesItsCommand) {
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  const Case cases[] = {
      {{"frob", "x.json"}, "deskside: there is no command \"frob\"; the commands are run, repl, soak,"},
      {{}, "deskside: a command is required, one of run, repl,"},
      {{"shrink"}, "deskside shrink: FILE is required\nRun deskside shrink --help"},
      {{"render", "a.json", "-o", "a.svg", "--bogus"}, "deskside render: The following argument was not expected: --bogus"},
      {{"sheet", "a.json", "--object", "x", "--all"}, "deskside sheet: --object excludes --all"},
      {{"convert", "a.json"}, "deskside convert: give the file to write, as OUT or with -o OUT"},
      {{"convert", "a.json", "b.lfm", "-o", "c.lfm"}, "deskside convert: --output excludes OUT"},
  };
  for (const Case& c : cases) {
    auto [status, text] = testing::deskside(c.args);
    EXPECT_EQ(status, 2) << c.said;
    EXPECT_NE(text.find(c.said), std::string::npos) << text;
  }
  EXPECT_EQ(testing::deskside({"shrink", "--help"}).first, 0);
}

}  // namespace
}  // namespace deskside
