// The host's property operations, forwarded to the model's one read and write path
// (Properties); a fault comes back as the raised HostError, its text made only when read.
#include "desktop/Desktop.h"
#include "frame/HostArray.h"
#include "frame/HostError.h"

namespace deskside {

HostError Desktop::pushFault(PropertyFault&& f) {
  const int code = f.code();
  ErrorText text = faultTexts_.text(std::move(f));
  errors_.push(code, text);
  return HostError(code, std::move(text));
}

void Desktop::reportFault(PropertyFault&& f) {
  const int code = f.code();
  errors_.push(code, faultTexts_.text(std::move(f)));
}

std::optional<std::string> Desktop::getPropertyAsStringReported(WinId w, ObjId o, const std::string& name) {
  Window& win = needWindow(w);
  PropertyRead r = props_.read(win, needObject(win, o), name);
  if (!r.fault) return props_.text(std::move(r));
  reportFault(std::move(*r.fault));
  return std::nullopt;
}

bool Desktop::setPropertyReported(WinId w, ObjId o, const std::string& name, const std::string& text) {
  Window& win = needWindow(w);
  auto f = props_.write(win, needObject(win, o), name, PropertyInput(text));
  if (f) reportFault(std::move(*f));
  return !f;
}

bool Desktop::setPropertyValueReported(WinId w, ObjId o, const std::string& name, const Value& v) {
  Window& win = needWindow(w);
  auto f = props_.write(win, needObject(win, o), name, PropertyInput(v));
  if (f) reportFault(std::move(*f));
  return !f;
}

// Each raises where it finds the fault: a trapped failure costs the unwinder no frame more.

Value Desktop::getProperty(WinId w, ObjId o, const std::string& name) {
  Window& win = needWindow(w);
  PropertyRead r = props_.read(win, needObject(win, o), name);
  if (r.fault) throw pushFault(std::move(*r.fault));
  return std::move(r.value);
}

std::string Desktop::getPropertyAsString(WinId w, ObjId o, const std::string& name) {
  Window& win = needWindow(w);
  PropertyRead r = props_.read(win, needObject(win, o), name);
  if (r.fault) throw pushFault(std::move(*r.fault));
  return props_.text(std::move(r));
}

void Desktop::setPropertyValue(WinId w, ObjId o, const std::string& name, const Value& v) {
  Window& win = needWindow(w);
  Object& obj = needObject(win, o);
  if (props_.writeListQuickly(win, obj, name, v)) return;
  if (auto f = props_.write(win, obj, name, PropertyInput(v))) throw pushFault(std::move(*f));
}

void Desktop::setListSelection(WinId w, ObjId o, long i) {
  Window& win = needWindow(w);
  Object& obj = needObject(win, o);
  if (props_.selectQuickly(win, obj, i)) return;
  static const std::string name = "list.selection";
  const Value v{std::int64_t{i}};
  if (auto f = props_.write(win, obj, name, PropertyInput(v))) throw pushFault(std::move(*f));
}

void Desktop::setListValue(WinId w, ObjId o, std::string_view text) {
  Window& win = needWindow(w);
  Object& obj = needObject(win, o);
  if (props_.lineQuickly(win, obj, text)) return;
  static const std::string name = "Value";
  const Value v{std::string(text)};
  if (auto f = props_.write(win, obj, name, PropertyInput(v))) throw pushFault(std::move(*f));
}

void Desktop::setProperty(WinId w, ObjId o, const std::string& name, const std::string& text) {
  Window& win = needWindow(w);
  if (auto f = props_.write(win, needObject(win, o), name, PropertyInput(text))) throw pushFault(std::move(*f));
}

std::string Desktop::getPropertyAsString(Window& w, Object& o, PropId id, const std::string& name) {
  PropertyRead r = props_.read(w, o, id, name);
  if (r.fault) throw pushFault(std::move(*r.fault));
  return props_.text(std::move(r));
}

std::optional<std::string> Desktop::propertyTextQuietly(Window& w, Object& o, PropId id, const std::string& name) {
  PropertyRead r = props_.read(w, o, id, name);
  if (r.fault) return std::nullopt;
  return props_.text(std::move(r));
}

void Desktop::setProperty(Window& w, Object& o, PropId id, const std::string& name, const std::string& text) {
  if (auto f = props_.write(w, o, id, name, PropertyInput(text))) throw pushFault(std::move(*f));
}

void Desktop::setPropertyValue(Window& w, Object& o, PropId id, const std::string& name, const Value& v) {
  if (auto f = props_.write(w, o, id, name, PropertyInput(v))) throw pushFault(std::move(*f));
}

}  // namespace deskside
