/*
 * Gives tools a handle to one object of a host window: a window id and an object id, with the
 * object's state kept by the host. Methods check the handle and then forward both ids to host(),
 * which is why even setters are const. The attach overloads point the handle at another object.
 * Plain property calls let a HostError through, while the try forms turn it into an empty or false
 * result.
 */
#include "frame/UIObject.h"

#include "frame/Actions.h"
#include "frame/Form.h"
#include "frame/Host.h"
#include "frame/HostArray.h"
#include "frame/Reported.h"

namespace deskside {

void UIObject::unassigned() { raiseHostError(err::peUnassigned, "The object variable is not assigned"); }

// The object is looked up into a local before either id is written, so a raise leaves the handle
// on its former object instead of half changed.
bool UIObject::attach(const Form& f) {
  return reportedWarning([&] {
    if (!f.isAssigned()) raiseHostError(err::peUnassigned, "The form variable is not assigned");
    ObjId o = host().formObject(f.id());
    win_ = f.id();
    obj_ = o;
  });
}

// Copies the other handle's ids, so both then name the same host object. One whose object has gone
// is refused before anything is assigned.
bool UIObject::attach(const UIObject& other) {
  return reportedWarning([&] {
    other.check();
    if (!host().objectAlive(other.win_, other.obj_))
      raiseHostError(err::peObjectGone, "The object no longer exists");
    win_ = other.win_;
    obj_ = other.obj_;
  });
}

// The name is resolved within f's window. As above, a failed lookup changes neither id.
bool UIObject::attach(const Form& f, const std::string& name) {
  return reportedWarning([&] {
    if (!f.isAssigned()) raiseHostError(err::peUnassigned, "The form variable is not assigned");
    ObjId o = host().objectByName(f.id(), name);
    win_ = f.id();
    obj_ = o;
  });
}

Value UIObject::getProperty(const std::string& name) const {
  check();
  return host().getProperty(win_, obj_, name);
}

Value UIObject::getProperty(const PropertyName& name) const {
  check();
  return host().getProperty(win_, obj_, name);
}

std::string UIObject::getPropertyAsString(const std::string& name) const {
  check();
  return host().getPropertyAsString(win_, obj_, name);
}

void UIObject::setProperty(const std::string& name, const std::string& text) const {
  check();
  host().setProperty(win_, obj_, name, text);
}

void UIObject::set(const std::string& name, const Value& v) const {
  check();
  host().setPropertyValue(win_, obj_, name, v);
}

// A handle that is unassigned, or whose object has gone, still raises inside the host: met
// here as the trapped failure it is, its entry left on the stack.
namespace {
// The type of failed fixes R, so callers pass a full std::optional or a bool rather than
// std::nullopt. Only HostError is turned into that value; any other exception passes through.
template <class R, class F>
R orOnError(R failed, F&& op) {
  try {
    return op();
  } catch (const HostError&) {
    return failed;
  }
}
}  // namespace

// Failure can arrive two ways: as the result of the host's reported call, or as a raise from check
// or the host, which orOnError turns into nullopt.
std::optional<std::string> UIObject::tryPropertyAsString(const std::string& name) const {
  return orOnError(std::optional<std::string>{}, [&] {
    check();
    return host().getPropertyAsStringReported(win_, obj_, name);
  });
}

bool UIObject::trySetProperty(const std::string& name, const std::string& text) const {
  return orOnError(false, [&] {
    check();
    return host().setPropertyReported(win_, obj_, name, text);
  });
}

bool UIObject::trySet(const std::string& name, const Value& v) const {
  return orOnError(false, [&] {
    check();
    return host().setPropertyValueReported(win_, obj_, name, v);
  });
}

// The PropertyName overloads from here on mirror those taking a string; a caller can build the
// name once and reuse it, as name() and className() do.
std::string UIObject::getPropertyAsString(const PropertyName& name) const {
  check();
  return host().getPropertyAsString(win_, obj_, name);
}

void UIObject::setProperty(const PropertyName& name, const std::string& text) const {
  check();
  host().setProperty(win_, obj_, name, text);
}

void UIObject::set(const PropertyName& name, const Value& v) const {
  check();
  host().setPropertyValue(win_, obj_, name, v);
}

std::optional<std::string> UIObject::tryPropertyAsString(const PropertyName& name) const {
  return orOnError(std::optional<std::string>{}, [&] {
    check();
    return host().getPropertyAsStringReported(win_, obj_, name);
  });
}

bool UIObject::trySetProperty(const PropertyName& name, const std::string& text) const {
  return orOnError(false, [&] {
    check();
    return host().setPropertyReported(win_, obj_, name, text);
  });
}

bool UIObject::trySet(const PropertyName& name, const Value& v) const {
  return orOnError(false, [&] {
    check();
    return host().setPropertyValueReported(win_, obj_, name, v);
  });
}

// Asked of many objects in turn (a pass reads every object's class): named once here.
std::string UIObject::name() const {
  static const PropertyName n("Name");
  return getPropertyAsString(n);
}

std::string UIObject::className() const {
  static const PropertyName n("Class");
  return getPropertyAsString(n);
}

std::string UIObject::fullName() const {
  static const PropertyName n("FullName");
  return getPropertyAsString(n);
}

// The result carries this handle's window id, since a container is looked up in the same window.
UIObject UIObject::container() const {
  check();
  return UIObject(win_, host().containerOf(win_, obj_));
}

UIObject UIObject::first() const {
  check();
  return UIObject(win_, host().firstChild(win_, obj_));
}

void UIObject::postAction(int a) const {
  check();
  host().postAction(win_, obj_, a);
}

bool UIObject::moveTo() const {
  check();
  return host().moveTo(win_, obj_);
}

void UIObject::action(int a) const {
  check();
  host().objectAction(win_, obj_, a);
}

// Goes through action, so the handle check and the host's action handling apply here too.
void UIObject::edit() const { action(act::dataBeginEdit); }

void UIObject::setGenFilter(const std::vector<std::string>& criteria) const {
  check();
  host().setGenFilter(win_, obj_, criteria);
}

void UIObject::home() const {
  check();
  host().home(win_, obj_);
}

void UIObject::setTimer(long ms) const {
  check();
  host().setTimer(win_, obj_, ms);
}

void UIObject::killTimer() const {
  check();
  host().killTimer(win_, obj_);
}

// The property must hold a 64-bit integer: std::get throws std::bad_variant_access for any other
// kind, which a catch of HostError does not take.
long UIObject::count() const {
  return static_cast<long>(std::get<std::int64_t>(getProperty("list.count")));
}
// Wrapped as std::int64_t so that the Value holds the same alternative count() reads.
void UIObject::setCount(long n) const { set("list.count", Value{std::int64_t{n}}); }
long UIObject::selection() const {
  return static_cast<long>(std::get<std::int64_t>(getProperty("list.selection")));
}
// Reading goes through the list.selection property, but writing has a host call of its own.
void UIObject::setSelection(long i) const {
  check();
  host().setListSelection(win_, obj_, i);
}
std::string UIObject::value() const { return getPropertyAsString("Value"); }
// Also asymmetric: value() reads the Value property, while this uses the host's list call rather
// than setProperty.
void UIObject::setValue(const std::string& v) const {
  check();
  host().setListValue(win_, obj_, v);
}

// Makes no check() call, so it can be asked of an unassigned handle: object id 0 answers false
// before the host is reached.
bool UIObject::isAlive() const { return obj_ != 0 && host().objectAlive(win_, obj_); }

}  // namespace deskside
