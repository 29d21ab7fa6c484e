// Event delivery and the posted actions.
//
// The dispatch order is written once, here: the form's handler sees an object's event first
// (pre-filtered), then the object's own handler runs, then the host's default handling unless
// a handler disabled it or ran it already with doDefault. Posted actions wait until the
// outermost event is done.
#include "desktop/events/Dispatcher.h"

#include <algorithm>

namespace deskside {

Dispatcher::Dispatcher(WindowList& windows, bool realClock) : windows_(windows), clock_(realClock) {}

Dispatcher::Nesting::Nesting(Dispatcher& d, std::optional<WinId> current) : d_(d), saved_(d.current_) {
  if (current) d_.current_ = *current;
  if (d_.depth_++ == 0 && d_.onOutermostBegun) d_.onOutermostBegun();
}

Dispatcher::Nesting::~Nesting() {
  // Left normally or by an exception (a question no answer was queued for, a DesktopError):
  // either way the nesting is undone, or the desktop would think an event still runs and hold
  // posted actions back for ever.
  --d_.depth_;
  d_.current_ = saved_;
  if (d_.depth_ == 0 && d_.onOutermostDone) d_.onOutermostDone();
}

Event Dispatcher::dispatch(Window& w, ObjId target, EventKind kind, const std::function<void(Event&)>& setup,
                           std::function<void(Event&)> defaultAction) {
  ++dispatched_;
  const WinId wid = w.id;
  Event e(kind, wid, target == w.formObj ? 0 : target);
  if (setup) setup(e);
  if (defaultAction) e.setDefault([&e, d = std::move(defaultAction)] { d(e); });
  Nesting nest(*this, wid);
  try {
    deliver(w, target, e);
    if (windows_.alive(wid)) e.finish();
  } catch (const HostError& err) {
    // An error that no handler trapped: the host shows it, as it would a failed method.
    if (onEscaped) onEscaped(err);
  }
  return e;
}

void Dispatcher::deliver(Window& w, ObjId target, Event& e) {
  // Handlers are copied before they run: a handler may close its own window, and with it the
  // handler table.
  const WinId wid = w.id;
  auto formHandler = w.handlers.find(HandlerKey{"", e.kind()});
  if (e.targetId() == 0) {
    if (formHandler != w.handlers.end()) Handler(formHandler->second)(e);
    return;
  }
  if (formHandler != w.handlers.end()) {
    Handler h = formHandler->second;
    e.setPreFilter(true);
    h(e);
    e.setPreFilter(false);
  }
  if (!windows_.alive(wid)) return;
  const Object* o = w.find(target);
  if (!o) return;
  if (auto own = w.handlers.find(HandlerKey{o->name, e.kind()}); own != w.handlers.end()) Handler(own->second)(e);
}

void Dispatcher::post(WinId w, ObjId o, int action) { posted_.push_back({w, o, action, nextSeq_++}); }

void Dispatcher::settle() {
  if (depth_ > 0) return;
  const std::uint64_t end = nextSeq_;
  while (!posted_.empty() && posted_.front().seq < end) {
    const Posted p = posted_.front();
    posted_.pop_front();
    Window* w = windows_.find(p.win);
    if (!w || !w->find(p.obj)) continue;
    dispatch(*w, p.obj, EventKind::action, [&](Event& e) { e.setId(p.action); });
  }
}

void Dispatcher::forgetWindow(WinId id) {
  for (auto it = timers_.begin(); it != timers_.end();)
    it = it->first.first == id ? timers_.erase(it) : std::next(it);
  std::erase_if(posted_, [&](const Posted& p) { return p.win == id; });
}

}  // namespace deskside
