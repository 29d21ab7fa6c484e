// The desktop's windows, front to back: making them, finding them by id, title or tool,
// bringing them to the front, the attach rules, and taking them off the desktop.
//
// A window taken off is kept until the outermost event is done: handlers further up the stack
// may still hold it, and find it gone only by asking for it by id.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "desktop/windows/Window.h"

namespace deskside {

class WindowList {
 public:
  /// Where a new window goes: in front of all, or behind the front one (the one in front stays
  /// in front when a tool opens).
  enum class Place { front, second };

  /// A new window with the next id and handle.
  Window& add(WindowKind kind, const std::string& title, Place at = Place::front);
  /// The window of that id; nullptr once it has gone. Inline for the two windows asked for
  /// last: every host call of a tool asks, most for one of those two.
  Window* find(WinId id) {
    if (last_ && last_->id == id) return last_;
    if (before_ && before_->id == id) {
      std::swap(last_, before_);
      return last_;
    }
    return looked(id);
  }
  /// The window of that id; raises peObjectGone once it has gone.
  Window& need(WinId id) {
    Window* w = find(id);
    if (!w) gone();
    return *w;
  }
  bool alive(WinId id) const { return windows_.count(id) != 0; }
  /// The front-most window of that title, else of that tool deliverable; nullptr when none.
  Window* titled(const std::string& titleOrDeliverable);
  /// As titled; throws DesktopError naming the title when there is none.
  Window& needTitled(const std::string& titleOrDeliverable);
  /// The window of an open tool's deliverable (titles may repeat), nullptr when it is closed.
  Window* toolWindow(const std::string& deliverable);
  /// The front-most window of that title, for a form handle to attach to. Raises peAttach for
  /// no such window, one that is no form, report or library, or one being drawn on.
  WinId attach(const std::string& title);
  void toFront(WinId id);
  /// The titles of the windows for which keep is true, front-most first.
  template <class Keep>
  std::vector<std::string> titles(Keep keep) const {
    std::vector<std::string> out;
    out.reserve(zorder_.size());
    for (WinId id : zorder_)
      if (const Window& w = *windows_.at(id); keep(w)) out.push_back(w.title);
    return out;
  }
  /// Every window's id, front-most first (titles may repeat; ids do not).
  const std::vector<WinId>& order() const { return zorder_; }
  /// Takes a window off the desktop, keeping it until releaseRetired.
  void retire(WinId id);
  void releaseRetired() { retired_.clear(); }

 private:
  /// find for a window other than the last two, which it then remembers.
  Window* looked(WinId id);
  [[noreturn]] static void gone();
  std::map<WinId, std::unique_ptr<Window>> windows_;
  /// The two windows find gave last: a tool's run asks for the same window at every host
  /// call, and a tool that shows what it reads asks for its own window and the one it reads
  /// in turn. Forgotten when a window is added or retired.
  Window* last_ = nullptr;
  Window* before_ = nullptr;
  std::vector<WinId> zorder_;  ///< every window, front-most first
  std::vector<std::unique_ptr<Window>> retired_;
  WinId nextWin_ = 1;
};

}  // namespace deskside
