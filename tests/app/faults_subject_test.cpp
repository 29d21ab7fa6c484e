// The subject goes away under every tool: its window closed, or the selected objects deleted,
// either between two ticks or in the middle of a handler (while the handler waits on a box,
// a question, a popup or an outside form). Whatever the tool's buttons, lists and menu do
// then, no host error escapes a handler, the tool keeps polling, and its next tick shows or
// hides it by its rules.
#include <gtest/gtest.h>

#include "desktop/platform/ClipboardPlatform.h"
#include "tests/app/FaultsFixture.h"

namespace deskside {
namespace {

using testing::everyTool;
using testing::isInspector;
using testing::Lines;

struct Sabotage {
  const char* name;
  bool midHandler;   ///< at the first box or answer of the gesture, else before the gesture
  bool closeWindow;  ///< close the subject, else delete its selected objects
};

const Sabotage kSabotages[] = {
    {"subject closed between ticks", false, true},
    {"selected objects deleted between ticks", false, false},
    {"subject closed in the middle of a handler", true, true},
    {"selected objects deleted in the middle of a handler", true, false},
};

class SubjectGone : public testing::FaultsTest, public ::testing::WithParamInterface<std::string> {
 protected:
  const std::string tool = GetParam();

  /// A fresh subject in front, with the objects every tool has work for, two fields selected.
  std::string subject() {
    const std::string title = "Orders " + std::to_string(++subjects_);
    desk.openDocument("form", title);
    desk.addObject(title, "Field", "custNo", "", {});
    desk.addObject(title, "Field", "custName", "", {});
    desk.addObject(title, "Text", "label", "", {{"Font.Typeface", "MS Sans Serif"}});
    desk.addObject(title, "TableFrame", "lines", "", {});
    desk.select(title, {"custNo", "custName"});
    return title;
  }
  /// What makes each tool's gestures wait on the developer.
  void prepare() {
    if (tool == "BIND800") {
      // One field picked for two selected objects: Assign asks about the lengths.
      desk.click(tool, "fileField", 1, false, false);
      desk.click(tool, "sourceField", 1, false, false);
    } else if (tool == "SHRINKLE") {
      desk.choose(tool, "SkipFontField", "False");  // a notice for the fixed font
    } else if (tool == "POSIMARK") {
      desk.clipboard().fault("OpenClipboard");  // a box in the middle of Copy
    }
  }
  /// Every gesture the tool window offers: buttons, list lines, right-clicks, its menu.
  std::vector<std::pair<std::string, std::function<void()>>> gestures() {
    std::vector<std::pair<std::string, std::function<void()>>> out;
    Window& w = desk.window(tool);
    for (ObjId id : desk.objectOrder(w)) {
      const Object& o = w.objects.at(id);
      const std::string name = desk.fullName(w, o);
      if (o.cls == "Button") out.push_back({"press " + name, [this, name] { desk.press(tool, name); }});
      if (o.cls == "List") {
        out.push_back({"click " + name + " line 1", [this, name] {
                         Window& tw = desk.window(tool);
                         long n = long(desk.listOf(tw, desk.object(tw, name))->items.size());
                         desk.click(tool, name, n > 0 ? 1 : 0, false, false);
                       }});
        out.push_back({"rightclick " + name, [this, name] { desk.rightClick(tool, name, false, false); }});
      }
    }
    out.push_back({"menu 400", [this] { desk.menu(tool, 400); }});
    return out;
  }

  int subjects_ = 0;
  int midHandler = 0;  ///< sabotages that came while a gesture's handler waited
};

TEST_P(SubjectGone, NoErrorEscapesAndTheToolGoesOnPolling) {
  desk.data().createTable(":WORK:CUSTOMER", {{"Cust No", true}, {"Name", false}, {"City", false}});
  openTool(tool);
  answerEverything();
  for (const Sabotage& s : kSabotages) {
    for (auto& [what, gesture] : gestures()) {
      SCOPED_TRACE(std::string(s.name) + ", then " + what);
      const std::string title = subject();
      tick();
      prepare();
      bool done = false;
      auto sabotage = [&] {
        if (done || !desk.findWindow(title)) return;
        done = true;
        if (s.closeWindow) {
          desk.close(title);
          return;
        }
        for (const char* obj : {"custNo", "custName"}) desk.deleteObject(title, obj);
      };
      if (!s.midHandler) sabotage();
      auto inTheMiddle = [&] {
        if (!done) ++midHandler;
        sabotage();
      };
      before = inTheMiddle;
      desk.onDialog = [&](const DialogRecord&) { inTheMiddle(); };
      gesture();
      desk.onDialog = nullptr;
      before = nullptr;
      sabotage();  // a gesture that never waited: the subject goes right after it
      tick();
      EXPECT_EQ(escaped(), Lines{});
      EXPECT_TRUE(timer(tool).has_value()) << "the tool stopped polling";
      if (s.closeWindow) {
        // Only the tool itself (and what the gesture left open) remains.
        bool othersOpen = false;
        for (const std::string& f : desk.formNames())
          if (f != desk.window(tool).title) othersOpen = true;
        if (tool == "LOOKOUT640") EXPECT_TRUE(visible(tool));
        else if (isInspector(tool) || !othersOpen) EXPECT_FALSE(visible(tool));
      }
      // Whatever the gesture left open goes, so the next round starts on a clean desktop.
      for (const std::string& t : desk.formNames())
        if (t != desk.window(tool).title) desk.close(t);
      tick();
      if (HasFailure()) return;
    }
  }
  // The tools whose gestures wait on the developer lose their subject while they wait.
  if (tool == "BIND800" || tool == "SHRINKLE" || tool == "POSIMARK" || isInspector(tool)) EXPECT_GE(midHandler, 2);
}

INSTANTIATE_TEST_SUITE_P(EveryTool, SubjectGone, ::testing::ValuesIn(everyTool()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace deskside
