// The host's property operations, forwarded to the model's one read and write path
// (Properties); a fault comes back as the raised HostError.
#include "desktop/Desktop.h"
#include "frame/HostArray.h"
#include "frame/HostError.h"

namespace deskside {

namespace {
[[noreturn]] void raise(const PropertyFault& f) { raiseHostError(f.code(), f.text()); }
}  // namespace

Value Desktop::getProperty(WinId w, ObjId o, const std::string& name) {
  PropertyRead r = props_.read(needWindow(w), needObject(w, o), name);
  if (r.fault) raise(*r.fault);
  return std::move(r.value);
}

std::string Desktop::getPropertyAsString(WinId w, ObjId o, const std::string& name) {
  PropertyRead r = props_.read(needWindow(w), needObject(w, o), name);
  if (r.fault) raise(*r.fault);
  return std::move(r.text);
}

void Desktop::setPropertyValue(WinId w, ObjId o, const std::string& name, const Value& v) {
  setProperty(w, o, name, valueText(v));
}

void Desktop::setProperty(WinId w, ObjId o, const std::string& name, const std::string& text) {
  Window& win = needWindow(w);
  if (auto f = props_.write(win, needObject(w, o), name, text)) raise(*f);
}

}  // namespace deskside
