/*
 * Forwards window operations to the host under a window id, where 0 means that no window is bound.
 * check() catches only that 0; whether the window still exists is left to the host. Copies of a
 * Form share the id but not its state, so clearing one copy leaves the others holding the old id.
 */
#include "frame/Form.h"

#include "frame/Host.h"
#include "frame/Reported.h"

namespace deskside {

void Form::check() const {
  if (win_ == 0) raiseHostError(err::peUnassigned, "The form variable is not assigned");
}

bool Form::attach() {
  win_ = host().ownWindow();
  return win_ != 0;
}

bool Form::attach(const std::string& title) {
  // Cleared before the lookup, so a failed attach does not leave the handle on the window it held
  // before.
  win_ = 0;
  return reportedWarning([&] { win_ = host().attachWindow(title); });
}

std::string Form::title() const {
  check();
  return host().windowTitle(win_);
}

void Form::setTitle(const std::string& t) const {
  check();
  host().setWindowTitle(win_, t);
}

std::string Form::className() const {
  check();
  return host().windowClass(win_);
}

void Form::show() const {
  check();
  host().showWindow(win_, true);
}

void Form::hide() const {
  check();
  host().showWindow(win_, false);
}

bool Form::isVisible() const {
  check();
  return host().windowVisible(win_);
}

void Form::getPosition(long& x, long& y, long& w, long& h) const {
  check();
  WindowPlace p = host().windowPosition(win_);
  x = p.x;
  y = p.y;
  w = p.w;
  h = p.h;
}

void Form::setPosition(long x, long y, long w, long h) const {
  check();
  host().setWindowPosition(win_, {x, y, w, h});
}

long Form::getSelectedObjects(Array<UIObject>& out) const {
  check();
  auto ids = host().selectedObjects(win_);
  // Sized first, since the loop stores by subscript. The host's ids count from 0 and the array
  // from 1, so ids[0] goes to out[1].
  out.setSize(static_cast<long>(ids.size()));
  for (std::size_t i = 0; i < ids.size(); ++i) out[static_cast<long>(i) + 1] = UIObject(win_, ids[i]);
  return static_cast<long>(ids.size());
}

void Form::enumObjectNames(Array<String>& out) const {
  check();
  // Replaces whatever the array held, with no merging.
  out.items() = host().objectNames(win_);
}

UIObject Form::operator()(const std::string& name) const {
  check();
  return UIObject(win_, host().objectByName(win_, name));
}

UIObject Form::formObject() const {
  check();
  return UIObject(win_, host().formObject(win_));
}

UIObject Form::active() const {
  check();
  return UIObject(win_, host().activeObject(win_));
}

std::uint16_t Form::windowHandle() const {
  check();
  return host().windowHandle(win_);
}

void Form::action(int a) const {
  check();
  host().windowAction(win_, a);
}

bool Form::dmHasTable(const std::string& table) const {
  check();
  return host().dmHasTable(win_, table);
}

bool Form::dmAddTable(const std::string& table) const {
  return reported([&] {
    // Inside reported(), so an unattached form gives false with an error entry, whereas dmHasTable
    // raises.
    check();
    host().dmAddTable(win_, table);
  });
}

bool Form::open(const std::string& name) {
  // A failed open leaves the handle unassigned, even if it was bound before.
  win_ = 0;
  return reported([&] { win_ = host().openForm(name); });
}

std::string Form::wait() const {
  check();
  // The handle stays bound after the wait, as win_ is not touched.
  return host().waitForm(win_);
}

void Form::close() {
  // Unlike TCursor::close(), this raises on an unassigned handle, so a second close() in a row is
  // an error.
  check();
  host().closeWindow(win_);
  // Cleared only once the host has returned; if closeWindow throws, the handle keeps its id.
  win_ = 0;
}

void Form::callMethod(const std::string& method, std::vector<std::string>& parms) const {
  check();
  host().callFormMethod(win_, method, parms);
}

bool Application::isMinimized() const { return host().isMinimized(); }

}  // namespace deskside
