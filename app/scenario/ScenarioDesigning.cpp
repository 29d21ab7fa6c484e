// The scenario commands of the designer: drawing, the object clipboard, arranging, undo and
// redo, reset, and the expectations on the history and on objects.
#include "app/scenario/ScenarioArgs.h"

namespace deskside::app {

using R = ScenarioRunner;

namespace {
/// "in OBJ" at the end of the words from i on, or nothing; anything else is refused.
std::string inObject(const R::Args& a, std::size_t i) {
  if (a.size() <= i) return "";
  if (a.size() == i + 2 && a[i] == "in") return a[i + 1];
  a.bad("\"" + a[i] + "\" is not \"in OBJ\"");
}
}  // namespace

void R::cmdDraw(const Args& a) {
  std::string name;
  std::size_t rest = 6;
  if (a.size() > 6 && a[6] != "in") name = a[rest++];
  desk_.draw(a[0], a[1], a.twips(2), a.twips(3), a.twips(4, 0), a.twips(5, 0), name, inObject(a, rest));
}

void R::cmdCopy(const Args& a) { desk_.copy(a[0]); }
void R::cmdCut(const Args& a) { desk_.cut(a[0]); }
void R::cmdPaste(const Args& a) { desk_.paste(a[0], inObject(a, 1)); }
void R::cmdDuplicate(const Args& a) { desk_.duplicate(a[0]); }
void R::cmdAlign(const Args& a) { desk_.align(a[0], a[1]); }
void R::cmdNudge(const Args& a) { desk_.nudge(a[0], a.twips(1), a.twips(2)); }

void R::cmdUndo(const Args& a) {
  if (!desk_.undo(a[0])) throw DesktopError("\"" + a[0] + "\" has nothing to undo");
}

void R::cmdRedo(const Args& a) {
  if (!desk_.redo(a[0])) throw DesktopError("\"" + a[0] + "\" has nothing to redo");
}

void R::cmdReset(const Args& a) { desk_.resetProp(a[0], a[1], a[2]); }

R::Check R::expHistory(const Args& a) {
  const WindowHistory& h = win(a[0]).history;
  const std::string want = std::to_string(a.number(1, 0)) + " " + std::to_string(a.number(2, 0));
  const std::string found = std::to_string(h.undoable()) + " " + std::to_string(h.redoable());
  return {want == found, "history (undo redo) " + want, found};
}

R::Check R::expExists(const Args& a) {
  Window& w = win(a[0]);
  const bool want = a.either(2, "yes", "no");
  bool found = true;
  try {
    obj(w, a[1]);
  } catch (const DesktopError&) {
    found = false;
  }
  return {want == found, a[1] + (want ? " exists" : " does not exist"), found ? "it exists" : "it does not"};
}

R::Check R::expModified(const Args& a) {
  const bool want = a.either(1, "yes", "no");
  const bool found = desk_.modified(a[0]);
  return {want == found, want ? "modified" : "not modified", found ? "modified" : "not modified"};
}

}  // namespace deskside::app
