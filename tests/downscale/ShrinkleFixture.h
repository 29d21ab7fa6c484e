// A desktop with Shrinkle on it, and the developer's gestures the Shrinkle tests repeat.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "downscale/Shrinkle.h"
#include "tests/support/DesktopFixture.h"

namespace deskside::testing {

class ShrinkleTest : public DesktopTest {
 protected:
  static constexpr const char* kTool = "SHRINKLE";

  void open() { desk.openTool(kTool, makeShrinkle()); }
  /// Opens the tool and lets its first tick run.
  void openAndTick() {
    open();
    desk.wait(500);
  }
  /// The developer types a factor into the field and leaves it.
  void factor(const std::string& text) { desk.choose(kTool, "posimarkField", text); }
  void notices(bool on) { desk.choose(kTool, "SkipFontField", on ? "False" : "True"); }
  void change() { desk.press(kTool, "Change Resolution"); }
  /// Lets a tick attach the front form, then runs the rescaling with this factor.
  void rescale(const std::string& f) {
    factor(f);
    desk.wait(500);
    change();
  }
  bool visible() { return desk.window(kTool).visible; }
  std::string factorShown() { return text(kTool, "posimarkField"); }
  std::string status() { return desk.statusMessages().empty() ? "" : desk.statusMessages().back(); }
  std::optional<long> timer() {
    Window& w = desk.window(kTool);
    return desk.timerInterval(w.id, desk.objectByName(w.id, "FirstPage#PAGE"));
  }
  /// The full names of a window's selected objects, in the host's order.
  std::vector<std::string> selection(const std::string& title) {
    Window& w = desk.window(title);
    std::vector<std::string> out;
    for (ObjId o : w.selection) out.push_back(desk.fullName(w, w.objects.at(o)));
    return out;
  }
};

}  // namespace deskside::testing
