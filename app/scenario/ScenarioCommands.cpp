// The scenario commands that act: each maps its words onto the desktop's gestures and the
// developer's setup (tables, settings, clipboard, faults, answers).
#include <algorithm>

#include "app/scenario/ScenarioArgs.h"
#include "app/setup/Tools.h"
#include "desktop/data/DataStore.h"
#include "desktop/data/TableNames.h"
#include "desktop/platform/ClipboardPlatform.h"
#include "desktop/windows/FormFile.h"

namespace deskside::app {

using R = ScenarioRunner;
namespace fs = std::filesystem;

Window& R::win(const std::string& title) { return desk_.window(title); }

Object& R::obj(Window& w, const std::string& ref) { return desk_.object(w, ref); }

/// A form file's path: through an alias (":WORK:orders.form.json"), else against the
/// scenario's directory.
fs::path R::formPath(const std::string& word) {
  if (!word.empty() && word[0] == ':') return desk_.data().resolve(word);
  fs::path p = word;
  // The path is tidied as text only, so the file need not exist yet: "../a.json" against
  // "/s/forms" gives "/s/a.json".
  return (p.is_relative() ? baseDir_ / p : p).lexically_normal();
}

// ---------------------------------------------------------------- the developer's desktop

void R::cmdForm(const Args& a) {
  std::string mode = a.size() > 1 ? a[1] : "design";
  // The mode is checked here, so a misspelt one is refused with the usage before anything opens.
  if (mode != "design" && mode != "run") a.bad("a form opens in design or run, not \"" + mode + "\"");
  desk_.openDocument("form", a[0], mode);
}

void R::cmdReport(const Args& a) {
  std::string mode = a.size() > 1 ? a[1] : "design";
  if (mode != "design" && mode != "print" && mode != "data")
    a.bad("a report opens in design, print or data, not \"" + mode + "\"");
  desk_.openDocument("report", a[0], mode);
}

void R::cmdLibrary(const Args& a) { desk_.openDocument("library", a[0]); }

void R::cmdWindow(const Args& a) {
  desk_.openDocument("window", a[0], "", a.size() > 1 ? a[1] : "");
}

void R::cmdDialogForm(const Args& a) { desk_.openDocument("dialogform", a[0]); }

void R::cmdTopLevel(const Args& a) { desk_.openDocument("toplevel", a[0]); }

// Sorts the words after the first two by shape, not by fixed place. "Box1 in Group1 Left=100"
// gives the name Box1, the container Group1 and the property Left with value 100. The name has to
// come before the others; "in OBJ" may stand before or after properties, but only once.
void R::cmdAdd(const Args& a) {
  std::string name, in;
  std::vector<std::pair<std::string, std::string>> props;
  for (std::size_t i = 2; i < a.size(); ++i) {
    const std::string& w = a[i];
    // Split at the first "=", so "Caption=a=b" sets Caption to "a=b". A word that starts with "="
    // has no property name and is not taken as one.
    if (auto eq = w.find('='); eq != std::string::npos && eq > 0) {
      props.emplace_back(w.substr(0, eq), w.substr(eq + 1));
    } else if (w == "in" && i + 1 < a.size() && in.empty()) {
      in = a[++i];
    } else if (name.empty() && props.empty() && in.empty()) {
      name = w;
    } else {
      a.bad("\"" + w + "\" is neither the name, \"in OBJ\" nor PROP=VALUE");
    }
  }
  desk_.addObject(a[0], a[1], name, in, props);
}

void R::cmdSet(const Args& a) { desk_.setProp(a[0], a[1], a[2], a[3]); }

void R::cmdDelete(const Args& a) { desk_.deleteObject(a[0], a[1]); }

void R::cmdSelect(const Args& a) { desk_.select(a[0], a.from(1)); }

void R::cmdSelectAll(const Args& a) { desk_.selectAll(a[0]); }

void R::cmdArrive(const Args& a) { desk_.arrive(a[0], a[1]); }

void R::cmdMode(const Args& a) { desk_.setMode(a[0], a[1]); }

void R::cmdDataModel(const Args& a) { desk_.dataModel(a[0], a.from(1)); }

void R::cmdDrawing(const Args& a) { desk_.drawing(a[0], a.either(1, "on", "off")); }

void R::cmdFront(const Args& a) { desk_.front(a[0]); }

void R::cmdClose(const Args& a) { desk_.close(a[0]); }

// The first pair may be negative, the second may not.
void R::cmdMove(const Args& a) { desk_.move(a[0], a.twips(1), a.twips(2), a.twips(3, 0), a.twips(4, 0)); }

void R::cmdMinimize(const Args&) { desk_.minimize(true); }

void R::cmdRestore(const Args&) { desk_.minimize(false); }

void R::cmdWait(const Args& a) { desk_.wait(a.milliseconds(0)); }

// One word loads the file without a title of its own, three must read "FILE as TITLE", and two are
// refused because the title is missing.
void R::cmdLoad(const Args& a) {
  std::optional<std::string> title;
  if (a.size() == 3) {
    if (a[1] != "as") a.bad("\"" + a[1] + "\" where \"as\" belongs");
    title = a[2];
  } else if (a.size() == 2) {
    a.bad("\"as\" takes a title");
  }
  loadFormFile(desk_, formPath(a[0]), title);
}

// The word count alone decides force; the check after it makes sure a third word really says so,
// so that a typing slip never forces a save.
void R::cmdSave(const Args& a) {
  const bool force = a.size() == 3;
  if (force && a[2] != "force") a.bad("the third word is \"force\" or nothing");
  saveFormFile(desk_, win(a[0]).id, formPath(a[1]), force);
}

// ---------------------------------------------------------------- tables, settings, clipboard

void R::cmdTable(const Args& a) {
  std::vector<FieldDef> fields;
  for (auto& f : a.from(1)) {
    // A trailing "*" marks a key field and is cut off: "ID*" becomes ID with key set. A lone "*"
    // is kept as a plain name, since cutting it would leave none.
    bool key = f.size() > 1 && f.back() == '*';
    fields.push_back({key ? f.substr(0, f.size() - 1) : f, key});
  }
  desk_.data().createTable(a[0], fields);
}

void R::cmdRow(const Args& a) { desk_.data().appendRecord(a[0], a.from(1)); }

namespace {
/// The component an outside name stands for (":PROP:UTILS" -> "UTILS"), when it names one.
std::optional<std::string> outsideComponent(const std::string& path) {
  static const std::vector<std::string> components{"UTILS", "CONTROL", "PICKONE", "SELECTER", "COLORS", "HILITE"};
  // Compared in upper case, so ":prop:utils" also finds UTILS. The names in the list need the
  // ":PROP:" prefix, while API1 is known with or without it; a bare "UTILS" gives nothing and is
  // treated as a table by cmdRemove.
  const std::string u = data::upperCase(path);
  if (u == "API1" || u == ":PROP:API1") return "API1";
  for (auto& c : components)
    if (u == ":PROP:" + c) return c;
  return std::nullopt;
}
}  // namespace

// Outside components are tried first and only noted in removedOutside(); the data store is asked
// to remove a table just when the name is none of them.
void R::cmdRemove(const Args& a) {
  if (auto comp = outsideComponent(a[0])) {
    desk_.removedOutside().insert(*comp);
    return;
  }
  desk_.data().removeTable(a[0]);
}

void R::cmdCorrupt(const Args& a) { desk_.data().corruptTable(a[0]); }

void R::cmdProtect(const Args& a) { desk_.data().protectTable(a[0], a[1]); }

// A setting is a record appended to the SAVEOPT table, name first and then value.
void R::cmdSetting(const Args& a) { desk_.data().appendRecord(":PROP:SAVEOPT", {a[0], a[1]}); }

void R::cmdClipboard(const Args& a) {
  ClipboardBackend& b = desk_.clipboard().backend();
  if (a[0] == "text") {
    if (a.size() != 2) a.bad("the text is missing");
    // Another program's copy replaces everything on the clipboard.
    b.clear();
    b.writeText(a[1]);
  } else if (a[0] == "image") {
    if (a.size() != 1) a.bad("an image takes no text");
    // Cleared first as for text, so that no earlier text stays beside the picture.
    b.clear();
    b.setPicture(true);
  } else if (a[0] == "busy") {
    if (a.size() != 2) a.bad("busy takes on or off");
    // Busy is set on the desktop's clipboard object, not on the backend that holds the contents.
    desk_.clipboard().setBusy(a.either(1, "on", "off"));
  } else {
    a.bad("\"" + a[0] + "\" is neither text, image nor busy");
  }
}

// dmAddTable is the one fault the desktop takes itself. Every other name goes to the clipboard,
// which answers false for one it cannot make fail.
void R::cmdFault(const Args& a) {
  if (a[0] == "dmAddTable") {
    desk_.faultDmAddTable();
    return;
  }
  if (!desk_.clipboard().fault(a[0])) a.bad("\"" + a[0] + "\" cannot be made to fail");
}

// Refuse and accept are one call that differs in the last flag, so accept takes the same three
// words to lift what refuse set.
void R::cmdRefuse(const Args& a) { desk_.refuse(a[0], a[1], a[2], true); }

void R::cmdAccept(const Args& a) { desk_.refuse(a[0], a[1], a[2], false); }

// ---------------------------------------------------------------- tools and gestures

void R::cmdTool(const Args& a) { desk_.openTool(a[0], makeTool(a[0])); }

namespace {
struct ClickOptions {
  long line = 0;
  bool ctrl = false;
  bool shift = false;
};
}  // namespace

static ClickOptions clickOptions(const R::Args& a, bool allowLine, bool allowKeys) {
  ClickOptions o;
  for (std::size_t i = 2; i < a.size(); ++i) {
    if (allowLine && a[i] == "line" && i + 1 < a.size()) {
      // A typed line starts at 1, which leaves 0 to mean that none was given.
      o.line = a.number(++i, 1);
    } else if (allowKeys && a[i] == "ctrl") {
      o.ctrl = true;
    } else if (allowKeys && a[i] == "shift") {
      o.shift = true;
    } else {
      a.bad("\"" + a[i] + "\" is no option here");
    }
  }
  return o;
}

void R::cmdClick(const Args& a) {
  ClickOptions o = clickOptions(a, true, true);
  desk_.click(a[0], a[1], o.line, o.ctrl, o.shift);
}

void R::cmdDoubleClick(const Args& a) {
  ClickOptions o = clickOptions(a, true, false);
  desk_.doubleClick(a[0], a[1], o.line);
}

void R::cmdRightClick(const Args& a) {
  ClickOptions o = clickOptions(a, false, true);
  desk_.rightClick(a[0], a[1], o.ctrl, o.shift);
}

void R::cmdKey(const Args& a) { desk_.key(a[0], a[1], a[2]); }

void R::cmdType(const Args& a) { desk_.type(a[0], a[1], a[2]); }

void R::cmdFocus(const Args& a) { desk_.focus(a[0], a[1]); }

void R::cmdChoose(const Args& a) { desk_.choose(a[0], a[1], a[2]); }

void R::cmdPress(const Args& a) { desk_.press(a[0], a[1]); }

void R::cmdHover(const Args& a) { desk_.hover(a[0], a[1]); }

// Clamped before the cast, as a long may not fit an int: 5000000000 becomes 100000 instead of some
// unrelated entry.
void R::cmdMenu(const Args& a) { desk_.menu(a[0], int(std::clamp(a.number(1), -100000L, 100000L))); }

void R::cmdAction(const Args& a) { desk_.action(a[0], a[1], a[2]); }

// ---------------------------------------------------------------- answers

void checkAnswer(const R::Args& a, const std::string& kind) {
  // The results of either and number are dropped on purpose: they are called because they throw on
  // a bad word. Kinds without a test here, popup and font, pass with whatever words they have.
  if (kind == "answer") a.either(0, "Yes", "No");
  if (kind == "pickone") a.number(0);
  // The first word is the verdict and is not tested; only the words after it must be pairs.
  if (kind == "colors")
    for (auto& w : a.from(1))
      if (w.find('=') == std::string::npos) a.bad("\"" + w + "\" is not SLOT=VALUE");
  if (kind == "control")
    for (auto& w : a.from(0))
      if (w.find('=') == std::string::npos || w.front() == '=') a.bad("\"" + w + "\" is not KEY=VALUE");
}

void R::queueAnswer(const Args& a, const std::string& kind) {
  // Checked before queueing, so a malformed answer fails on its own line and not later, when a
  // handler takes it.
  checkAnswer(a, kind);
  desk_.user().queue({kind, a.from(0)});
}

void R::cmdAnswer(const Args& a) { queueAnswer(a, "answer"); }
void R::cmdPopup(const Args& a) { queueAnswer(a, "popup"); }
void R::cmdPickOne(const Args& a) { queueAnswer(a, "pickone"); }
void R::cmdColors(const Args& a) { queueAnswer(a, "colors"); }
void R::cmdFont(const Args& a) { queueAnswer(a, "font"); }
void R::cmdControl(const Args& a) { queueAnswer(a, "control"); }

}  // namespace deskside::app
