// Whatever the settings table holds, the inspector's frame starts, and its polling interval
// stays a whole number of milliseconds from 1 to 32767.
#include <cstdint>
#include <sstream>

#include "desktop/Desktop.h"
#include "desktop/data/DataStore.h"
#include "inspector/InspectorFrame.h"
#include "frame/HostError.h"
#include "tests/fuzz/FuzzDir.h"

using namespace deskside;

namespace {
// The smallest tool that carries the frame: it gives a title and installs the frame, so opening it
// runs the frame's own start.
class Frame : public inspector::InspectorFrame {
 public:
  ToolWindow build() override {
    ToolWindow w;
    w.layout.title = "Settings";
    w.layout.dialog = false;
    installInspectorFrame(w, "loaded");
    return w;
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& dir = fuzz::ownDir("settings");
  if (size > 2048) return 0;
  DesktopOptions o;
  o.propDir = dir;
  Desktop desk(o);
  desk.data().createTable(":PROP:SAVEOPT", {{"Setting", false}, {"Value", false}});
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  std::vector<std::vector<std::string>> rows;
  while (std::getline(in, line)) {
    auto tab = line.find('\t');
    // Splits at the first tab only: "A\tB\tC" gives Setting "A" and Value "B\tC". Without a tab,
    // npos makes substr take the whole line, and Value is empty.
    rows.push_back({line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1)});
  }
  // The records go in before the tool opens, because the frame reads its settings then.
  desk.data().appendRecords(":PROP:SAVEOPT", rows);
  auto t = std::make_unique<Frame>();
  // Taken before the move empties t; it is good only while the desktop keeps the tool.
  Frame* f = t.get();
  desk.openTool("SET", std::move(t));
  if (f->timer_FORM_SI < 1) __builtin_trap();
  return 0;
}
