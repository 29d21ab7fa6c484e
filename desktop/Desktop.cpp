// The embedded desktop: windows, z-order, the desktop lists, attach, the error stack, boxes
// and the clock.
#include "desktop/Desktop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "desktop/data/DataStore.h"
#include "desktop/platform/ClipboardPlatform.h"
#include "frame/HostArray.h"
#include "frame/HostError.h"

namespace deskside {

Desktop::Desktop(DesktopOptions opts)
    : opts_(std::move(opts)),
      data_(std::make_unique<DataStore>()),
      clipboard_(std::make_unique<ClipboardPlatform>(makeMemoryClipboard())) {
  if (!opts_.propDir.empty()) data_->setAlias("PROP", opts_.propDir);
  if (!opts_.workDir.empty()) data_->setAlias("WORK", opts_.workDir);
  previousHost_ = setHost(this);
}

Desktop::~Desktop() {
  // Tools hold cursors and handles that close through the host, so they go first.
  tools_.clear();
  closedTools_.clear();
  // A desktop made inside another (a batch run, a test) hands the host back when it goes.
  setHost(previousHost_);
}

void Desktop::setClipboardBackend(std::unique_ptr<ClipboardBackend> b) {
  clipboard_ = std::make_unique<ClipboardPlatform>(std::move(b));
}

// ---------------------------------------------------------------- the error stack

void Desktop::pushError(int code, const std::string& text) {
  // The stack only ever needs its newest entries; a handler that traps errors in a loop must
  // not make it grow without bound.
  if (errors_.size() >= 64) errors_.erase(errors_.begin());
  errors_.emplace_back(code, text);
}

void Desktop::errorShow() {
  if (errors_.empty()) return;
  std::string text;
  for (auto it = errors_.rbegin(); it != errors_.rend(); ++it) {
    if (!text.empty()) text += "\n";
    text += it->second;
  }
  errors_.clear();
  logDialog({"error", "Error", text, {}, false});
}

bool Desktop::errorPop() {
  if (errors_.empty()) return false;
  errors_.pop_back();
  return true;
}

int Desktop::errorCode() { return errors_.empty() ? 0 : errors_.back().first; }

void Desktop::errorClear() { errors_.clear(); }

// ---------------------------------------------------------------- windows

Window& Desktop::needWindow(WinId id) {
  auto it = windows_.find(id);
  if (it == windows_.end()) raiseHostError(err::peObjectGone, "The window no longer exists");
  return *it->second;
}

Window& Desktop::window(WinId id) { return needWindow(id); }

Window* Desktop::findWindow(const std::string& t) {
  for (WinId id : zorder_) {
    Window& w = *windows_.at(id);
    if (w.title == t) return &w;
  }
  for (WinId id : zorder_) {
    Window& w = *windows_.at(id);
    if (!w.deliverable.empty() && w.deliverable == t) return &w;
  }
  return nullptr;
}

Window& Desktop::window(const std::string& t) {
  if (Window* w = findWindow(t)) return *w;
  throw DesktopError("no window titled \"" + t + "\"");
}

namespace {
bool isDocument(const Window& w) {
  return w.kind == "form" || w.kind == "report" || w.kind == "library" || w.kind == "window" ||
         (w.kind == "tool" && !w.dialog);
}
bool isFormLike(const Window& w) {
  return w.kind == "form" || w.kind == "report" || w.kind == "library" || w.kind == "dialogform" ||
         w.kind == "tool" || w.kind == "outside" || (w.kind == "window" && !w.cls.empty());
}
}  // namespace

std::vector<std::string> Desktop::desktopWindowNames() {
  std::vector<std::string> out;
  for (WinId id : zorder_)
    if (isDocument(*windows_.at(id))) out.push_back(windows_.at(id)->title);
  return out;
}

std::vector<std::string> Desktop::documentWindowTitles() { return desktopWindowNames(); }

std::vector<std::string> Desktop::formNames() {
  std::vector<std::string> out;
  for (WinId id : zorder_)
    if (isFormLike(*windows_.at(id))) out.push_back(windows_.at(id)->title);
  return out;
}

std::vector<std::string> Desktop::windowNames() {
  // Document windows are children of the host's own window, not top-level windows: the list
  // holds the dialog forms (the tools' dialog windows and the outside forms among them) and
  // other programs' windows, front-most first.
  std::vector<std::string> out;
  for (WinId id : zorder_)
    if (!isDocument(*windows_.at(id))) out.push_back(windows_.at(id)->title);
  return out;
}

WinId Desktop::attachWindow(const std::string& title) {
  for (WinId id : zorder_) {
    Window& w = *windows_.at(id);
    if (w.title != title) continue;
    if (!w.attachable())
      raiseHostError(err::peAttach, "The window \"" + title + "\" is not a form, report or library");
    if (w.drawing)
      raiseHostError(err::peAttach, "The form \"" + title + "\" is busy: an object is being drawn");
    return id;
  }
  raiseHostError(err::peAttach, "There is no window titled \"" + title + "\"");
}

bool Desktop::windowAlive(WinId w) { return windows_.count(w) != 0; }

std::string Desktop::windowTitle(WinId w) { return needWindow(w).title; }

void Desktop::setWindowTitle(WinId w, const std::string& t) {
  needWindow(w).title = t;
  countDisplayUpdate();
}

std::string Desktop::windowClass(WinId w) { return needWindow(w).windowClass(); }

void Desktop::showWindow(WinId id, bool show) {
  Window& w = needWindow(id);
  w.visible = show;
  countDisplayUpdate();
}

bool Desktop::windowVisible(WinId w) { return needWindow(w).visible; }

WindowPlace Desktop::windowPosition(WinId w) { return needWindow(w).place; }

void Desktop::setWindowPosition(WinId w, const WindowPlace& p) {
  needWindow(w).place = p;
  countDisplayUpdate();
}

std::vector<ObjId> Desktop::selectedObjects(WinId id) {
  Window& w = needWindow(id);
  return w.selection;
}

std::uint16_t Desktop::windowHandle(WinId w) { return needWindow(w).handle; }

WinId Desktop::openDocument(const std::string& kind, const std::string& title, const std::string& mode,
                            const std::string& cls) {
  // Checked before anything is made: a window whose form object cannot be made must not be
  // left on the desktop without one.
  if (kind == "window" && !cls.empty() && !model_.cls(cls)) throw DesktopError("there is no class \"" + cls + "\"");
  auto w = std::make_unique<Window>();
  w->id = nextWin_++;
  w->handle = static_cast<std::uint16_t>(0x100 + w->id);
  w->title = title;
  w->kind = kind;
  w->cls = cls;
  if (kind == "form" || kind == "dialogform") w->mode = mode.empty() ? "design" : mode;
  if (kind == "report") w->mode = mode.empty() ? "design" : mode;
  WinId id = w->id;
  windows_[id] = std::move(w);
  zorder_.insert(zorder_.begin(), id);
  Window& win = *windows_[id];
  if (kind == "toplevel" || (kind == "window" && cls.empty())) return id;
  std::string formCls = kind == "report" ? "Report" : kind == "library" ? "Library"
                       : kind == "window" ? cls : "Form";
  // Whatever its class, the form object of a document is "#Form1" and its first page "#Page2".
  ObjId f = newObject(win, formCls, "#Form1", 0);
  win.formObj = f;
  if (kind == "form" || kind == "report" || kind == "dialogform") newObject(win, "Page", "", f);
  return id;
}

void Desktop::front(const std::string& title) {
  Window& w = window(title);
  zorder_.erase(std::find(zorder_.begin(), zorder_.end(), w.id));
  zorder_.insert(zorder_.begin(), w.id);
}

void Desktop::close(const std::string& title) { closeWindowNow(window(title), true); }

void Desktop::closeWindowNow(Window& w, bool runEvents) {
  WinId id = w.id;
  if (runEvents && w.isTool) {
    // Objects close before the form, as the host closes a window from the inside out.
    std::vector<ObjId> order = objectOrder(w);
    for (ObjId o : order) {
      if (!windowAlive(id)) return;
      if (o != w.formObj) dispatch(w, o, EventKind::close);
    }
    if (!windowAlive(id)) return;
    dispatch(w, w.formObj, EventKind::close);
  }
  for (auto it = timers_.begin(); it != timers_.end();)
    it = it->first.first == id ? timers_.erase(it) : std::next(it);
  std::erase_if(posted_, [&](const Posted& p) { return p.win == id; });
  zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), id), zorder_.end());
  auto keep = std::move(windows_[id]);
  windows_.erase(id);
  if (keep->isTool) {
    auto t = tools_.find(keep->deliverable);
    if (t != tools_.end()) {
      closedTools_.push_back(std::move(t->second));
      tools_.erase(t);
    }
  }
  // Handlers further up the stack may still refer to the window and its tool: both go when
  // the outermost event is done.
  closedWindows_.push_back(std::move(keep));
  if (depth_ == 0) {
    closedTools_.clear();
    closedWindows_.clear();
  }
  settle();
}

void Desktop::move(const std::string& title, long x, long y, long w, long h) {
  window(title).place = {x, y, w, h};
}

void Desktop::minimize(bool on) { minimized_ = on; }

void Desktop::drawing(const std::string& title, bool on) { window(title).drawing = on; }

void Desktop::setMode(const std::string& title, const std::string& mode) {
  Window& w = window(title);
  if (w.kind == "form" || w.kind == "dialogform") {
    if (mode != "design" && mode != "run") throw DesktopError("a form is in design or run mode, not \"" + mode + "\"");
  } else if (w.kind == "report") {
    if (mode != "design" && mode != "print" && mode != "data")
      throw DesktopError("a report is in design, print or data mode, not \"" + mode + "\"");
  } else {
    throw DesktopError("\"" + title + "\" is no form or report");
  }
  w.mode = mode;
  if (mode == "design") w.focus = 0;
}

void Desktop::dataModel(const std::string& title, const std::vector<std::string>& tables) {
  Window& w = window(title);
  for (auto& t : tables) w.dataModel.push_back(t);
}

namespace {
/// A data-model table's name after its ":ALIAS:", or the whole name when it has none.
std::string withoutAlias(const std::string& table) {
  if (table.size() > 1 && table[0] == ':')
    if (auto end = table.find(':', 1); end != std::string::npos) return table.substr(end + 1);
  return table;
}
}  // namespace

bool Desktop::dmHasTable(WinId id, const std::string& table) {
  Window& w = needWindow(id);
  // A name without an alias also finds a table added under its alias: the file name is what
  // the form's data model is asked about, and it holds tables by their full names.
  const bool bare = withoutAlias(table) == table;
  for (auto& t : w.dataModel)
    if (lower(t) == lower(table) || (bare && lower(withoutAlias(t)) == lower(table))) return true;
  return false;
}

void Desktop::dmAddTable(WinId id, const std::string& table) {
  Window& w = needWindow(id);
  if (faultDmAdd_) {
    faultDmAdd_ = false;
    raiseHostError(err::peDataModel, "The table " + table + " cannot be added to the data model");
  }
  if (!dmHasTable(id, table)) w.dataModel.push_back(table);
}

// ---------------------------------------------------------------- interaction

void Desktop::logDialog(DialogRecord r) {
  dialogs_.push_back(r);
  if (onDialog) onDialog(dialogs_.back());
}

void Desktop::message(const std::string& text) {
  status_.push_back(text);
  if (status_.size() > 1000) status_.erase(status_.begin(), status_.begin() + 500);
  countDisplayUpdate();
}

void Desktop::msgInfo(const std::string& title, const std::string& text) {
  logDialog({"info", title, text, {}, false});
}

void Desktop::msgStop(const std::string& title, const std::string& text) {
  logDialog({"stop", title, text, {}, false});
}

std::string Desktop::msgQuestion(const std::string& title, const std::string& text) {
  logDialog({"question", title, text, {}, false});
  Answer a = user_.take("answer", "the question \"" + title + "\"");
  std::string r = a.words.empty() ? "No" : a.words[0];
  return r == "Yes" ? "Yes" : "No";
}

std::string Desktop::popup(const std::vector<std::string>& entries) {
  logDialog({"popup", "", "", entries, false});
  Answer a = user_.take("popup", "a popup menu");
  if (a.words.empty() || a.words[0] == "none") return "";
  if (std::find(entries.begin(), entries.end(), a.words[0]) == entries.end())
    throw NoAnswer("the popup has no entry \"" + a.words[0] + "\"");
  return a.words[0];
}

void Desktop::sleep(long ms) {
  if (ms <= 0) return;
  if (opts_.realClock) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  now_ += ms;
}

void Desktop::yield() {}

std::string Desktop::configSetting(const std::string& key) {
  auto it = opts_.config.find(key);
  return it == opts_.config.end() ? "" : it->second;
}

Platform& Desktop::platform() { return *clipboard_; }

// ---------------------------------------------------------------- timers and the clock

void Desktop::setTimer(WinId w, ObjId o, long ms) {
  needObject(w, o);
  if (ms < 1) ms = 1;
  Timer& t = timers_[{w, o}];
  t.interval = ms;
  t.due = now_ + ms;
  ++t.generation;
}

void Desktop::killTimer(WinId w, ObjId o) {
  needObject(w, o);
  timers_.erase({w, o});
}

std::optional<long> Desktop::timerInterval(WinId w, ObjId o) const {
  auto it = timers_.find({w, o});
  if (it == timers_.end()) return std::nullopt;
  return it->second.interval;
}

void Desktop::runTimer(WinId w, ObjId o) {
  auto it = timers_.find({w, o});
  if (it == timers_.end()) return;
  const long ranAt = std::max(now_, it->second.due);
  now_ = ranAt;
  const long gen = it->second.generation;
  const long interval = it->second.interval;
  Window* win = windowAlive(w) ? &needWindow(w) : nullptr;
  if (win && win->find(o)) dispatch(*win, o, EventKind::timer);
  it = timers_.find({w, o});
  if (it != timers_.end() && it->second.generation == gen) {
    // A tick that fell due while the handler ran (a pause, a box) runs once after it.
    it->second.due = std::max(ranAt + interval, now_);
    if (it->second.due == now_ && now_ > ranAt) it->second.due = now_;
  }
  settle();
}

void Desktop::runDueTimers(long until) {
  for (;;) {
    auto best = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
      if (it->second.due <= until && (best == timers_.end() || it->second.due < best->second.due)) best = it;
    if (best == timers_.end()) return;
    runTimer(best->first.first, best->first.second);
  }
}

void Desktop::wait(long ms) {
  const long until = now_ + std::max(0L, ms);
  if (opts_.realClock) {
    auto start = std::chrono::steady_clock::now();
    while (now_ < until) {
      long next = until;
      for (auto& [k, t] : timers_) next = std::min(next, std::max(t.due, now_));
      long elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
      long target = (until - ms) + elapsed;
      if (next > target) std::this_thread::sleep_for(std::chrono::milliseconds(std::min(next - target, 50L)));
      elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
      long t = std::min(until, (until - ms) + elapsed);
      runDueTimers(t);
      now_ = std::max(now_, t);
    }
    return;
  }
  runDueTimers(until);
  now_ = std::max(now_, until);
}

void Desktop::postAction(WinId w, ObjId o, int action) {
  needObject(w, o);
  posted_.push_back({w, o, action});
}

void Desktop::settle() {
  if (depth_ > 0) return;
  // Posted actions may post more; each runs after the one before it and its default handling.
  for (int guardCount = 0; !posted_.empty() && guardCount < 100000; ++guardCount) {
    Posted p = posted_.front();
    posted_.pop_front();
    if (!windowAlive(p.win)) continue;
    Window& w = needWindow(p.win);
    if (!w.find(p.obj)) continue;
    dispatch(w, p.obj, EventKind::action, [&](Event& e) { e.setId(p.action); });
  }
}

}  // namespace deskside
