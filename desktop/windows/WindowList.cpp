// The window list: ids, the z-order, lookups and the attach rules.
#include "desktop/windows/WindowList.h"

#include <algorithm>

#include "desktop/DesktopError.h"
#include "frame/HostArray.h"
#include "frame/HostError.h"

namespace deskside {

Window& WindowList::add(WindowKind kind, const std::string& title, Place at) {
  auto w = std::make_unique<Window>();
  w->id = nextWin_++;
  w->handle = static_cast<std::uint16_t>(0x100 + w->id);
  w->title = title;
  w->kind = kind;
  const WinId id = w->id;
  // Moving the unique_ptr into the map leaves the Window where it is on the heap, so this
  // reference stays good for the caller.
  Window& win = *w;
  windows_[id] = std::move(w);
  last_ = before_ = nullptr;
  // With no window open there is no front one to stand behind, so the new window takes index 0, as
  // begin() + 1 would lie past the end.
  const bool second = at == Place::second && !zorder_.empty();
  zorder_.insert(zorder_.begin() + (second ? 1 : 0), id);
  return win;
}

Window* WindowList::looked(WinId id) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return nullptr;
  // Asking for windows 1, 2 and 3 in turn leaves last_ on 3 and before_ on 2; find(2) then only
  // swaps the two pointers.
  before_ = last_;
  return last_ = it->second.get();
}

void WindowList::gone() { raiseHostError(err::peObjectGone, "The window no longer exists"); }

Window* WindowList::titled(const std::string& t) {
  for (WinId id : zorder_)
    if (Window& w = *windows_.at(id); w.title == t) return &w;
  // Deliverables are tried only after every title has failed, so a title match at the back wins
  // over a deliverable match in front.
  for (WinId id : zorder_)
    if (Window& w = *windows_.at(id); !w.deliverable.empty() && w.deliverable == t) return &w;
  return nullptr;
}

Window& WindowList::needTitled(const std::string& t) {
  if (Window* w = titled(t)) return *w;
  throw DesktopError("no window titled \"" + t + "\"");
}

Window* WindowList::toolWindow(const std::string& deliverable) {
  for (const auto& [id, w] : windows_)
    if (w->isTool && w->deliverable == deliverable) return w.get();
  return nullptr;
}

WinId WindowList::attach(const std::string& title) {
  for (WinId id : zorder_) {
    const Window& w = *windows_.at(id);
    // The front-most window of the title decides alone: if it can't be attached to, the call
    // raises without trying one behind it.
    if (w.title != title) continue;
    if (!w.attachable())
      raiseHostError(err::peAttach, "The window \"" + title + "\" is not a form, report or library");
    if (w.drawing) raiseHostError(err::peAttach, "The form \"" + title + "\" is busy: an object is being drawn");
    return id;
  }
  raiseHostError(err::peAttach, "There is no window titled \"" + title + "\"");
}

void WindowList::toFront(WinId id) {
  // The id must still be in the z-order, since erase can't take the end iterator that find returns
  // for a missing one.
  zorder_.erase(std::find(zorder_.begin(), zorder_.end(), id));
  zorder_.insert(zorder_.begin(), id);
}

void WindowList::retire(WinId id) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), id), zorder_.end());
  // Ownership moves out before the map entry is erased; the other order would destroy a window
  // that running handlers may still hold.
  retired_.push_back(std::move(it->second));
  windows_.erase(it);
  // Otherwise find could answer from these pointers and return the retired window as if it were
  // still open.
  last_ = before_ = nullptr;
}

}  // namespace deskside
