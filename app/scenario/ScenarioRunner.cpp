// The command tables and the running of lines and files. The commands themselves are in
// ScenarioCommands.cpp, the expectations in ScenarioExpect.cpp.
#include "app/scenario/ScenarioRunner.h"

#include <ostream>
#include <regex>

#include "app/scenario/ScenarioArgs.h"
#include "app/scenario/ScenarioLines.h"
#include "app/scenario/ScenarioWords.h"
#include "app/setup/Interrupt.h"
#include "desktop/windows/FormFile.h"
#include "frame/HostError.h"
#include "frame/Text.h"

namespace deskside::app {

using R = ScenarioRunner;

// Each row ties a command's name to the member function that runs it and to the least and most
// words allowed after the name. The table is built on the first call and lives as long as the
// program, so callers may keep references into it. runLine runs the first row whose name matches,
// so a second row of the same name would not be reached. A new command needs a row here and a
// handler declared in the class.
const std::vector<R::CommandDef>& R::commands() {
  // Optional words are counted one by one, keywords included: click needs TITLE and OBJ and may
  // add line, N, ctrl and shift, hence 2 to 6; draw needs six words and may add NAME, in and OBJ,
  // hence 9.
  static const std::vector<CommandDef> table{
      // the developer's desktop
      {"form", "form TITLE [design|run]", "opens a new form window", 1, 2, &R::cmdForm},
      {"report", "report TITLE [design|print|data]", "opens a new report window", 1, 2, &R::cmdReport},
      {"library", "library TITLE", "opens a library window", 1, 1, &R::cmdLibrary},
      {"window", "window TITLE [CLASS]", "opens a document window that is no form (with CLASS: one that attaches)", 1, 2, &R::cmdWindow},
      {"dialogform", "dialogform TITLE", "opens a dialog form", 1, 1, &R::cmdDialogForm},
      {"toplevel", "toplevel TITLE", "opens another program's top-level window", 1, 1, &R::cmdTopLevel},
      {"add", "add TITLE CLASS [NAME] [in OBJ] [PROP=VALUE]...", "adds an object to a form or report", 2, -1, &R::cmdAdd},
      {"set", "set TITLE OBJ PROP VALUE", "changes a property", 4, 4, &R::cmdSet},
      {"delete", "delete TITLE OBJ", "deletes an object and its contents", 2, 2, &R::cmdDelete},
      {"select", "select TITLE [OBJ...]", "replaces the selection", 1, -1, &R::cmdSelect},
      {"selectall", "selectall TITLE", "selects every object below the pages", 1, 1, &R::cmdSelectAll},
      {"arrive", "arrive TITLE OBJ", "gives OBJ the focus on a running form", 2, 2, &R::cmdArrive},
      {"mode", "mode TITLE design|run|print|data", "switches a form or report between views", 2, 2, &R::cmdMode},
      {"datamodel", "datamodel TITLE TABLE...", "puts tables into a form's data model", 2, -1, &R::cmdDataModel},
      {"drawing", "drawing TITLE on|off", "the developer is drawing a new object", 2, 2, &R::cmdDrawing},
      {"front", "front TITLE", "brings a window to the front", 1, 1, &R::cmdFront},
      {"close", "close TITLE", "closes a window", 1, 1, &R::cmdClose},
      {"move", "move TITLE X Y W H", "places a window, in twips", 5, 5, &R::cmdMove},
      {"minimize", "minimize", "minimizes the host application", 0, 0, &R::cmdMinimize},
      {"restore", "restore", "restores the host application", 0, 0, &R::cmdRestore},
      {"wait", "wait MS", "lets time pass: due timer ticks and posted actions run", 1, 1, &R::cmdWait},
      {"load", "load FILE [as TITLE]", "opens a form file as a new window", 1, 3, &R::cmdLoad},
      {"save", "save TITLE FILE [force]", "writes a form or report to a form file (force: even one another program wrote since it was read)", 2, 3, &R::cmdSave},
      // designing
      {"draw", "draw TITLE CLASS X Y W H [NAME] [in OBJ]", "the developer draws an object", 6, 9, &R::cmdDraw},
      {"copy", "copy TITLE", "the design selection to the object clipboard", 1, 1, &R::cmdCopy},
      {"cut", "cut TITLE", "the design selection to the object clipboard, deleted", 1, 1, &R::cmdCut},
      {"paste", "paste TITLE [in OBJ]", "the object clipboard onto the form, as the selection", 1, 3, &R::cmdPaste},
      {"duplicate", "duplicate TITLE", "a copy of the design selection beside it", 1, 1, &R::cmdDuplicate},
      {"align", "align TITLE left|right|top|bottom|hcenter|vcenter|width|height", "arranges the selection to its first object", 2, 2, &R::cmdAlign},
      {"nudge", "nudge TITLE DX DY", "moves the design selection by DX, DY twips", 3, 3, &R::cmdNudge},
      {"undo", "undo TITLE", "takes the window's last step back", 1, 1, &R::cmdUndo},
      {"redo", "redo TITLE", "does the step taken back last again", 1, 1, &R::cmdRedo},
      {"reset", "reset TITLE OBJ PROP", "puts the class default back for a property set on OBJ", 3, 3, &R::cmdReset},
      // tables, settings, clipboard, faults
      {"table", "table PATH FIELD...", "creates a table; fields ending in * form the key", 2, -1, &R::cmdTable},
      {"row", "row PATH VALUE...", "appends a record", 1, -1, &R::cmdRow},
      {"remove", "remove PATH", "deletes a table file, or an outside form or library behind :PROP:", 1, 1, &R::cmdRemove},
      {"corrupt", "corrupt PATH", "overwrites a table file with garbage", 1, 1, &R::cmdCorrupt},
      {"protect", "protect PATH PASSWORD", "encrypts a table under a password", 2, 2, &R::cmdProtect},
      {"setting", "setting KEY VALUE", "appends a record to :PROP:SAVEOPT", 2, 2, &R::cmdSetting},
      {"clipboard", "clipboard text TEXT | clipboard image | clipboard busy on|off", "puts something on the clipboard", 1, 2, &R::cmdClipboard},
      {"fault", "fault GlobalAlloc|GlobalLock|OpenClipboard|dmAddTable", "makes the next call of that function fail", 1, 1, &R::cmdFault},
      {"refuse", "refuse TITLE OBJ PROP", "the host refuses every write of PROP on OBJ", 3, 3, &R::cmdRefuse},
      {"accept", "accept TITLE OBJ PROP", "the host accepts writes of PROP on OBJ again", 3, 3, &R::cmdAccept},
      // tools and gestures
      {"tool", "tool NAME", "opens a tool by its deliverable name", 1, 1, &R::cmdTool},
      {"click", "click TITLE OBJ [line N] [ctrl] [shift]", "left press, release and click", 2, 6, &R::cmdClick},
      {"doubleclick", "doubleclick TITLE OBJ [line N]", "a click, then a double-click", 2, 4, &R::cmdDoubleClick},
      {"rightclick", "rightclick TITLE OBJ [ctrl] [shift]", "right press and release", 2, 4, &R::cmdRightClick},
      {"key", "key TITLE OBJ ACTION", "a host move action (MoveDown, MoveEnd, ...)", 3, 3, &R::cmdKey},
      {"type", "type TITLE OBJ TEXT", "gives OBJ the focus and replaces its value", 3, 3, &R::cmdType},
      {"focus", "focus TITLE OBJ", "moves the focus to OBJ", 2, 2, &R::cmdFocus},
      {"choose", "choose TITLE OBJ VALUE", "edits a field's value and leaves it", 3, 3, &R::cmdChoose},
      {"press", "press TITLE OBJ", "pushes a button", 2, 2, &R::cmdPress},
      {"hover", "hover TITLE OBJ|none", "the mouse enters OBJ", 2, 2, &R::cmdHover},
      {"menu", "menu TITLE N", "the window's menu event UserMenu + N", 2, 2, &R::cmdMenu},
      {"action", "action TITLE OBJ NAME", "a host action on OBJ (dataEndEdit, ...)", 3, 3, &R::cmdAction},
      // answers for what waits on the developer
      {"answer", "answer Yes|No", "answers the next question", 1, 1, &R::cmdAnswer},
      {"popup", "popup TEXT|none", "picks an entry of the next popup menu, or dismisses it", 1, 1, &R::cmdPopup},
      {"pickone", "pickone N", ":PROP:PICKONE returns N", 1, 1, &R::cmdPickOne},
      {"colors", "colors VERDICT [SLOT=VALUE]...", ":PROP:COLORS changes these slots and closes", 1, -1, &R::cmdColors},
      {"font", "font FACE SIZE ITALIC BOLD UNDERLINE STRIKEOUT", "the font dialog returns these", 6, 6, &R::cmdFont},
      {"control", "control KEY=VALUE...", ":PROP:CONTROL stores these settings and closes", 0, -1, &R::cmdControl},
  };
  return table;
}

// The counterpart of commands() for the word after "expect"; the bounds leave out both "expect"
// and the kind. Names such as popup, focus, clipboard and datamodel stand in both tables without
// clashing, because each table is searched on its own.
const std::vector<R::ExpectDef>& R::expectations() {
  // Where the repeated part may be left out, the minimum covers just the fixed words: lines has 2
  // for TITLE and OBJ, so a check that names no line gets past the count.
  static const std::vector<ExpectDef> table{
      {"visible", "expect visible TITLE yes|no", "the window is shown / hidden", 2, 2, &R::expVisible},
      {"shown", "expect shown TITLE OBJ yes|no", "the object is visible / invisible", 3, 3, &R::expShown},
      {"text", "expect text TITLE OBJ TEXT", "the object's text as displayed", 3, 3, &R::expText},
      {"count", "expect count TITLE OBJ N", "the list has N lines", 3, 3, &R::expCount},
      {"line", "expect line TITLE OBJ N TEXT", "line N of the list is TEXT", 4, 4, &R::expLine},
      {"linematch", "expect linematch TITLE OBJ N REGEX", "line N of the list matches REGEX as a whole", 4, 4, &R::expLineMatch},
      {"lines", "expect lines TITLE OBJ TEXT...", "the list holds exactly these lines", 2, -1, &R::expLines},
      {"contains", "expect contains TITLE OBJ TEXT", "the list holds a line TEXT", 3, 3, &R::expContains},
      {"selected", "expect selected TITLE OBJ N", "the list's highlight is on line N (0: none)", 3, 3, &R::expSelected},
      {"focus", "expect focus TITLE OBJ", "OBJ holds the focus in that window", 2, 2, &R::expFocus},
      {"prop", "expect prop TITLE OBJ PROP TEXT", "the property reads TEXT", 4, 4, &R::expProp},
      {"refused", "expect refused TITLE OBJ PROP VALUE", "the host refuses to write VALUE to PROP", 4, 4, &R::expRefused},
      {"selection", "expect selection TITLE [OBJ...]", "the form's selection is exactly these, in order", 1, -1, &R::expSelection},
      {"dialog", "expect dialog KIND [TITLE [TEXT]]", "the oldest dialog not yet checked", 1, 3, &R::expDialog},
      {"popup", "expect popup [ENTRY...]", "the oldest dialog not yet checked is this popup", 0, -1, &R::expPopup},
      {"nodialog", "expect nodialog", "every dialog shown so far has been checked", 0, 0, &R::expNoDialog},
      {"status", "expect status TEXT", "the newest status-line message", 1, 1, &R::expStatus},
      {"clipboard", "expect clipboard TEXT|none", "the clipboard's text", 1, 1, &R::expClipboard},
      {"picture", "expect picture yes|no", "the clipboard holds a picture", 1, 1, &R::expPicture},
      {"datamodel", "expect datamodel TITLE [TABLE...]", "the form's data model, as added", 1, -1, &R::expDataModel},
      {"timer", "expect timer TITLE on|off [MS]", "the tool's page timer", 2, 3, &R::expTimer},
      {"windows", "expect windows [TITLE...]", "the document windows, front-most first", 0, -1, &R::expWindows},
      {"file", "expect file PATH yes|no", "the table file exists", 2, 2, &R::expFile},
      {"rows", "expect rows PATH N", "the table holds N records", 2, 2, &R::expRows},
      {"history", "expect history TITLE UNDO REDO", "the steps that can be undone and redone", 3, 3, &R::expHistory},
      {"exists", "expect exists TITLE OBJ yes|no", "the window holds an object of that name", 3, 3, &R::expExists},
      {"modified", "expect modified TITLE yes|no", "the form changed since it was last saved or loaded", 2, 2, &R::expModified},
      {"readable", "expect readable PATH yes|no", "the table opens and its records can be read", 2, 2, &R::expReadable},
  };
  return table;
}

// Reads the same tables that lines are run from, so a new row shows up in the help without further
// work. Commands come first, then expectations, each in table order; nothing marks the border but
// the "expect" that starts the later usages.
std::vector<CommandHelp> R::help() {
  std::vector<CommandHelp> out;
  for (auto& c : commands()) out.push_back({c.usage, c.does});
  for (auto& e : expectations()) out.push_back({e.usage, e.does});
  return out;
}

// The desktop, the stream and the tally are held by reference and must outlive the runner. The
// tally is added to and not reset here, so several files run against one tally are summed in it.
ScenarioRunner::ScenarioRunner(Desktop& desk, std::ostream& out, std::filesystem::path baseDir, Tally& tally)
    : desk_(desk), out_(out), baseDir_(std::move(baseDir)), tally_(tally) {}

namespace {
// Throws when n lies outside min to max, with the usage in the message, so that callers need no
// wording of their own. It looks at the number of words and not their form: "paste TITLE in" has
// two words and passes 1 to 3.
void checkCount(const std::string& usage, std::size_t n, int min, int max) {
  // A negative max means no upper bound and has to be tested before the comparison, since every
  // count is greater than -1.
  if (int(n) < min || (max >= 0 && int(n) > max))
    throw DesktopError((int(n) < min ? "too few words" : "too many words") + std::string(" (usage: ") + usage + ")");
}
}  // namespace

// Puts the words through the count check runLine uses and then through checkAnswer, without
// calling the command's handler; the exception's message becomes the result. Two words for
// "popup", for example, give "too many words (usage: popup TEXT|none)". A kind that is not in the
// table also gives "", so the caller has to pass a valid name.
std::string R::answerFault(const std::string& kind, const std::vector<std::string>& words) {
  for (auto& c : commands()) {
    if (kind != c.name) continue;
    try {
      checkCount(c.usage, words.size(), c.minArgs, c.maxArgs);
      checkAnswer(Args{words, c.usage}, kind);
    } catch (const DesktopError& e) {
      return e.what();
    }
  }
  return "";
}

// The place where a line's failures come together: the count check, the handlers and expect report
// trouble by throwing, and each catch clause turns that into one ERROR line, one counted failure
// and Outcome::error. The order of the clauses matters, as the first one that fits is taken.
R::Outcome R::runLine(const std::string& where, const std::vector<std::string>& words) {
  // A line without words touches neither the desktop nor the tally, and the return keeps words[0]
  // below valid.
  if (words.empty()) return Outcome::done;
  try {
    // Taken before the command table and outside the gesture guard below, so checking something
    // does not end a gesture.
    if (words[0] == "expect") return expect(where, words);
    for (auto& c : commands()) {
      if (words[0] != c.name) continue;
      std::vector<std::string> rest(words.begin() + 1, words.end());
      // Comes before the guard is set up: a line with the wrong number of words changes nothing
      // and ends no gesture.
      checkCount(c.usage, rest.size(), c.minArgs, c.maxArgs);
      // A command is one gesture: what it changed on a form is one step of its history,
      // whether it ran to its end or stopped on an error.
      struct GestureEnd {
        Desktop& d;
        // Runs on a normal return and also while an exception unwinds, which is before the body of
        // a catch clause below starts. The step is therefore closed by the time the error is
        // printed. A destructor is noexcept by default, so an exception leaving endGesture would
        // end the program.
        ~GestureEnd() { d.endGesture(); }
      } end{desk_};
      (this->*c.run)(Args{rest, c.usage});
      // A command that succeeds is not tallied; passed counts expectations alone.
      return Outcome::done;
    }
    throw DesktopError("unknown command \"" + words[0] + "\"");
  } catch (const HostError& e) {
    // A host operation the desktop could not carry out: its entry must not linger on the
    // error stack for a tool to show later.
    desk_.errorClear();
    error(where, e.text());
  } catch (const NoAnswer& e) {
    // The answers still queued were meant for the gesture cut short and those after it: left
    // queued they would meet questions they were not meant for, and at the terminal every
    // later gesture would stop on the first of them.
    const bool dropped = desk_.user().pending();
    // Whether answers were pending has to be asked before this call, as the message below depends
    // on it.
    desk_.user().clear();
    error(where, std::string(e.what()) + (dropped ? "; the answers still queued are dropped" : ""));
  } catch (const std::regex_error& e) {
    // std::regex_error is itself a std::exception, so this clause must stay ahead of the general
    // one, or the message would lose the hint that the expression is at fault.
    error(where, std::string("the regular expression is malformed: ") + e.what());
  } catch (const std::exception& e) {
    error(where, e.what());
  }
  // Reached from every catch clause, each of which has already printed and counted through
  // error(); a caller that counted this outcome again would count the failure twice.
  return Outcome::error;
}

// Adds one failure per call, so it is to be called once for each thing that went wrong. It does
// not stop anything itself: runFile ends a file because of the outcome it gets back.
void R::error(const std::string& where, const std::string& why) {
  // The words of a bad line are quoted back: bytes that are no text are shown escaped.
  out_ << "ERROR " << where << ": " << printable(why) << "\n";
  ++tally_.failed;
}

// An empty list and no list mean different things: the first is a line with nothing to run, which
// runLine accepts, the second a line whose error is already printed and counted.
std::optional<std::vector<std::string>> R::words(const std::string& where, const std::string& line) {
  try {
    return scenario::splitWords(line);
  } catch (const scenario::SyntaxError& e) {
    // The column goes into the reason because where names just the file and line, giving for
    // example "ERROR a.txt:4: column 9: " and then the reason.
    error(where, "column " + std::to_string(e.column) + ": " + e.what());
    return std::nullopt;
  }
}

// Called from inside runLine's try block and relies on it. A check that does not hold is printed
// here as FAIL and returned as failed, after which a file goes on; a check that cannot be made
// throws, becomes an ERROR there and ends the file.
R::Outcome R::expect(const std::string& where, const std::vector<std::string>& words) {
  if (words.size() < 2) throw DesktopError("expect what? (expect KIND ..., see help)");
  for (auto& e : expectations()) {
    if (words[1] != e.kind) continue;
    // Drops "expect" and the kind: "expect count F List 3" leaves F, List and 3, which fits the
    // bounds 3 to 3 of count.
    std::vector<std::string> rest(words.begin() + 2, words.end());
    checkCount(e.usage, rest.size(), e.minArgs, e.maxArgs);
    // If the check throws, nothing below runs, so the line is not counted here and once in
    // runLine.
    Check c = (this->*e.check)(Args{rest, e.usage});
    if (c.ok) {
      ++tally_.passed;
      if (echoPasses_) out_ << "ok\n";
      return Outcome::passed;
    }
    ++tally_.failed;
    // What was found comes from forms and tables: a control character in it must not reach
    // the terminal as it is.
    out_ << printable("FAIL " + where + ": " + c.expected + " / " + c.found) << "\n";
    return Outcome::failed;
  }
  throw DesktopError("unknown expectation \"" + words[1] + "\"");
}

// Feeds the file line by line through words and runLine and returns nothing: what happened can be
// read from the tally and the printed lines.
void R::runFile(const std::filesystem::path& file, const std::string& shown) {
  scenario::ScenarioLines in(file);
  std::string line;
  long number = 0;
  // The interrupt is looked at between lines, before the next one is read. Leaving the loop this
  // way leaves in without an error, so no ERROR is printed and no failure counted for the
  // interruption.
  while (!interrupted() && in.next(line)) {
    ++number;
    // A UTF-8 byte order mark is dropped at the very start of the file and nowhere else; left in,
    // its three bytes would be handed to words as part of the first line's text. Searching
    // backwards from position 0 tests the start of the line alone.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    // next() cuts at the line feed, so a file with CR LF line ends leaves a carriage return
    // behind; an empty line in such a file arrives here as that single byte.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = shown + ":" + std::to_string(number);
    const auto read = words(where, line);
    // The empty result has to be tested first, as it must not be dereferenced. Outcome::failed
    // does not stop the file, so later expectations are still checked.
    if (!read || runLine(where, *read) == Outcome::error) return;
  }
  // A file that cannot be read on ends as an error, never as a file that simply ended.
  if (!in.ok()) {
    out_ << "ERROR " << printable(shown) << (in.opened() ? ":" + std::to_string(number + 1) : "") << ": " << in.error() << "\n";
    ++tally_.failed;
  }
}

// A popup is shown by its entries alone, so Cut and Copy give "[popup] | Cut | Copy". Other kinds
// show their title and then whatever dialogText makes of them.
std::string R::describeDialog(const DialogRecord& d) {
  if (d.kind == "popup") {
    std::string s = "[popup]";
    for (auto& e : d.entries) s += " | " + e;
    return s;
  }
  std::string s = "[" + d.kind + "] " + d.title;
  // Without text the colon is left out too, and the line ends with the title.
  if (const std::string text = dialogText(d); !text.empty()) s += ": " + text;
  return s;
}

// Shared by describeDialog and, by its contract, the dialog expectation, so a change to the
// joining changes what is displayed and what scenarios have to spell out.
std::string R::dialogText(const DialogRecord& d) {
  if (d.kind != "form" && d.kind != "font") return d.text;
  std::string joined;
  // The bar goes before every field but the first, which keeps empty fields countable: "a", "" and
  // "c" become "a||c", and two empty fields become "|". No fields at all give "".
  for (std::size_t i = 0; i < d.fields.size(); ++i) joined += (i ? "|" : "") + d.fields[i];
  return joined;
}

}  // namespace deskside::app
