// Carries out scenario commands on a desktop: the contract of `deskside run`, shared with
// `deskside repl`.
//
// One line at a time: a command runs to completion (its events, their default handling and
// the actions they post) before the next starts. A failed expect prints
//   FAIL FILE:LINE: <what was expected> / <what was found>
// and the run goes on; a command that cannot be carried out prints
//   ERROR FILE:LINE: <reason>
// and counts as one failure; a scenario file ends there.
#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "desktop/Desktop.h"

namespace deskside::app {

struct Tally {
  long passed = 0;
  long failed = 0;
};

/// One command's usage line and what it does, for `help` and for bad-argument errors.
struct CommandHelp {
  std::string usage;
  std::string does;
};

class ScenarioRunner {
 public:
  enum class Outcome { done, passed, failed, error };

  /// FAIL and ERROR lines go to out; relative form-file paths are taken against baseDir.
  ScenarioRunner(Desktop& desk, std::ostream& out, std::filesystem::path baseDir, Tally& tally);

  /// Runs one line's words (none: nothing happens). where is "FILE:LINE", for messages.
  Outcome runLine(const std::string& where, const std::vector<std::string>& words);

  /// The words of a line as read at where; a line that cannot be read (a quote left open, an
  /// unknown escape) prints its ERROR with the column and counts as a failure, giving none.
  std::optional<std::vector<std::string>> words(const std::string& where, const std::string& line);

  /// Prints the ERROR line of something at where that could not be carried out, and counts
  /// it as a failure.
  void error(const std::string& where, const std::string& why);

  /// Reads and runs a scenario file, stopping at its first ERROR. shown is the file's name as
  /// the messages give it.
  void runFile(const std::filesystem::path& file, const std::string& shown);

  /// Also print "ok" for every expect that holds (the terminal's feedback).
  void setEchoPasses(bool on) { echoPasses_ = on; }

  /// Every command and expectation, in the order `help` lists them.
  static std::vector<CommandHelp> help();

  /// Why words typed as an answer of a kind (the answer commands' names: "answer", "popup",
  /// "pickone", "colors", "font", "control") are none, as those commands say it; "" when
  /// they are one.
  static std::string answerFault(const std::string& kind, const std::vector<std::string>& words);

  /// The lines of a dialog as the terminal shows it when it appears.
  static std::string describeDialog(const DialogRecord& d);

  /// A dialog's TEXT as `expect dialog` takes it: for an outside form or the font dialog, the
  /// texts it was handed joined by "|" (one never filled is empty between its bars).
  static std::string dialogText(const DialogRecord& d);

  /// A command's words after its name (ScenarioArgs.h).
  struct Args;

 private:
  struct Check {
    bool ok = false;
    std::string expected;
    std::string found;
  };
  using Run = void (ScenarioRunner::*)(const Args&);
  using Expect = Check (ScenarioRunner::*)(const Args&);
  struct CommandDef {
    const char* name;
    const char* usage;
    const char* does;
    int minArgs;
    int maxArgs;  ///< -1: any number
    Run run;
  };
  struct ExpectDef {
    const char* kind;
    const char* usage;
    const char* does;
    int minArgs;
    int maxArgs;
    Expect check;
  };
  static const std::vector<CommandDef>& commands();
  static const std::vector<ExpectDef>& expectations();

  Outcome expect(const std::string& where, const std::vector<std::string>& words);
  std::filesystem::path formPath(const std::string& word);
  Window& win(const std::string& title);
  Object& obj(Window& w, const std::string& ref);
  Object& listObject(Window& w, const std::string& ref);

  // the developer's desktop
  void cmdForm(const Args&);
  void cmdReport(const Args&);
  void cmdLibrary(const Args&);
  void cmdWindow(const Args&);
  void cmdDialogForm(const Args&);
  void cmdTopLevel(const Args&);
  void cmdAdd(const Args&);
  void cmdSet(const Args&);
  void cmdDelete(const Args&);
  void cmdSelect(const Args&);
  void cmdSelectAll(const Args&);
  void cmdArrive(const Args&);
  void cmdMode(const Args&);
  void cmdDataModel(const Args&);
  void cmdDrawing(const Args&);
  void cmdFront(const Args&);
  void cmdClose(const Args&);
  void cmdMove(const Args&);
  void cmdMinimize(const Args&);
  void cmdRestore(const Args&);
  void cmdWait(const Args&);
  void cmdLoad(const Args&);
  void cmdSave(const Args&);
  // tables, settings, clipboard, faults
  void cmdDraw(const Args&);
  void cmdCopy(const Args&);
  void cmdCut(const Args&);
  void cmdPaste(const Args&);
  void cmdDuplicate(const Args&);
  void cmdAlign(const Args&);
  void cmdNudge(const Args&);
  void cmdUndo(const Args&);
  void cmdRedo(const Args&);
  void cmdReset(const Args&);
  void cmdTable(const Args&);
  void cmdRow(const Args&);
  void cmdRemove(const Args&);
  void cmdCorrupt(const Args&);
  void cmdProtect(const Args&);
  void cmdSetting(const Args&);
  void cmdClipboard(const Args&);
  void cmdFault(const Args&);
  void cmdRefuse(const Args&);
  void cmdAccept(const Args&);
  // tools and gestures
  void cmdTool(const Args&);
  void cmdClick(const Args&);
  void cmdDoubleClick(const Args&);
  void cmdRightClick(const Args&);
  void cmdKey(const Args&);
  void cmdType(const Args&);
  void cmdFocus(const Args&);
  void cmdChoose(const Args&);
  void cmdPress(const Args&);
  void cmdHover(const Args&);
  void cmdMenu(const Args&);
  void cmdAction(const Args&);
  // answers
  void queueAnswer(const Args& a, const std::string& kind);
  void cmdAnswer(const Args&);
  void cmdPopup(const Args&);
  void cmdPickOne(const Args&);
  void cmdColors(const Args&);
  void cmdFont(const Args&);
  void cmdControl(const Args&);

  // expectations
  Check expVisible(const Args&);
  Check expShown(const Args&);
  Check expText(const Args&);
  Check expCount(const Args&);
  Check expLine(const Args&);
  Check expLineMatch(const Args&);
  Check expLines(const Args&);
  Check expContains(const Args&);
  Check expSelected(const Args&);
  Check expFocus(const Args&);
  Check expProp(const Args&);
  Check expRefused(const Args&);
  Check expSelection(const Args&);
  Check expDialog(const Args&);
  Check expPopup(const Args&);
  Check expNoDialog(const Args&);
  Check expStatus(const Args&);
  Check expClipboard(const Args&);
  Check expPicture(const Args&);
  Check expDataModel(const Args&);
  Check expTimer(const Args&);
  Check expWindows(const Args&);
  Check expFile(const Args&);
  Check expRows(const Args&);
  Check expReadable(const Args&);
  Check expHistory(const Args&);
  Check expExists(const Args&);
  Check expModified(const Args&);

  Desktop& desk_;
  std::ostream& out_;
  std::filesystem::path baseDir_;
  Tally& tally_;
  bool echoPasses_ = false;
};

}  // namespace deskside::app
