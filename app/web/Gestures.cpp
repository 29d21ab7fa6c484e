#include "app/web/Gestures.h"

#include <algorithm>

#include "app/setup/Tools.h"
#include "app/web/DesignGestures.h"
#include "desktop/windows/FormFile.h"
#include "frame/Text.h"

namespace deskside::web {

using nlohmann::json;

namespace {

const json& need(const json& g, const char* key) {
  auto it = g.find(key);
  if (it == g.end() || it->is_null()) throw DesktopError(std::string("the gesture has no \"") + key + "\"");
  return *it;
}

std::string str(const json& g, const char* key) {
  const json& v = need(g, key);
  if (!v.is_string()) throw DesktopError(std::string("the gesture's \"") + key + "\" is no text");
  return v.get<std::string>();
}

long num(const json& g, const char* key, std::optional<long> def = std::nullopt) {
  auto it = g.find(key);
  if ((it == g.end() || it->is_null()) && def) return *def;
  const json& v = need(g, key);
  if (!v.is_number()) throw DesktopError(std::string("the gesture's \"") + key + "\" is no number");
  return v.get<long>();
}

bool flag(const json& g, const char* key) {
  auto it = g.find(key);
  return it != g.end() && it->is_boolean() && it->get<bool>();
}

std::vector<std::string> names(const json& g, const char* key) {
  const json& v = need(g, key);
  if (!v.is_array()) throw DesktopError(std::string("the gesture's \"") + key + "\" is no list");
  std::vector<std::string> out;
  for (const json& n : v) {
    if (!n.is_string()) throw DesktopError(std::string("the gesture's \"") + key + "\" holds a non-text");
    out.push_back(n.get<std::string>());
  }
  return out;
}

/// The object a press on a list goes to. A list drawn inside a field is one object to the
/// developer: the press goes to the list when the window handles the list's own mouse or key
/// events, else to the field that holds it (the host's events rise to the container when the
/// object itself has no handler for them).
std::string pressTarget(Desktop& desk, const std::string& title, const std::string& obj) {
  Window& w = desk.window(title);
  Object& o = desk.object(w, obj);
  if (o.cls != "List") return obj;
  Object* field = w.find(o.parent);
  if (!field || field->cls != "Field") return obj;
  for (EventKind k : {EventKind::mouseDown, EventKind::mouseUp, EventKind::mouseClick, EventKind::mouseDouble,
                      EventKind::mouseRightDown, EventKind::mouseRightUp, EventKind::action})
    if (w.handlers.count({o.name, k})) return obj;
  return desk.fullName(w, *field);
}

std::string point(long x, long y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

/// Moves and sizes objects of a form in design, each as the developer drags it.
void place(Desktop& desk, const std::string& title, const json& objs) {
  Window& w = desk.window(title);
  if (w.isTool || w.mode != "design")
    throw DesktopError("objects are moved on a form or report in design, and \"" + title + "\" is not one");
  if (!objs.is_array()) throw DesktopError("the gesture's \"objs\" is no list");
  for (const json& o : objs) {
    const std::string obj = str(o, "obj");
    desk.setProp(title, obj, "Position", point(num(o, "x"), num(o, "y")));
    if (o.contains("w") && o.contains("h")) desk.setProp(title, obj, "Size", point(num(o, "w"), num(o, "h")));
  }
}

void save(Desktop& desk, const std::string& title, GestureContext& ctx) {
  Window& w = desk.window(title);
  auto it = ctx.formFiles.find(w.id);
  if (it == ctx.formFiles.end()) throw DesktopError("\"" + title + "\" was not opened from a form file");
  // The directory may have changed under us since the form was opened: check again.
  auto path = ctx.dirs ? ctx.dirs->resolve(it->second.string()) : std::nullopt;
  if (!path) throw DesktopError("the file " + it->second.string() + " is no longer in an allowed directory");
  if (saveAsking(desk, w.id, *path)) desk.message("Saved " + title + " to " + path->string());
}

}  // namespace

bool saveAsking(Desktop& desk, WinId id, const std::filesystem::path& path) {
  try {
    saveFormFile(desk, id, path);
  } catch (const FormFileChanged&) {
    // Another program's save is not lost unasked: the developer says in the page which wins.
    const std::string question = printable(path.string()) +
                                 " has been written by another program since it was opened here.\n"
                                 "Write this form over it, losing what the other program wrote?";
    if (desk.msgQuestion("Save " + desk.window(id).title, question) != "Yes") {
      desk.message("Not saved: " + printable(path.string()) + " was left as the other program wrote it");
      return false;
    }
    saveFormFile(desk, id, path, true);
  }
  return true;
}

WinId openAllowedForm(Desktop& desk, const std::string& path, GestureContext& ctx) {
  auto resolved = ctx.dirs ? ctx.dirs->resolve(path) : std::nullopt;
  if (!resolved) throw DesktopError("the file " + path + " is not a form file in a directory deskside serve was given");
  // A file open already is brought to the front rather than opened twice.
  for (const auto& [id, file] : ctx.formFiles)
    if (file == *resolved && desk.windowAlive(id)) {
      desk.front(desk.window(id).title);
      return id;
    }
  WinId id = loadFormFile(desk, *resolved);
  ctx.formFiles[id] = *resolved;
  return id;
}

void openToolWindow(Desktop& desk, const std::string& deliverable) {
  const app::ToolEntry* t = app::findTool(deliverable);
  if (!t) throw DesktopError(app::noSuchTool(deliverable));
  if (Window* open = desk.findWindow(deliverable); open && open->deliverable == deliverable) {
    desk.front(open->title);
    return;
  }
  WinId id = desk.openTool(deliverable, t->make());
  if (!desk.windowAlive(id)) return;
  Window& w = desk.window(id);
  if (w.place.x == 0 && w.place.y == 0) {
    // Tools stand in a row to the right of everything open; where the row would run off a
    // wide screen (1600 pixels), they are stacked a little below one another instead.
    constexpr long kScreenWidth = 24000;
    long right = 0, others = 0;
    for (WinId o : desk.windowOrder()) {
      if (o == id) continue;
      Window& other = desk.window(o);
      if (other.kind == WindowKind::outside || other.kind == WindowKind::toplevel) continue;
      right = std::max(right, other.place.x + other.place.w);
      if (other.isTool) ++others;
    }
    WindowPlace p{right + 150, 300, w.place.w, w.place.h};
    if (p.x + p.w > kScreenWidth) p = {std::max(0L, kScreenWidth - p.w - 450 * (others + 1)), 300 + 450 * others, p.w, p.h};
    desk.setWindowPosition(id, p);
  }
}

void runGesture(Desktop& desk, const json& g, GestureContext& ctx) {
  if (!g.is_object()) throw DesktopError("a gesture is a JSON object");
  const std::string op = str(g, "op");
  if (runDesignGesture(desk, g, ctx)) return;
  if (op == "select") return desk.select(str(g, "title"), names(g, "objs"));
  if (op == "place") return place(desk, str(g, "title"), need(g, "objs"));
  if (op == "click" || op == "doubleClick" || op == "rightClick" || op == "key") {
    const std::string title = str(g, "title");
    const std::string obj = pressTarget(desk, title, str(g, "obj"));
    if (op == "click") return desk.click(title, obj, num(g, "line", 0), flag(g, "ctrl"), flag(g, "shift"));
    if (op == "doubleClick") return desk.doubleClick(title, obj, num(g, "line", 0));
    if (op == "rightClick") return desk.rightClick(title, obj, flag(g, "ctrl"), flag(g, "shift"));
    return desk.key(title, obj, str(g, "action"));
  }
  if (op == "type") return desk.type(str(g, "title"), str(g, "obj"), str(g, "text"));
  if (op == "focus") return desk.focus(str(g, "title"), str(g, "obj"));
  if (op == "choose") return desk.choose(str(g, "title"), str(g, "obj"), str(g, "value"));
  if (op == "press") return desk.press(str(g, "title"), str(g, "obj"));
  if (op == "hover") return desk.hover(str(g, "title"), str(g, "obj"));
  if (op == "menu") return desk.menu(str(g, "title"), int(num(g, "n")));
  if (op == "front") return desk.front(str(g, "title"));
  if (op == "close") {
    Window& w = desk.window(str(g, "title"));
    // A close asked for after Save waits for the save: one refused leaves the changes open.
    if (flag(g, "ifSaved") && desk.history().watches(w) && w.history.modified())
      return desk.message(w.title + " is not saved, and stays open");
    ctx.formFiles.erase(w.id);
    return desk.close(w.title);
  }
  if (op == "move") return desk.move(str(g, "title"), num(g, "x"), num(g, "y"), num(g, "w"), num(g, "h"));
  if (op == "mode") return desk.setMode(str(g, "title"), str(g, "mode"));
  if (op == "minimize") return desk.minimize(flag(g, "on"));
  if (op == "openTool") return openToolWindow(desk, str(g, "name"));
  if (op == "openForm") {
    openAllowedForm(desk, str(g, "path"), ctx);
    return;
  }
  if (op == "save") return save(desk, str(g, "title"), ctx);
  throw DesktopError("there is no gesture \"" + op + "\"");
}

}  // namespace deskside::web
