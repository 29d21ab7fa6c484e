/*
 * Runs a Desktop on one thread while other threads trade gestures, answers and ui state with it
 * under m_. submit fills the queue, runQueued takes it a batch at a time, and the result goes out
 * on board_ in two parts: the desk, drawn by the desktop's thread, and the ui, rebuilt by
 * whichever thread changed it. A handler that needs an answer parks the desktop's thread in
 * respond until answer, dismiss or stop wakes it. m_ is not recursive: publishUiLocked needs it
 * held, while methods that lock it must be called without it.
 */
#include "app/web/WebDesktop.h"

#include "app/setup/Tools.h"
#include "app/web/BrowserClipboard.h"

namespace deskside::web {

using nlohmann::json;

namespace {
/// Boxes kept for the page to acknowledge; a handler that shows one on every tick must not
/// fill the server's memory while nobody looks.
constexpr std::size_t kMaxBoxes = 50;

/// The titles of the forms and reports with changes not saved, front first.
std::vector<std::string> modifiedForms(Desktop& desk) {
  std::vector<std::string> out;
  for (WinId id : desk.windowOrder()) {
    Window& w = desk.window(id);
    if (desk.history().watches(w) && w.history.modified()) out.push_back(w.title);
  }
  return out;
}
}  // namespace

// dirs_ is built from opts_.dirs because opts has been moved from by then; this relies on opts_
// being declared before dirs_.
WebDesktop::WebDesktop(WebDesktopOptions opts) : opts_(std::move(opts)), dirs_(opts_.dirs) {}

// The thread must be joined before the members it uses go, and destroying a std::thread that is
// still joinable ends the program.
WebDesktop::~WebDesktop() { stop(); }

void WebDesktop::start() {
  std::unique_lock lock(m_);
  if (running_) return;
  running_ = true;
  thread_ = std::thread([this] { run(); });
  // The wait lets go of m_, which the new thread needs before it can set ready_.
  started_.wait(lock, [&] { return ready_; });
}

void WebDesktop::stop() {
  {
    std::lock_guard lock(m_);
    if (!running_) return;
    // Set under m_, so that respond cannot test its condition, miss the flag and then sleep
    // through the notify. The lock ends before the join, since the desktop's thread takes m_ on
    // its way out.
    stopping_ = true;
  }
  answered_.notify_all();
  if (thread_.joinable()) thread_.join();
  board_.close();
  std::lock_guard lock(m_);
  running_ = false;
}

bool WebDesktop::submit(std::vector<json> gestures) {
  std::lock_guard lock(m_);
  // With 9990 queued, a post of 10 fits and one of 11 is refused.
  if (queue_.size() + gestures.size() > kMaxQueued) return false;
  for (json& g : gestures) queue_.push_back(std::move(g));
  return true;
}

bool WebDesktop::submit(json gesture) {
  std::vector<json> one;
  one.push_back(std::move(gesture));
  return submit(std::move(one));
}

long WebDesktop::executed() const {
  std::lock_guard lock(m_);
  return executed_;
}

std::size_t WebDesktop::queued() const {
  std::lock_guard lock(m_);
  return queue_.size();
}

std::vector<std::string> WebDesktop::askToStop() {
  std::lock_guard lock(m_);
  // modified_ is the copy publishDesk left, so the Desktop is not touched from the caller's
  // thread.
  if (modified_.empty()) return {};
  stopForms_ = modified_;
  ++stopSeq_;
  stopAnswered_ = false;
  publishUiLocked();
  return stopForms_;
}

std::optional<std::string> WebDesktop::answer(long id, const std::vector<std::string>& words) {
  std::lock_guard lock(m_);
  if (pending_ && pending_->id == id) {
    // Words that do not fit leave pending_ as it is, so the dialog can be answered again.
    if (auto why = checkAnswer(*pending_, words)) return why;
    reply_ = words;
    answered_.notify_all();
    return std::nullopt;
  }
  // Boxes and dialogs draw their ids from one counter, so an id never names both. A box ignores
  // the words.
  for (auto it = boxes_.begin(); it != boxes_.end(); ++it)
    if (it->id == id) {
      boxes_.erase(it);
      publishUiLocked();
      return std::nullopt;
    }
  return "there is no dialog " + std::to_string(id) + " waiting";
}

std::optional<std::string> WebDesktop::dismiss(long id) {
  std::vector<std::string> words;
  {
    std::lock_guard lock(m_);
    // The lock must end before answer takes it again. If the dialog is gone by then, answer
    // returns the reason.
    if (pending_ && pending_->id == id) words = dismissAnswer(*pending_);
  }
  return answer(id, words);
}

void WebDesktop::publishUiLocked() {
  json boxes = json::array();
  for (const PageDialog& b : boxes_) boxes.push_back(dialogJson(b));
  json tools = json::array(), toolNames = json::object();
  for (const app::ToolEntry& t : app::tools()) {
    tools.push_back(t.deliverable);
    toolNames[t.deliverable] = t.name;
  }
  // Each seq rises with every write, so the same text copied or noticed twice still gives a
  // different ui.
  json ui = {{"dialog", pending_ ? dialogJson(*pending_) : json(nullptr)},
             {"boxes", boxes},
             {"boxesDropped", boxesDropped_},
             {"clipboard", {{"seq", clipboardSeq_}, {"text", clipboardText_}}},
             {"notice", {{"seq", noticeSeq_}, {"text", noticeText_}}},
             {"forms", formFiles_},
             {"tools", tools},
             {"toolNames", toolNames}};
  if (!stopForms_.empty()) ui["stopping"] = {{"seq", stopSeq_}, {"forms", stopForms_}};
  board_.setUi(ui.dump());
}

void WebDesktop::publishDesk(Desktop& desk) {
  shown_ = shownStamp(desk);
  ++snapshotsMade_;
  auto change = changes_.look(desk, [this](Window& w, json& head) {
    auto f = ctx_.formFiles.find(w.id);
    if (f != ctx_.formFiles.end()) head["file"] = f->second.string();
  });
  if (change) board_.setDesk(std::move(change->parts), std::move(change->text));
  // Renewed even when look found nothing to send, because askToStop relies on this list.
  std::vector<std::string> modified = modifiedForms(desk);
  std::lock_guard lock(m_);
  modified_ = std::move(modified);
}

void WebDesktop::notice(const std::string& text) {
  std::lock_guard lock(m_);
  ++noticeSeq_;
  noticeText_ = text;
  publishUiLocked();
}

void WebDesktop::clipboardWritten(const std::string& text) {
  std::lock_guard lock(m_);
  ++clipboardSeq_;
  clipboardText_ = text;
  publishUiLocked();
}

void WebDesktop::logged(const DialogRecord& r) {
  if (r.kind != "info" && r.kind != "stop" && r.kind != "error") return;
  std::lock_guard lock(m_);
  boxes_.push_back({nextDialog_++, r.kind, "", r.title, r.text, {}, {}});
  // The 51st box pushes out the oldest, whose id answer then no longer knows.
  if (boxes_.size() > kMaxBoxes) {
    boxes_.pop_front();
    ++boxesDropped_;
  }
  publishUiLocked();
}

std::optional<std::vector<std::string>> WebDesktop::respond(Desktop& desk, const std::string& kind,
                                                            const std::string& what) {
  PageDialog d;
  d.kind = kind;
  d.what = what;
  if (const DialogRecord* rec = recordFor(desk.dialogs(), kind)) {
    d.title = rec->title;
    d.text = rec->text;
    d.entries = rec->entries;
    d.fields = rec->fields;
  }
  d.data = pickerData(desk, kind);
  // The page sees the desktop as the handler left it before it waits.
  publishDesk(desk);
  std::unique_lock lock(m_);
  d.id = nextDialog_++;
  pending_ = d;
  reply_.reset();
  publishUiLocked();
  // Once stopping_ is set, later dialogs pass straight through as well, so a handler that asks
  // several questions in a row does not hold up the join in stop.
  answered_.wait(lock, [&] { return reply_.has_value() || stopping_; });
  std::vector<std::string> words = reply_ ? *reply_ : dismissAnswer(d);
  pending_.reset();
  reply_.reset();
  publishUiLocked();
  return words;
}

void WebDesktop::run() {
  DesktopOptions o = opts_.desktop;
  o.realClock = true;
  Desktop desk(o);
  if (opts_.setup) opts_.setup(desk);
  desk.setClipboardBackend(makeBrowserClipboard([this](const std::string& t) { clipboardWritten(t); }));
  desk.onDialog = [this](const DialogRecord& r) { logged(r); };
  desk.user().responder = [this, &desk](const std::string& kind, const std::string& what) {
    return respond(desk, kind, what);
  };
  ctx_.dirs = &dirs_;
  openAtStart(desk);
  listForms();
  publishDesk(desk);
  {
    std::lock_guard lock(m_);
    ready_ = true;
  }
  started_.notify_all();
  while (runQueued(desk)) {
    // Read before the wait, so the comparison sees only events dispatched during it; what the
    // gestures changed was already published by runQueued.
    const long events = desk.eventsDispatched();
    desk.wait(opts_.stepMs);
    // Only an event (a tick, a posted action) changes the desktop between gestures, and most
    // ticks of a polling tool change nothing shown: the snapshot is made again only when the
    // stamp says something it shows has changed.
    if (desk.eventsDispatched() != events && shownStamp(desk) != shown_) publishDesk(desk);
  }
  // Nothing is written that the developer did not ask for: the forms left modified are only
  // named, for the program to say so.
  std::vector<std::string> unsaved = modifiedForms(desk);
  {
    std::lock_guard lock(m_);
    unsaved_ = std::move(unsaved);
  }
  // desk is local and is destroyed when run returns; with both callbacks cleared, nothing shown
  // during that reaches respond or logged.
  desk.user().responder = nullptr;
  desk.onDialog = nullptr;
}

void WebDesktop::openAtStart(Desktop& desk) {
  for (const auto& f : opts_.files) {
    // Caught for each file, so one that fails does not keep the rest from opening.
    try {
      openAllowedForm(desk, f.string(), ctx_);
    } catch (const std::exception& e) {
      notice(e.what());
    }
  }
  for (const auto& t : opts_.tools) {
    try {
      openToolWindow(desk, t);
    } catch (const std::exception& e) {
      notice(e.what());
    }
  }
}

void WebDesktop::listForms() {
  std::vector<std::string> files;
  for (const auto& p : dirs_.formFiles()) files.push_back(p.string());
  std::lock_guard lock(m_);
  formFiles_ = std::move(files);
  publishUiLocked();
}

bool WebDesktop::runQueued(Desktop& desk) {
  std::deque<json> batch;
  {
    std::lock_guard lock(m_);
    if (stopping_) return false;
    // m_ is held for the swap only. It must be free while the gestures run, because a handler may
    // end in respond, which locks it.
    batch.swap(queue_);
  }
  bool filesChanged = false;
  for (const json& g : batch) {
    if (g.is_object() && g.value("op", "") == "stopAnswered") {
      // The page's saves and closes of the forms it was asked about came before this.
      std::lock_guard lock(m_);
      // After two questions stopSeq_ is 2, so an answer with seq 1 counts as executed but settles
      // nothing.
      if (g.value("seq", 0L) == stopSeq_) stopAnswered_ = true;
      ++executed_;
      continue;
    }
    try {
      runGesture(desk, g, ctx_);
    } catch (const std::exception& e) {
      notice(e.what());
    }
    // Each gesture, whatever it touched, is one step of each form's history.
    desk.endGesture();
    if (g.is_object() && (g.value("op", "") == "save" || g.value("op", "") == "saveAs")) filesChanged = true;
    std::lock_guard lock(m_);
    ++executed_;
  }
  // Ten saves in one batch cause one listing, and one snapshot follows for the whole batch.
  if (filesChanged) listForms();
  if (!batch.empty()) publishDesk(desk);
  return true;
}

}  // namespace deskside::web
