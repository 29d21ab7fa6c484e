// The scenario runner's contract: what FAIL and ERROR lines say, that a file ends at its first
// ERROR, and that a desktop goes on after a command failed (as the terminal's does).
#include <fstream>
#include <sstream>

#include "app/scenario/ScenarioLines.h"
#include "app/scenario/ScenarioRunner.h"
#include "frame/Actions.h"
#include "frame/Interaction.h"
#include "frame/UIObject.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

using app::ScenarioRunner;
using app::Tally;
namespace fs = std::filesystem;

class RunnerTest : public testing::DesktopTest {
 protected:
  RunnerTest() : runner(desk, out, dir.path(), tally) {}
  ScenarioRunner::Outcome run(std::vector<std::string> words) { return runner.runLine("s.scn:7", words); }
  std::string output() {
    std::string s = out.str();
    out.str("");
    return s;
  }
  std::ostringstream out;
  Tally tally;
  ScenarioRunner runner;
};

TEST_F(RunnerTest, FailedExpectSaysWhatWasExpectedAndFound) {
  run({"form", "Orders"});
  run({"add", "Orders", "Field", "#Field3", "Font.Typeface=MS Sans Serif"});
  EXPECT_EQ(run({"expect", "prop", "Orders", "#Field3", "Font.Typeface", "MS Sans Serif"}), ScenarioRunner::Outcome::passed);
  EXPECT_EQ(run({"expect", "prop", "Orders", "#Field3", "Font.Typeface", "Arial"}), ScenarioRunner::Outcome::failed);
  EXPECT_EQ(output(), "FAIL s.scn:7: prop Font.Typeface Arial / \"MS Sans Serif\"\n");
  EXPECT_EQ(run({"expect", "windows"}), ScenarioRunner::Outcome::failed);
  EXPECT_EQ(output(), "FAIL s.scn:7: windows none / Orders\n");
  EXPECT_EQ(tally.passed, 1);
  EXPECT_EQ(tally.failed, 2);
}

struct ErrorCase {
  std::vector<std::string> words;
  const char* says;
};

TEST_F(RunnerTest, CommandsThatCannotBeCarriedOutAreErrors) {
  run({"form", "Orders"});
  run({"add", "Orders", "Field", "#Field3"});
  run({"select", "Orders", "#Field3"});
  run({"copy", "Orders"});
  run({"window", "Table : :WORK:ORDERS.DB"});
  run({"toplevel", "Calc"});
  run({"library", "Lib"});
  const ErrorCase cases[] = {
      {{"frobnicate"}, "unknown command \"frobnicate\""},
      {{"expect", "colour"}, "unknown expectation \"colour\""},
      {{"select", "Nowhere", "#Field3"}, "no window titled \"Nowhere\""},
      {{"select", "Orders", "#Field9"}, "has no object \"#Field9\""},
      {{"wait", "soon"}, "\"soon\" is no whole number (usage: wait MS)"},
      {{"move", "Orders", "1", "2", "3"}, "too few words (usage: move TITLE X Y W H)"},
      {{"drawing", "Orders", "maybe"}, "neither on nor off"},
      {{"add", "Orders", "Fild"}, "no class \"Fild\""},
      {{"set", "Orders", "#Page2", "Color", "Mauve"}, "\"Mauve\" is not a valid value for \"Color\""},
      {{"fault", "GlobalFree"}, "\"GlobalFree\" cannot be made to fail"},
      {{"tool", "INSP9000"}, "there is no tool \"INSP9000\""},
      {{"row", ":WORK:NONE.DB", "1"}, "NONE.DB"},
      {{"expect", "linematch", "Orders", "#Page2", "1", "("}, "the regular expression is malformed"},
      {{"expect", "count", "Orders", "#Page2", "1"}, "\"#Page2\" is no list"},
      {{"expect", "history", "Orders", "one", "0"}, "\"one\" is no whole number (usage: expect history TITLE UNDO REDO)"},
      // A window that is no form holds no objects to name, and has no data model.
      {{"datamodel", "Table : :WORK:ORDERS.DB", ":WORK:ORDERS.DB"}, "is no form or report: it has no data model"},
      {{"datamodel", "Lib", ":WORK:ORDERS.DB"}, "\"Lib\" is no form or report: it has no data model"},
      {{"set", "Table : :WORK:ORDERS.DB", "#Field3", "Color", "Red"}, "\"Table : :WORK:ORDERS.DB\" holds no objects"},
      {{"click", "Calc", "@1"}, "\"Calc\" holds no objects"},
      // Only a container takes objects, drawn or pasted; a field drawn into a field was made.
      {{"draw", "Orders", "Field", "10", "10", "100", "100", "in", "#Field3"}, "a Field holds no objects"},
      {{"paste", "Orders", "in", "#Field3"}, "a Field holds no objects"},
      // Numbers past what the host holds are refused by their word, before any sum with them
      // could overflow (the wait ran no timer at all, a nudge wrote a position wrapped round).
      {{"wait", "9223372036854775807"}, "9223372036854775807 is above 2147483647 (usage: wait MS)"},
      {{"wait", "99999999999999999999"}, "99999999999999999999 is out of range: above 2147483647"},
      {{"nudge", "Orders", "9223372036854775807", "0"}, "9223372036854775807 is above 2147483647"},
      {{"move", "Orders", "-3000000000", "0", "100", "100"}, "-3000000000 is below -2147483647"},
      {{"draw", "Orders", "Field", "0", "0", "4294967296", "300"}, "4294967296 is above 2147483647"},
      {{"expect", "count", "Orders", "#Page2", "-99999999999999999999"}, "is out of range: below 0"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(run(c.words), ScenarioRunner::Outcome::error) << c.words[0];
    std::string o = output();
    EXPECT_EQ(o.rfind("ERROR s.scn:7: ", 0), 0u) << o;
    EXPECT_NE(o.find(c.says), std::string::npos) << o;
  }
  EXPECT_EQ(tally.failed, long(std::size(cases)));
  EXPECT_EQ(run({"expect", "exists", "Table : :WORK:ORDERS.DB", "#Field3", "no"}), ScenarioRunner::Outcome::passed);
  // Nothing a failed command pushed stays on the host's error stack.
  EXPECT_EQ(desk.errorCode(), 0);
}

TEST_F(RunnerTest, AWindowOfAnUnknownClassIsAFormOfThatClassWithItsPage) {
  EXPECT_EQ(run({"window", "Helper", "Scriptt"}), ScenarioRunner::Outcome::done);
  EXPECT_EQ(desk.windowClass(desk.window("Helper").id), "Scriptt");
  EXPECT_EQ(desk.objectNames(desk.window("Helper").id), std::vector<std::string>{"#Page2"});
}

TEST_F(RunnerTest, AFileEndsAtItsFirstError) {
  std::ofstream(dir.path() / "s.scn") << "form Orders\n"
                                         "expect windows Orders  # holds\n"
                                         "\n"
                                         "close Elsewhere\n"
                                         "expect windows Orders\n";
  runner.runFile(dir.path() / "s.scn", "s.scn");
  EXPECT_EQ(output(), "ERROR s.scn:4: no window titled \"Elsewhere\"\n");
  EXPECT_EQ(tally.passed, 1);
  EXPECT_EQ(tally.failed, 1);
}

TEST_F(RunnerTest, ALineThatCannotBeReadIsAnErrorWithItsColumn) {
  std::ofstream(dir.path() / "s.scn") << "form \"Orders\n";
  runner.runFile(dir.path() / "s.scn", "s.scn");
  EXPECT_EQ(output(), "ERROR s.scn:1: column 6: the quote opened here is not closed\n");
}

// A scenario whose reading fails is a failure with its reason, never an end of file with
// nothing failed: a line longer than a line may be (a file with no line breaks, /dev/zero).
TEST_F(RunnerTest, AFileThatCannotBeReadToItsEndIsAnErrorOnTheLineItStopsAt) {
  const fs::path longLine = dir.path() / "long.scn";
  std::ofstream(longLine) << "form Orders\nexpect windows Orders\n" << std::string(scenario::kMaxLineBytes + 1, 'x') << "\n";
  const struct {
    fs::path file;
    std::string says;
    long passed;
  } cases[] = {
      {longLine, "ERROR long.scn:3: a line is longer than 1048576 bytes, more than a scenario line may be\n", 1},
      {"/dev/zero", "ERROR long.scn:1: a line is longer than 1048576 bytes, more than a scenario line may be\n", 0},
      {dir.path(), "ERROR long.scn: is a directory, not a scenario file\n", 0},
      {dir.path() / "missing.scn", "ERROR long.scn: cannot be read: No such file or directory\n", 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    for (const std::string& t : desk.windowNames()) desk.close(t);
    tally = {};
    runner.runFile(c.file, "long.scn");
    EXPECT_EQ(output(), c.says);
    EXPECT_EQ(tally.passed, c.passed);
    EXPECT_EQ(tally.failed, 1);
  }
}

TEST_F(RunnerTest, BytesThatAreNoTextAreShownEscapedInAnError) {
  std::ofstream(dir.path() / "s.scn") << "cl\xff\x1b[2Jose Orders\n";
  runner.runFile(dir.path() / "s.scn", "s.scn");
  EXPECT_EQ(output(), "ERROR s.scn:1: unknown command \"cl\\xFF\\x1B[2Jose\"\n");
}

// What a failed expect found comes from forms and tables, where a control character may
// stand: it goes to the terminal escaped, as an error's words do.
TEST_F(RunnerTest, ControlCharactersFoundAreShownEscapedInAFailure) {
  run({"form", "Orders\x1b]0;title\x07"});
  run({"add", "Orders\x1b]0;title\x07", "Text", "t", "Text=\x1b[2Jcleared\r"});
  run({"expect", "windows"});
  run({"expect", "text", "Orders\x1b]0;title\x07", "t", "cleared"});
  EXPECT_EQ(output(),
            "FAIL s.scn:7: windows none / Orders\\x1B]0;title\\x07\n"
            "FAIL s.scn:7: text cleared / \"\\x1B[2Jcleared\\x0D\"\n");
}

// A list line is matched whatever its length: the matcher that recursed once per character
// went past the stack on a line of twenty thousand (a long title in Posimark's list) and the
// program died. A back-reference, which needs that matcher, is refused on such a line.
TEST_F(RunnerTest, ARegularExpressionIsMatchedAgainstALineOfAnyLength) {
  const std::string title(100000, 'T');
  run({"form", title});
  run({"tool", "POSIMARK"});
  run({"wait", "600"});
  run({"press", "POSIMARK", "Copy"});
  EXPECT_EQ(run({"expect", "linematch", "POSIMARK", "positionsField", "1", "(T|x)*"}), ScenarioRunner::Outcome::passed);
  EXPECT_EQ(run({"expect", "linematch", "POSIMARK", "positionsField", "1", "T*x"}), ScenarioRunner::Outcome::failed);
  EXPECT_EQ(run({"expect", "linematch", "POSIMARK", "positionsField", "2", " +\\((\\d+),\\1,.*"}),
            ScenarioRunner::Outcome::passed);
  output();
  EXPECT_EQ(run({"expect", "linematch", "POSIMARK", "positionsField", "1", "(T)\\1*"}), ScenarioRunner::Outcome::error);
  EXPECT_EQ(output(),
            "ERROR s.scn:7: a regular expression with a back-reference is matched against lines of up to 2000 bytes, "
            "and this one has 100000\n");
}

// A scenario's save, like every save, does not write over what another program wrote to the
// file since it was loaded, unless told to with force.
TEST_F(RunnerTest, ASaveOverAFileAnotherProgramWroteIsAnErrorUnlessForced) {
  fs::copy_file(fs::path(DESKSIDE_TEST_DATA) / ".." / "samples" / "orders.form.json", dir.path() / "o.json");
  ASSERT_EQ(run({"load", "o.json"}), ScenarioRunner::Outcome::done) << output();
  std::ofstream(dir.path() / "o.json", std::ios::app) << "\n";
  EXPECT_EQ(run({"save", "Orders", "o.json"}), ScenarioRunner::Outcome::error);
  EXPECT_NE(output().find("o.json: has been written since it was read, by another program: nothing was written"), std::string::npos);
  EXPECT_EQ(run({"save", "Orders", "o.json", "later"}), ScenarioRunner::Outcome::error);
  EXPECT_NE(output().find("the third word is \"force\" or nothing"), std::string::npos);
  EXPECT_EQ(run({"save", "Orders", "o.json", "force"}), ScenarioRunner::Outcome::done) << output();
  EXPECT_EQ(run({"save", "Orders", "o.json"}), ScenarioRunner::Outcome::done) << output();
}

// A tool whose button asks a question and then posts an action that it records.
class AskingTool : public Tool {
 public:
  explicit AskingTool(std::vector<std::string>* l) : log(l) {}
  std::vector<std::string>* log;
  ToolWindow build() override {
    ToolWindow w;
    w.layout.title = "Asker";
    w.layout.objects.push_back(LayoutObject::placed("Button", "ask", "", 100, 100, 1000, 300, "Ask"));
    w.layout.objects.push_back(LayoutObject::placed("Button", "post", "", 100, 500, 1000, 300, "Post"));
    w.on("ask", EventKind::pushButton, [this](Event&) { log->push_back("answer " + msgQuestion("Sure?", "Really?")); });
    w.on("post", EventKind::pushButton, [](Event& e) { UIObject(e.target()).postAction(UserAction + 1); });
    w.on("post", EventKind::action, [this](Event&) { log->push_back("posted action ran"); });
    return w;
  }
};

TEST_F(RunnerTest, AQuestionWithoutAnAnswerIsAnErrorAndTheDesktopGoesOn) {
  std::vector<std::string> log;
  desk.openTool("ASKER", std::make_unique<AskingTool>(&log));
  EXPECT_EQ(run({"press", "Asker", "Ask"}), ScenarioRunner::Outcome::error);
  EXPECT_NE(output().find("the question \"Sure?\""), std::string::npos);
  // The event that was cut short must not hold the desktop: posted actions run as before.
  run({"press", "Asker", "Post"});
  run({"answer", "Yes"});
  run({"press", "Asker", "@1"});
  EXPECT_EQ(log, (std::vector<std::string>{"posted action ran", "answer Yes"}));
  run({"expect", "dialog", "question", "Sure?", "Really?"});
  run({"expect", "dialog", "question", "Sure?"});
  run({"expect", "nodialog"});
  EXPECT_EQ(output(), "");
}

// An answer of the wrong kind stops the gesture, and the answers still queued go with it:
// left there, each later question met the same stale answer and the terminal's session could
// not go on.
TEST_F(RunnerTest, AGestureStoppedByItsAnswersDropsTheAnswersStillQueued) {
  std::vector<std::string> log;
  desk.openTool("ASKER", std::make_unique<AskingTool>(&log));
  run({"popup", "Red"});
  run({"answer", "No"});
  EXPECT_EQ(run({"press", "Asker", "Ask"}), ScenarioRunner::Outcome::error);
  EXPECT_EQ(output(),
            "ERROR s.scn:7: the question \"Sure?\" waits for an answer of kind 'answer', but the next queued answer is "
            "'popup'; the answers still queued are dropped\n");
  run({"answer", "Yes"});
  EXPECT_EQ(run({"press", "Asker", "Ask"}), ScenarioRunner::Outcome::done);
  EXPECT_EQ(log, std::vector<std::string>{"answer Yes"});
}

// An answer typed at the terminal is checked as the answer commands check theirs: "abc" to
// the pick-one form was taken as no choice and took the selection away without a word.
TEST(ScenarioAnswers, ATypedAnswerIsRefusedForWhatItsCommandRefuses) {
  struct Case {
    const char* kind;
    std::vector<std::string> words;
    const char* fault;  ///< "" when the words are an answer of that kind
  };
  const Case cases[] = {
      {"pickone", {"2"}, ""},
      {"pickone", {"abc"}, "\"abc\" is no whole number (usage: pickone N)"},
      {"pickone", {"2", "3"}, "too many words (usage: pickone N)"},
      {"colors", {"Save", "1=255"}, ""},
      {"colors", {"Save", "255"}, "\"255\" is not SLOT=VALUE (usage: colors VERDICT [SLOT=VALUE]...)"},
      {"font", {"Arial", "10", "0", "400", "0", "0"}, ""},
      {"font", {"Arial", "10"}, "too few words (usage: font FACE SIZE ITALIC BOLD UNDERLINE STRIKEOUT)"},
      {"control", {"Interval=500"}, ""},
      {"control", {"=500"}, "\"=500\" is not KEY=VALUE (usage: control KEY=VALUE...)"},
      {"popup", {"Red"}, ""},
      {"popup", {"Dark", "Blue"}, "too many words (usage: popup TEXT|none)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScenarioRunner::answerFault(c.kind, c.words), c.fault) << c.kind;
}

TEST_F(RunnerTest, RemovingAnOutsideComponentMakesItFailToOpen) {
  EXPECT_EQ(run({"remove", ":PROP:UTILS"}), ScenarioRunner::Outcome::done);
  EXPECT_EQ(run({"remove", ":prop:Selecter"}), ScenarioRunner::Outcome::done);
  EXPECT_EQ(desk.removedOutside(), (std::set<std::string>{"SELECTER", "UTILS"}));
  EXPECT_THROW(desk.openForm(":PROP:SELECTER"), HostError);
  desk.errorClear();
  // A table that is not there is nothing to remove.
  EXPECT_EQ(run({"remove", ":WORK:NOTHERE.DB"}), ScenarioRunner::Outcome::done);
}

}  // namespace
}  // namespace deskside
