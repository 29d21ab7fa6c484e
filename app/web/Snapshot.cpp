/*
 * Turns the desktop's state into JSON, stamps it cheaply, joins ready pieces of it into one text,
 * and hands versions of that text between threads. windowHead and objectJson make the pieces that
 * windowJson and desktopJson nest into one tree; shownText builds the same structure from pieces
 * already serialized. SnapshotBoard guards its state with one mutex: both setters go through
 * publishLocked, which numbers the change and wakes the waiters, and waitNewer answers with kept
 * changes or the whole text.
 */
#include "app/web/Snapshot.h"

#include <algorithm>

#include "app/web/DesignGestures.h"
#include "app/web/Drawing.h"

namespace deskside::web {

using nlohmann::json;

namespace {

json boxJson(const Box& b) { return json::array({b.x, b.y, b.w, b.h}); }

}  // namespace

json objectJson(const DrawnObject& d) {
  json o = {{"id", d.id},         {"name", d.name},       {"full", d.fullName}, {"cls", d.cls},
            {"parent", d.parent}, {"depth", d.depth},     {"box", boxJson(d.box)},
            {"rel", json::array({d.relX, d.relY})},       {"visible", d.visible},
            {"fill", d.fill},     {"stroke", d.stroke},   {"strokePx", d.strokePx},
            {"dash", d.dash},     {"align", d.align},     {"text", d.text}};
  // From here to the columns and grid, an empty or zero value leaves its key out. Without a family
  // the whole font is left out, its size and colour too.
  if (!d.fontFamily.empty())
    o["font"] = {{"family", d.fontFamily}, {"px", d.fontPx}, {"color", d.fontColor},
                 {"bold", d.bold},         {"italic", d.italic}, {"underline", d.underline},
                 {"fixed", d.fixedPitch}};
  if (!d.frame.empty()) o["frame"] = d.frame;
  if (!d.pattern.empty()) o["pattern"] = {{"style", d.pattern}, {"color", d.patternColor}};
  if (!d.fieldKind.empty()) o["kind"] = d.fieldKind;
  if (!d.options.empty()) o["options"] = d.options;
  if (!d.columnLines.empty()) o["columns"] = d.columnLines;
  if (d.gridStep) o["grid"] = d.gridStep;
  if (d.cls == "List") {
    o["lines"] = d.lines;
    o["highlight"] = d.highlight;
    if (d.dropDownList) o["dropDown"] = true;
  }
  return o;
}

namespace {

std::string objName(Desktop& desk, Window& w, ObjId id) {
  Object* o = w.find(id);
  return o ? desk.fullName(w, *o) : "";
}

}  // namespace

json windowHead(Desktop& desk, Window& w) {
  // Made an array explicitly: a default json value is null, so an empty selection would otherwise
  // be written as null instead of [].
  json sel = json::array();
  for (ObjId id : w.selection) sel.push_back(objName(desk, w, id));
  Box client = clientBox(desk, w);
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
          {"design", designJson(desk, w)}};
}

json windowJson(Desktop& desk, Window& w) {
  json win = windowHead(desk, w);
  json objs = json::array();
  if (w.formObj)
    for (const DrawnObject& d : drawWindow(desk, w)) objs.push_back(objectJson(d));
  win["objects"] = std::move(objs);
  return win;
}

json desktopJson(Desktop& desk) {
  json wins = json::array();
  for (WinId id : desk.windowOrder()) wins.push_back(windowJson(desk, desk.window(id)));
  const auto& status = desk.statusMessages();
  return {{"windows", wins}, {"status", status.empty() ? "" : status.back()}, {"minimized", desk.isMinimized()}};
}

namespace {

// Folds values into one hash that depends on their order, since the hash so far is shifted and
// mixed in at each step. The constant keeps h from staying 0 when a first value hashes to 0.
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
    // Only the number of objects goes in; a change inside one has to show through the write and
    // update counters above.
    s.add(w.objects.size());
    for (ObjId o : w.selection) s.add(o);
    s.add(w.selection.size());
    s.add(w.focus);
    s.add(w.hover);
  }
  return s.h;
}

std::string shownText(const ShownParts& parts) {
  // The estimate never falls short, so the text is built in one allocation: the fixed text takes
  // at most 42 of the 64 bytes, and each window's joints at most 14 of its 16.
  std::size_t size = 64 + parts.status.size();
  for (const ShownParts::Win& w : parts.windows) {
    size += w.head.size() + 16;
    if (w.objects)
      for (const auto& o : *w.objects) size += o->size() + 1;
  }
  std::string out;
  out.reserve(size);
  out += "{\"windows\":[";
  for (std::size_t i = 0; i < parts.windows.size(); ++i) {
    const ShownParts::Win& w = parts.windows[i];
    if (i) out += ',';
    // The head is an object's text: its objects go in before its closing brace.
    out.append(w.head, 0, w.head.size() - 1);
    // A head of {"id":1} becomes {"id":1,"objects":[...]}, while an empty {} must get no comma.
    out += w.head.size() > 2 ? ",\"objects\":[" : "\"objects\":[";
    if (w.objects)
      for (std::size_t k = 0; k < w.objects->size(); ++k) {
        if (k) out += ',';
        out += *(*w.objects)[k];
      }
    out += "]}";
  }
  out += "],\"status\":";
  out += parts.status;
  out += parts.minimized ? ",\"minimized\":true}" : ",\"minimized\":false}";
  return out;
}

// The caller must hold m_. Versions in changes_ have no gaps, as each publish adds one and only
// the oldest are dropped; waitNewer relies on that.
void SnapshotBoard::publishLocked(std::string message) {
  ++version_;
  changeBytes_ += message.size();
  changes_.emplace_back(version_, std::move(message));
  // The newest change stays even when it alone exceeds kKeptBytes, so a stream one version behind
  // still gets a patch.
  while (changes_.size() > kKeptChanges || (changes_.size() > 1 && changeBytes_ > kKeptBytes)) {
    changeBytes_ -= changes_.front().second.size();
    changes_.pop_front();
  }
  cv_.notify_all();
}

void SnapshotBoard::setDesk(std::shared_ptr<const ShownParts> parts, std::string change) {
  std::lock_guard lock(m_);
  desk_ = std::move(parts);
  publishLocked("{\"patch\":{\"desk\":" + change + "}}");
}

bool SnapshotBoard::setUi(std::string json) {
  std::lock_guard lock(m_);
  if (json == ui_) return false;
  // The message must be built before the next line moves json away.
  publishLocked("{\"patch\":{\"ui\":" + json + "}}");
  ui_ = std::move(json);
  return true;
}

// Builds the text once per version; wholeVersion_ starts at -1, so the first call builds too. The
// reference holds only under the lock, so callers copy the text before releasing it.
const std::string& SnapshotBoard::wholeLocked() const {
  if (wholeVersion_ != version_) {
    whole_ = "{\"desk\":" + (desk_ ? shownText(*desk_) : std::string("null")) + ",\"ui\":" + ui_ + "}";
    wholeVersion_ = version_;
  }
  return whole_;
}

std::pair<long, std::string> SnapshotBoard::current() const {
  std::lock_guard lock(m_);
  return {version_, wholeLocked()};
}

long SnapshotBoard::version() const {
  std::lock_guard lock(m_);
  return version_;
}

std::vector<SnapshotBoard::Message> SnapshotBoard::waitNewer(long seen, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(m_);
  cv_.wait_for(lock, timeout, [&] { return closed_ || version_ > seen; });
  // Reached on a timeout or a close; a newer version is still delivered after close().
  if (version_ <= seen) return {};
  // The changes kept reach back to the version after `seen`: those are sent, in order.
  if (seen > 0 && !changes_.empty() && changes_.front().first <= seen + 1) {
    // With versions 5 to 9 kept, a page at 7 gets 8 and 9 and one at 4 gets all five; one at 3
    // lacks version 4 and gets the whole text.
    std::vector<Message> out;
    for (const Message& m : changes_)
      if (m.first > seen) out.push_back(m);
    return out;
  }
  return {{version_, wholeLocked()}};
}

void SnapshotBoard::close() {
  std::lock_guard lock(m_);
  // Set under the lock, so that a waiter cannot test the flag and then sleep through the
  // notification.
  closed_ = true;
  cv_.notify_all();
}

bool SnapshotBoard::closed() const {
  std::lock_guard lock(m_);
  return closed_;
}

}  // namespace deskside::web
