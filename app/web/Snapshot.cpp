#include "app/web/Snapshot.h"

#include <algorithm>

#include "app/web/DesignGestures.h"
#include "app/web/Drawing.h"

namespace deskside::web {

using nlohmann::json;

namespace {

json boxJson(const Box& b) { return json::array({b.x, b.y, b.w, b.h}); }

json objectJson(const DrawnObject& d) {
  json o = {{"id", d.id},         {"name", d.name},       {"full", d.fullName}, {"cls", d.cls},
            {"parent", d.parent}, {"depth", d.depth},     {"box", boxJson(d.box)},
            {"rel", json::array({d.relX, d.relY})},       {"visible", d.visible},
            {"fill", d.fill},     {"stroke", d.stroke},   {"strokePx", d.strokePx},
            {"dash", d.dash},     {"align", d.align},     {"text", d.text}};
  if (!d.fontFamily.empty())
    o["font"] = {{"family", d.fontFamily}, {"px", d.fontPx}, {"color", d.fontColor},
                 {"bold", d.bold},         {"italic", d.italic}, {"underline", d.underline},
                 {"fixed", d.fixedPitch}};
  if (!d.frame.empty()) o["frame"] = d.frame;
  if (!d.pattern.empty()) o["pattern"] = {{"style", d.pattern}, {"color", d.patternColor}};
  if (!d.fieldKind.empty()) o["kind"] = d.fieldKind;
  if (!d.options.empty()) o["options"] = d.options;
  if (d.cls == "List") {
    o["lines"] = d.lines;
    o["highlight"] = d.highlight;
    if (d.dropDownList) o["dropDown"] = true;
  }
  return o;
}

std::string objName(Desktop& desk, Window& w, ObjId id) {
  Object* o = w.find(id);
  return o ? desk.fullName(w, *o) : "";
}

}  // namespace

json windowJson(Desktop& desk, Window& w) {
  json sel = json::array();
  for (ObjId id : w.selection) sel.push_back(objName(desk, w, id));
  Box client = clientBox(desk, w);
  json objs = json::array();
  if (w.formObj)
    for (const DrawnObject& d : drawWindow(desk, w)) objs.push_back(objectJson(d));
  return {{"id", w.id},
          {"title", w.title},
          {"kind", kindName(w.kind)},
          {"class", w.formObj ? w.windowClass() : std::string()},
          {"mode", w.mode},
          {"deliverable", w.deliverable},
          {"dialog", w.dialog},
          {"visible", w.visible},
          {"place", json::array({w.place.x, w.place.y, w.place.w, w.place.h})},
          {"client", json::array({client.w, client.h})},
          {"selection", sel},
          {"focus", w.focus ? objName(desk, w, w.focus) : ""},
          {"hover", w.hover ? objName(desk, w, w.hover) : ""},
          {"objects", objs},
          {"design", designJson(desk, w)}};
}

json desktopJson(Desktop& desk) {
  json wins = json::array();
  for (WinId id : desk.windowOrder()) wins.push_back(windowJson(desk, desk.window(id)));
  const auto& status = desk.statusMessages();
  return {{"windows", wins}, {"status", status.empty() ? "" : status.back()}, {"minimized", desk.isMinimized()}};
}

namespace {

struct Stamp {
  std::size_t h = 0;
  template <typename T>
  void add(const T& v) {
    h ^= std::hash<T>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  }
};

}  // namespace

std::size_t shownStamp(Desktop& desk) {
  Stamp s;
  s.add(desk.propertyWrites());
  s.add(desk.displayUpdates());
  s.add(desk.isMinimized());
  s.add(desk.statusMessages().size());
  if (!desk.statusMessages().empty()) s.add(desk.statusMessages().back());
  for (WinId id : desk.windowOrder()) {
    Window& w = desk.window(id);
    s.add(w.id);
    s.add(w.title);
    s.add(w.mode);
    s.add(w.visible);
    for (long v : {w.place.x, w.place.y, w.place.w, w.place.h}) s.add(v);
    s.add(w.objects.size());
    for (ObjId o : w.selection) s.add(o);
    s.add(w.selection.size());
    s.add(w.focus);
    s.add(w.hover);
  }
  return s.h;
}

bool SnapshotBoard::publishLocked() {
  std::string text = "{\"desk\":" + desk_ + ",\"ui\":" + ui_ + "}";
  if (text == text_) return false;
  text_ = std::move(text);
  ++version_;
  cv_.notify_all();
  return true;
}

bool SnapshotBoard::setDesk(std::string json) {
  std::lock_guard lock(m_);
  if (json == desk_) return false;
  desk_ = std::move(json);
  return publishLocked();
}

bool SnapshotBoard::setUi(std::string json) {
  std::lock_guard lock(m_);
  if (json == ui_) return false;
  ui_ = std::move(json);
  return publishLocked();
}

std::pair<long, std::string> SnapshotBoard::current() const {
  std::lock_guard lock(m_);
  return {version_, text_};
}

std::pair<long, std::string> SnapshotBoard::waitNewer(long seen, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(m_);
  cv_.wait_for(lock, timeout, [&] { return closed_ || version_ > seen; });
  return {version_, text_};
}

void SnapshotBoard::close() {
  std::lock_guard lock(m_);
  closed_ = true;
  cv_.notify_all();
}

bool SnapshotBoard::closed() const {
  std::lock_guard lock(m_);
  return closed_;
}

}  // namespace deskside::web
