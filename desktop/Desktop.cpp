// The embedded desktop: its parts put together, the error stack, and boxes and messages.
#include "desktop/Desktop.h"

#include <algorithm>

#include "desktop/data/DataStore.h"
#include "desktop/platform/ClipboardPlatform.h"
#include "frame/HostArray.h"
#include "frame/HostError.h"

namespace deskside {

Desktop::Desktop(DesktopOptions opts)
    : opts_(std::move(opts)),
      props_(model_, opts_.version,
             {&displayUpdates_,
              [this](Window& w, ObjId o) {
                // The host tells the field its value changed, the way it does for any assignment.
                dispatch(w, o, EventKind::newValue, [](Event& e) { e.setReason(reason::fieldValue); });
              }}),
      data_(std::make_unique<DataStore>()),
      clipboard_(std::make_unique<ClipboardPlatform>(makeMemoryClipboard())),
      events_(windows_, opts_.realClock) {
  if (!opts_.propDir.empty()) data_->setAlias("PROP", opts_.propDir);
  if (!opts_.workDir.empty()) data_->setAlias("WORK", opts_.workDir);
  events_.onEscaped = [this](const HostError& e) { escaped(e); };
  events_.onOutermostBegun = [this] { data_->withinEvent(true); };
  events_.onOutermostDone = [this] { outermostDone(); };
  // A tick's handler with everything it posted is one gesture of the tool's.
  events_.onTickDone = [this] { endGesture(); };
  props_.observe(&history_);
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

void Desktop::outermostDone() {
  // Each outermost event starts with a clean slate: no stale error entries, warnings not
  // trapped, screen updates not held back.
  errors_.clear();
  trapWarnings_ = false;
  delayUpdates_ = false;
  data_->withinEvent(false);
  releaseClosed();
}

void Desktop::releaseClosed() {
  // A tool may still refer to its window as it goes, so the tools go first.
  closedTools_.clear();
  windows_.releaseRetired();
}

void Desktop::escaped(const HostError& e) {
  errors_.clear();
  DialogRecord r{"error", "Error", e.text(), {}, false};
  r.escaped = true;
  logDialog(std::move(r));
}

// ---------------------------------------------------------------- the error stack

void Desktop::pushError(int code, const ErrorText& text) { errors_.push(code, text); }

void Desktop::errorShow() {
  if (errors_.empty()) return;
  std::string text;
  errors_.eachNewestFirst([&](const std::string& t) {
    if (!text.empty()) text += "\n";
    text += t;
  });
  errors_.clear();
  logDialog({"error", "Error", text, {}, false});
}

bool Desktop::errorPop() { return errors_.pop(); }

int Desktop::errorCode() { return errors_.code(); }

void Desktop::errorClear() { errors_.clear(); }

// ---------------------------------------------------------------- boxes and messages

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

std::string Desktop::configSetting(const std::string& key) {
  auto it = opts_.config.find(key);
  return it == opts_.config.end() ? "" : it->second;
}

Platform& Desktop::platform() { return *clipboard_; }

}  // namespace deskside
