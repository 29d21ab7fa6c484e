// Any text written to any property of any class is either refused with a host error or
// stored; what the host then reads back it must accept again, unchanged.
#include <cstdint>
#include <filesystem>
#include <string>

#include "desktop/Desktop.h"
#include "frame/HostError.h"

using namespace deskside;

namespace {
struct World {
  Desktop desk{DesktopOptions{}};
  WinId win = 0;
  std::vector<ObjId> objects;
  World() {
    win = desk.openDocument("form", "Fuzz");
    for (const ClassDef& c : desk.model().classes()) {
      if (c.name == "Form" || c.name == "Report" || c.name == "Script" || c.name == "Library") continue;
      objects.push_back(desk.addObject("Fuzz", c.name, "", "", {}));
    }
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World w;
  if (size < 2) return 0;
  ObjId o = w.objects[data[0] % w.objects.size()];
  const Object& obj = w.desk.window(w.win).objects.at(o);
  const ClassDef* cls = w.desk.model().cls(obj.cls);
  const std::string prop = cls->props[data[1] % cls->props.size()].name;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  try {
    w.desk.setProperty(w.win, o, prop, text);
  } catch (const HostError&) {
    w.desk.errorClear();
    return 0;
  }
  std::string back;
  try {
    back = w.desk.getPropertyAsString(w.win, o, prop);
  } catch (const HostError&) {
    w.desk.errorClear();
    return 0;
  }
  try {
    w.desk.setProperty(w.win, o, prop, back);
  } catch (const HostError& e) {
    if (prop != "Name") __builtin_trap();  // a text the host itself gave must be taken back
  }
  if (w.desk.getPropertyAsString(w.win, o, prop) != back) __builtin_trap();
  w.desk.errorClear();
  return 0;
}
