#include "app/web/Changes.h"

#include <algorithm>
#include <unordered_set>

namespace deskside::web {

using nlohmann::json;

namespace {

bool sameBox(const Box& a, const Box& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

/// The container on the page that holds the object (the object itself when it lies on the
/// page); nullopt for the page or the form, whose change may reach every object. An object's
/// drawing depends on those above it and, inside a table frame, on its neighbours: drawing the
/// whole container again covers both.
std::optional<ObjId> containerOnPage(Window& w, ObjId id) {
  Object* o = w.find(id);
  if (!o || o->id == w.formObj || !o->parent || o->parent == w.formObj) return std::nullopt;
  for (;;) {
    Object* p = w.find(o->parent);
    if (!p) return std::nullopt;
    if (p->parent == w.formObj || !p->parent) return o->id;
    o = p;
  }
}

void appendIds(std::string& out, const std::vector<ObjId>& ids) {
  out += '[';
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(ids[i]);
  }
  out += ']';
}

}  // namespace

std::vector<DrawnObject> ShownChanges::drawnAgain(Desktop& desk, Window& w, const Win& c, bool whole,
                                                  const std::vector<ObjId>& order) {
  if (!w.formObj) return {};
  if (whole) return drawWindow(desk, w);
  std::vector<ObjId> roots;
  std::unordered_set<ObjId> rooted;
  auto add = [&](ObjId id) {
    const auto root = containerOnPage(w, id);
    if (!root) return false;
    if (rooted.insert(*root).second) roots.push_back(*root);
    return true;
  };
  for (ObjId m : w.shown.objects)
    if (w.find(m) && !add(m)) return drawWindow(desk, w);
  // Objects the page has not seen (drawn, pasted, brought back by an undo) are drawn too. An
  // order that changed with no object new or gone moved objects about: all are drawn again.
  if (order != c.order) {
    bool added = false;
    for (ObjId id : order)
      if (!c.texts.count(id)) {
        added = true;
        if (!add(id)) return drawWindow(desk, w);
      }
    if (!added && order.size() == c.order.size()) return drawWindow(desk, w);
  }
  std::vector<DrawnObject> out;
  for (ObjId r : roots) {
    std::vector<DrawnObject> part = drawSubtree(desk, w, r);
    std::move(part.begin(), part.end(), std::back_inserter(out));
  }
  return out;
}

std::string ShownChanges::objectsChange(Desktop& desk, Window& w, Win& c, bool fresh) {
  std::vector<ObjId> order = w.formObj ? desk.objectOrder(w) : std::vector<ObjId>{};
  const Box client = clientBox(desk, w);
  // The page's box is the client area's, and a mode changes what fields show: either is
  // drawn whole, as is a window too small to be worth the marks.
  const bool whole = fresh || order.size() < wholeBelow_ || w.shown.all || w.mode != c.mode ||
                     !sameBox(client, c.client);
  std::vector<DrawnObject> drawn = drawnAgain(desk, w, c, whole, order);
  w.shown.clear();
  c.mode = w.mode;
  c.client = client;

  std::string set;
  bool anySet = false;
  for (const DrawnObject& d : drawn) {
    std::string text = objectJson(d).dump();
    auto& kept = c.texts[d.id];
    if (kept && *kept == text) continue;
    if (anySet) set += ',';
    set += text;
    anySet = true;
    kept = std::make_shared<const std::string>(std::move(text));
  }
  const bool reordered = order != c.order;
  const std::vector<ObjId> gone = reordered ? dropped(c, order) : std::vector<ObjId>{};
  if (!anySet && !reordered) return "";
  auto objects = std::make_shared<ObjectTexts>();
  objects->reserve(order.size());
  for (ObjId id : order) objects->push_back(c.texts.at(id));
  c.objects = std::move(objects);

  std::string out = "{";
  if (reordered) {
    out += "\"order\":";
    appendIds(out, order);
    out += ",\"drop\":";
    appendIds(out, gone);
    out += ',';
  }
  out += "\"set\":[" + set + "]}";
  c.order = std::move(order);
  return out;
}

std::vector<ObjId> ShownChanges::dropped(Win& c, const std::vector<ObjId>& order) {
  std::vector<ObjId> out;
  std::unordered_set<ObjId> now(order.begin(), order.end());
  for (auto it = c.texts.begin(); it != c.texts.end();)
    if (!now.count(it->first)) {
      out.push_back(it->first);
      it = c.texts.erase(it);
    } else {
      ++it;
    }
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<ShownChanges::Change> ShownChanges::look(Desktop& desk,
                                                       const std::function<void(Window&, json&)>& head) {
  auto parts = std::make_shared<ShownParts>();
  std::vector<WinId> order = desk.windowOrder();
  std::string windows;
  for (WinId id : order) {
    Window& w = desk.window(id);
    auto [it, fresh] = wins_.try_emplace(id);
    Win& c = it->second;
    json h = windowHead(desk, w);
    if (head) head(w, h);
    std::string headText = h.dump();
    const std::string objects = objectsChange(desk, w, c, fresh);
    const bool headChanged = headText != c.head;
    if (headChanged) c.head = std::move(headText);
    parts->windows.push_back({c.head, c.objects});
    if (!headChanged && objects.empty()) continue;
    if (!windows.empty()) windows += ',';
    windows += "{\"id\":" + std::to_string(id);
    if (headChanged) windows += ",\"head\":" + c.head;
    if (!objects.empty()) windows += ",\"objects\":" + objects;
    windows += '}';
  }
  for (auto it = wins_.begin(); it != wins_.end();)
    it = std::find(order.begin(), order.end(), it->first) == order.end() ? wins_.erase(it) : std::next(it);
  const auto& messages = desk.statusMessages();
  parts->status = json(messages.empty() ? "" : messages.back()).dump();
  parts->minimized = desk.isMinimized();
  if (looked_ && windows.empty() && order == order_ && parts->status == status_ && parts->minimized == minimized_)
    return std::nullopt;
  looked_ = true;
  order_ = order;
  status_ = parts->status;
  minimized_ = parts->minimized;
  std::string text = "{\"order\":";
  appendIds(text, order);
  text += ",\"windows\":[" + windows + "],\"status\":" + status_ + ",\"minimized\":" + (minimized_ ? "true" : "false") + "}";
  return Change{std::move(parts), std::move(text)};
}

}  // namespace deskside::web
