/*
 * Carries out one JSON gesture from the page as a call on the desktop, and describes a window's
 * designer state back to the page as JSON. runDesignGesture picks a branch by the gesture's op and
 * reads the arguments through text and twips, which throw DesktopError on a missing or wrongly
 * typed one before the designer acts, so such a gesture changes nothing. Windows are addressed by
 * title, and a save also records the file in the GestureContext. designJson builds its answer from
 * the window's history, mode and selection.
 */
#include "app/web/DesignGestures.h"

#include <algorithm>
#include <cctype>

#include "desktop/windows/FormFile.h"
#include "frame/HostError.h"

namespace deskside::web {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string text(const json& g, const char* key) {
  auto it = g.find(key);
  if (it == g.end() || !it->is_string()) throw DesktopError(std::string("the gesture has no text \"") + key + "\"");
  return it->get<std::string>();
}

/// A whole number of twips in the host's 32-bit range.
long twips(const json& g, const char* key) {
  auto it = g.find(key);
  if (it == g.end() || !it->is_number()) throw DesktopError(std::string("the gesture has no number \"") + key + "\"");
  const double d = it->get<double>();
  // The range test is negated so that a NaN, for which both comparisons are false, is refused too.
  // The conversion below cuts toward zero: 12.7 gives 12 and -12.7 gives -12.
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) throw DesktopError(std::string("the gesture's \"") + key + "\" is out of range");
  return long(d);
}

/// A title no open window has: "Untitled form 1", "Untitled form 2", ...
std::string freshTitle(Desktop& desk, const std::string& kind) {
  for (int n = 1;; ++n) {
    // The lowest free number wins, gaps included: with 1 and 3 open, the new title ends in 2.
    std::string t = "Untitled " + kind + " " + std::to_string(n);
    if (!desk.findWindow(t)) return t;
  }
}

void saveAs(Desktop& desk, const json& g, GestureContext& ctx) {
  Window& w = desk.window(text(g, "title"));
  std::string path = text(g, "path");
  // A bare file name goes into the first allowed directory.
  if (ctx.dirs && !ctx.dirs->dirs().empty() && fs::path(path).parent_path().empty())
    path = (ctx.dirs->dirs().front() / path).string();
  // With no directory list in the context this stays empty, so every save is refused below.
  auto resolved = ctx.dirs ? ctx.dirs->resolve(path) : std::nullopt;
  if (!resolved) throw DesktopError("the file " + path + " is not a form file in a directory deskside serve was given");
  // When this gives false, formFiles keeps its former entry and no message is shown, yet
  // runDesignGesture still reports the gesture as handled.
  if (!saveAsking(desk, w.id, *resolved)) return;
  ctx.formFiles[w.id] = *resolved;
  desk.message("Saved " + w.title + " to " + resolved->string());
}

/// The form's grid in twips while its SnapToGrid is on, else 0.
long snapGrid(Desktop& desk, Window& w) {
  try {
    if (desk.getPropertyAsString(w.id, w.formObj, "SnapToGrid") != "True") return 0;
    const Value g = desk.getProperty(w.id, w.formObj, "GridValue");
    // A grid value that is not held as an integer counts as no grid.
    return std::holds_alternative<std::int64_t>(g) ? long(std::get<std::int64_t>(g)) : 0;
  } catch (const HostError&) {
    // A host version without a grid.
    desk.errorClear();
    return 0;
  }
}

}  // namespace

bool runDesignGesture(Desktop& desk, const json& g, GestureContext& ctx) {
  const std::string op = g.value("op", "");
  if (op == "draw") {
    // A negative width or height becomes 0, while x and y keep their sign.
    desk.draw(text(g, "title"), text(g, "cls"), twips(g, "x"), twips(g, "y"), std::max(0L, twips(g, "w")),
              std::max(0L, twips(g, "h")), "", "");
  } else if (op == "delete") {
    desk.deleteSelection(text(g, "title"));
  } else if (op == "copy") {
    desk.copy(text(g, "title"));
  } else if (op == "cut") {
    desk.cut(text(g, "title"));
  } else if (op == "paste") {
    desk.paste(text(g, "title"), "");
  } else if (op == "duplicate") {
    desk.duplicate(text(g, "title"));
  } else if (op == "align") {
    desk.align(text(g, "title"), text(g, "how"));
  } else if (op == "nudge") {
    desk.nudge(text(g, "title"), twips(g, "dx"), twips(g, "dy"));
  } else if (op == "undo" || op == "redo") {
    const std::string title = text(g, "title");
    // The desktop's false becomes an error for the page; op itself completes the sentence, as in
    // "has nothing to undo".
    if (!(op == "undo" ? desk.undo(title) : desk.redo(title))) throw DesktopError("\"" + title + "\" has nothing to " + op);
  } else if (op == "reset") {
    desk.resetProp(text(g, "title"), text(g, "obj"), text(g, "prop"));
  } else if (op == "newForm") {
    const std::string kind = g.value("kind", "form");
    // Checked before freshTitle, because kind becomes part of the title as well as the document
    // type.
    if (kind != "form" && kind != "report") throw DesktopError("a new window is a form or a report, not \"" + kind + "\"");
    desk.openDocument(kind, freshTitle(desk, kind));
  } else if (op == "saveAs") {
    saveAs(desk, g, ctx);
  } else {
    return false;
  }
  return true;
}

json designJson(Desktop& desk, Window& w) {
  json out = json::object();
  // A window the history does not watch gives an empty object, without even the "modified" key.
  if (!desk.history().watches(w)) return out;
  out["modified"] = w.history.modified();
  out["history"] = json::array({w.history.undoable(), w.history.redoable()});
  if (w.mode == "design" && (w.kind == WindowKind::form || w.kind == WindowKind::report)) {
    out["palette"] = desk.paletteClasses(w.title);
    out["grid"] = snapGrid(desk, w);
    // The selection is what a right-click lists; a form of many selected objects lists the
    // first few.
    json set = json::object();
    // The limit counts places in the selection, so an id that no longer finds an object still uses
    // up one of the 20.
    for (std::size_t i = 0; i < w.selection.size() && i < 20; ++i)
      if (Object* o = w.find(w.selection[i])) {
        std::vector<std::string> names;
        for (const auto& [p, v] : o->values) names.push_back(propertyName(p));
        // In the order of their names, whatever their case, as the host lists properties.
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
          return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                              [](char x, char y) { return std::tolower(x) < std::tolower(y); });
        });
        set[desk.fullName(w, *o)] = names;
      }
    out["setProps"] = set;
  }
  return out;
}

}  // namespace deskside::web
