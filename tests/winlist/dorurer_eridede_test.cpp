// Dorurer Eridede driven through the embedded desktop: its window, what it says of the front
// window, its three lists and their highlights, and hiding while the host is minimized.
#include <gtest/gtest.h>

#include "desktop/platform/ClipboardPlatform.h"
#include "tests/support/DesktopFixture.h"
#include "winlist/DorurerEridede.h"

namespace deskside {
namespace {

using Lines = std::vector<std::string>;

constexpr const char* kTool = "Dorurer Eridede";

class WinlistTest : public testing::DesktopTest {
 protected:
  winlist::DorurerEridede* open() {
    auto t = makeDorurerEridede();
    auto* p = static_cast<winlist::DorurerEridede*>(t.get());
    desk.openTool("LOOKOUT640", std::move(t));
    return p;
  }
  void tick() { desk.wait(500); }
  std::string focusText() { return text(kTool, "focusText"); }
  long selected(const std::string& field) {
    Window& w = desk.window(kTool);
    return desk.listOf(w, desk.object(w, field))->selection;
  }
  bool visible() { return desk.window(kTool).visible; }
};

TEST_F(WinlistTest, StartsHiddenWithItsMessageAndTheFirstTickShowsIt) {
  open();
  EXPECT_EQ(desk.statusMessages().back(), "Dorurer Eridede loaded.");
  EXPECT_FALSE(visible());
  Window& w = desk.window(kTool);
  EXPECT_EQ(desk.timerInterval(w.id, desk.object(w, "FirstPage#PAGE").id), 500);
  tick();
  EXPECT_TRUE(visible());
  EXPECT_TRUE(takeDialogs().empty());
}

TEST_F(WinlistTest, ObjectsStandAtTheirPlacesWithTheirCaptions) {
  open();
  struct Row {
    const char* obj;
    const char* position;
    const char* size;
    const char* caption;
  };
  const Row rows[] = {
      {"SearchText", "(112,15)", "(2070,195)", "Dorurer Eridede Open"},
      {"desktopWindows", "(84,213)", "(3065,1410)", ""},
      {"SearchText1", "(112,1621)", "(1785,195)", "Desktop Forms Open"},
      {"deskTopForms", "(103,1831)", "(3075,1410)", ""},
      {"SearchText2", "(112,3213)", "(2115,195)", "Windows Windows Open"},
      {"WindowsWindows", "(37,30)", "(3065,1663)", ""},
      {"focusText1", "(93,5068)", "(3028,249)", "Desktop Object with Focus"},
      {"focusText", "(108,5261)", "(3028,217)", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.obj);
    EXPECT_EQ(prop(kTool, r.obj, "Position"), r.position);
    EXPECT_EQ(prop(kTool, r.obj, "Size"), r.size);
    EXPECT_EQ(text(kTool, r.obj), r.caption);
  }
  // The third list sits in its box; the first two are framed by boxes beside them.
  EXPECT_EQ(prop(kTool, "WindowsWindows", "ContainerName"), "FirstPage#PAGE.#Box12");
  EXPECT_EQ(prop(kTool, "#Box12", "Position"), "(56,3309)");
  EXPECT_EQ(prop(kTool, "#List14", "Position"), "(15,103)");
  EXPECT_EQ(prop(kTool, "#List14", "Size"), "(3000,1530)");
  EXPECT_EQ(prop(kTool, "FirstPage#PAGE", "Size"), "(3309,5493)");
}

// Every text the tool gives, for the front window's kind, mode and title. Each window is
// opened in front of an otherwise empty desktop.
TEST_F(WinlistTest, TellsWhatTheFrontWindowHolds) {
  struct Row {
    const char* kind;
    const char* title;
    const char* mode;
    const char* expected;
  };
  const Row rows[] = {
      {"form", "Orders", "design", "Form in Design Mode"},
      {"form", "Orders", "run", "Form in Run Mode"},
      {"report", "Sales", "design", "Report in Design Mode"},
      {"report", "Sales", "print", "Report in Run|Print Mode"},
      {"report", "Sales", "data", "Report in Run|Data Mode"},
      {"window", "Project Viewer", "", "Project Viewer"},
      {"window", "Nightly : #Script1::run", "", "Script in Design Mode"},
      {"window", "#Script1::", "", "Script in Design Mode"},
      {"window", "Query : Orders", "", "Query in Design Mode"},
      {"window", "SQL Editor Orders", "", "SQL Editor in Design Mode"},
      {"window", "Table : :WORK:CUSTOMER.DB", "", "Table in View Mode"},
      {"window", "Table : :", "", "Table in View Mode"},
      {"window", "Orders : #Button3::pushButton", "", "Method Editor"},
      // "Table : " and then no colon is no table in view; it goes on to the later rules.
      {"window", "Table : X", "", "No objects on desktop"},
      {"window", "Table : X::Y", "", "Method Editor"},
      // The rules compare exactly: case counts, and the SQL editor's blank is part of it.
      {"window", "project viewer", "", "No objects on desktop"},
      {"window", "SQL Editor", "", "No objects on desktop"},
      {"window", "Orders : #Button3:pushButton", "", "No objects on desktop"},
  };
  open();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.title + std::string(" ") + r.mode);
    desk.openDocument(r.kind, r.title, r.mode);
    tick();
    EXPECT_EQ(focusText(), r.expected);
    desk.close(r.title);
  }
  tick();
  EXPECT_EQ(focusText(), "No objects on desktop");
}

TEST_F(WinlistTest, FormLikeWindowOfAnotherClassKeepsTheText) {
  open();
  desk.openDocument("window", "Helper", "", "Script");
  tick();
  EXPECT_EQ(focusText(), "");  // nothing was said before
  desk.openDocument("form", "Orders");
  tick();
  EXPECT_EQ(focusText(), "Form in Design Mode");
  desk.openDocument("library", "Tools");
  tick();
  EXPECT_EQ(focusText(), "Form in Design Mode");
  desk.front("Helper");
  tick();
  EXPECT_EQ(focusText(), "Form in Design Mode");
}

TEST_F(WinlistTest, FormBeingDrawnOnIsToldByItsTitle) {
  // While the developer draws on a form the host will not attach it, so the title rules
  // decide; an ordinary form title meets none of them.
  desk.openDocument("form", "Orders");
  open();
  desk.drawing("Orders", true);
  tick();
  EXPECT_EQ(focusText(), "No objects on desktop");
  desk.drawing("Orders", false);
  tick();
  EXPECT_EQ(focusText(), "Form in Design Mode");
}

TEST_F(WinlistTest, ListsShowWhatTheHostReports) {
  desk.openDocument("form", "Orders");
  desk.openDocument("dialogform", "Picker");
  desk.openDocument("toplevel", "Calculator");
  desk.openDocument("window", "Table : :WORK:CUSTOMER.DB");
  open();
  tick();
  EXPECT_EQ(lines(kTool, "desktopWindows"), (Lines{"Table : :WORK:CUSTOMER.DB", "Orders"}));
  EXPECT_EQ(lines(kTool, "deskTopForms"), (Lines{kTool, "Picker", "Orders"}));
  EXPECT_EQ(lines(kTool, "WindowsWindows"), (Lines{kTool, "Calculator", "Picker"}));
  EXPECT_EQ(focusText(), "Table in View Mode");
  desk.close("Picker");
  desk.front("Orders");
  tick();
  EXPECT_EQ(lines(kTool, "desktopWindows"), (Lines{"Orders", "Table : :WORK:CUSTOMER.DB"}));
  EXPECT_EQ(lines(kTool, "deskTopForms"), (Lines{"Orders", kTool}));
  EXPECT_EQ(lines(kTool, "WindowsWindows"), (Lines{kTool, "Calculator"}));
}

TEST_F(WinlistTest, EmptyDesktopSaysSoAndStillListsTheRest) {
  desk.openDocument("dialogform", "Picker");
  desk.openDocument("toplevel", "Calculator");
  open();
  tick();
  EXPECT_EQ(focusText(), "No objects on desktop");
  EXPECT_TRUE(lines(kTool, "desktopWindows").empty());
  EXPECT_EQ(lines(kTool, "deskTopForms"), (Lines{kTool, "Picker"}));
  EXPECT_EQ(lines(kTool, "WindowsWindows"), (Lines{"Calculator", kTool, "Picker"}));
  EXPECT_TRUE(visible());  // an empty desktop does not hide the window
}

TEST_F(WinlistTest, SelectedLineIndexIsKeptWhateverTitleNowStandsThere) {
  for (const char* t : {"D", "C", "B", "A"}) desk.openDocument("form", t);
  open();
  tick();
  ASSERT_EQ(lines(kTool, "desktopWindows"), (Lines{"A", "B", "C", "D"}));
  EXPECT_EQ(selected("desktopWindows"), 1);
  EXPECT_EQ(selected("deskTopForms"), 1);
  desk.click(kTool, "desktopWindows", 3, false, false);
  tick();
  EXPECT_EQ(selected("desktopWindows"), 3);
  EXPECT_EQ(text(kTool, "#List6"), "C");
  EXPECT_EQ(selected("deskTopForms"), 1);  // the other lists keep their own lines
  desk.close("A");
  tick();
  EXPECT_EQ(lines(kTool, "desktopWindows"), (Lines{"B", "C", "D"}));
  EXPECT_EQ(selected("desktopWindows"), 3);
  EXPECT_EQ(text(kTool, "#List6"), "D");
}

// When the list has become too short for the saved line, line 1 is highlighted: whether the
// host refuses the index (two lines gone) or would take it only as the place to append a line
// (one line gone).
TEST_F(WinlistTest, SavedLineTheListCannotHoldLeavesLineOne) {
  for (int gone : {1, 2}) {
    SCOPED_TRACE(gone);
    for (const char* t : {"C", "B", "A"}) desk.openDocument("form", t);
    open();
    tick();
    desk.click(kTool, "desktopWindows", 3, false, false);
    tick();
    ASSERT_EQ(selected("desktopWindows"), 3);
    const char* order[] = {"A", "B"};
    for (int i = 0; i < gone; ++i) desk.close(order[i]);
    tick();
    EXPECT_EQ(lines(kTool, "desktopWindows").size(), 3u - gone);
    EXPECT_EQ(selected("desktopWindows"), 1);
    EXPECT_TRUE(takeDialogs().empty());
    // The highlight now stays on line 1 tick after tick.
    tick();
    EXPECT_EQ(selected("desktopWindows"), 1);
    desk.close(kTool);
    for (const char* t : {"C", "B", "A"})
      if (desk.findWindow(t)) desk.close(t);
  }
}

TEST_F(WinlistTest, HidesWhileTheHostIsMinimizedAndComesBackAfter) {
  desk.openDocument("form", "Orders");
  open();
  tick();
  ASSERT_TRUE(visible());
  desk.minimize(true);
  tick();
  EXPECT_FALSE(visible());
  desk.openDocument("form", "Invoices");
  tick();
  EXPECT_FALSE(visible());
  // Nothing is read while minimized: the lists still show the last tick before it.
  EXPECT_EQ(lines(kTool, "desktopWindows"), (Lines{"Orders"}));
  desk.minimize(false);
  tick();
  EXPECT_TRUE(visible());
  EXPECT_EQ(lines(kTool, "desktopWindows"), (Lines{"Invoices", "Orders"}));
}

TEST_F(WinlistTest, ClipboardMethodsCarryText) {
  winlist::DorurerEridede* tool = open();
  tool->writeToClip("setPosition(1,2,3,4)");
  EXPECT_EQ(tool->readFromClip(), "setPosition(1,2,3,4)");
  tool->writeToClip("");
  EXPECT_EQ(tool->readFromClip(), "");
  EXPECT_TRUE(takeDialogs().empty());
}

}  // namespace
}  // namespace deskside
