// The host's property operations, forwarded to the model's one read and write path
// (Properties); a fault comes back as the raised HostError, its text made only when read.
#include <memory>

#include "desktop/Desktop.h"
#include "frame/HostArray.h"
#include "frame/HostError.h"

namespace deskside {

namespace {

/// A fault's text, made only if someone reads the error.
class FaultText : public ErrorText::Source {
 public:
  explicit FaultText(PropertyFault f) : fault_(std::move(f)) {}

 private:
  std::string make() const override { return fault_.text(); }
  PropertyFault fault_;
};

/// The fault's entry pushed onto the error stack, and the error that raises it.
HostError pushed(Host& host, PropertyFault&& f) {
  const int code = f.code();
  ErrorText text(std::make_shared<FaultText>(std::move(f)));
  host.pushError(code, text);
  return HostError(code, std::move(text));
}

}  // namespace

std::optional<std::string> Desktop::getPropertyAsStringReported(WinId w, ObjId o, const std::string& name) {
  PropertyRead r = props_.read(needWindow(w), needObject(w, o), name);
  if (!r.fault) return props_.text(std::move(r));
  pushed(*this, std::move(*r.fault));
  return std::nullopt;
}

bool Desktop::setPropertyReported(WinId w, ObjId o, const std::string& name, const std::string& text) {
  Window& win = needWindow(w);
  auto f = props_.write(win, needObject(w, o), name, PropertyInput(text));
  if (f) pushed(*this, std::move(*f));
  return !f;
}

bool Desktop::setPropertyValueReported(WinId w, ObjId o, const std::string& name, const Value& v) {
  Window& win = needWindow(w);
  auto f = props_.write(win, needObject(w, o), name, PropertyInput(v));
  if (f) pushed(*this, std::move(*f));
  return !f;
}

// Each raises where it finds the fault: a trapped failure costs the unwinder no frame more.

Value Desktop::getProperty(WinId w, ObjId o, const std::string& name) {
  PropertyRead r = props_.read(needWindow(w), needObject(w, o), name);
  if (r.fault) throw pushed(*this, std::move(*r.fault));
  return std::move(r.value);
}

std::string Desktop::getPropertyAsString(WinId w, ObjId o, const std::string& name) {
  PropertyRead r = props_.read(needWindow(w), needObject(w, o), name);
  if (r.fault) throw pushed(*this, std::move(*r.fault));
  return props_.text(std::move(r));
}

void Desktop::setPropertyValue(WinId w, ObjId o, const std::string& name, const Value& v) {
  Window& win = needWindow(w);
  if (auto f = props_.write(win, needObject(w, o), name, PropertyInput(v))) throw pushed(*this, std::move(*f));
}

void Desktop::setProperty(WinId w, ObjId o, const std::string& name, const std::string& text) {
  Window& win = needWindow(w);
  if (auto f = props_.write(win, needObject(w, o), name, PropertyInput(text))) throw pushed(*this, std::move(*f));
}

}  // namespace deskside
