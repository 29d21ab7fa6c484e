// The inspector following the developer: which window is its subject, which object on it is
// inspected, what it shows of mode and kind, when it holds, clears and hides itself, and that
// a tick that finds nothing changed repaints nothing.
#include <gtest/gtest.h>

#include "frame/Data.h"
#include "tests/inspector/InspectorFixture.h"

namespace deskside {
namespace {

using testing::InspectorTest;
using testing::Lines;

class TrackingTest : public InspectorTest {
 protected:
  void orders() {
    desk.openDocument("form", "Orders");
    desk.addObject("Orders", "Field", "#Field3", "", {});
    desk.addObject("Orders", "Box", "#Box4", "", {});
  }
  /// The mode light and kind picture that are shown, as "design form", "run report"...
  std::string indicators() {
    std::string mode = pictureShown("designGraphic") && !pictureShown("RunGraphic")   ? "design"
                       : pictureShown("RunGraphic") && !pictureShown("designGraphic") ? "run"
                                                                                       : "mode?";
    std::string kind = pictureShown("formGraphic") && !pictureShown("reportGraphic")   ? "form"
                       : pictureShown("reportGraphic") && !pictureShown("formGraphic") ? "report"
                                                                                       : "kind?";
    if (pictureShown("libraryGraphic")) kind += "+library";
    return mode + " " + kind;
  }
  void expectCleared() {
    EXPECT_FALSE(inspectorVisible());
    EXPECT_TRUE(sheet().empty());
    EXPECT_EQ(header(), "");
    EXPECT_EQ(valueField(), "");
    EXPECT_TRUE(pictureShown("designGraphic"));
  }
};

TEST_F(TrackingTest, StartsHiddenAndTheFirstTickShowsTheFrontForm) {
  orders();
  openInspector();
  EXPECT_FALSE(inspectorVisible());
  EXPECT_EQ(desk.statusMessages().back(), "The Property Inspector has been loaded.");
  tick();
  EXPECT_TRUE(inspectorVisible());
  EXPECT_EQ(header(), " #Form1  Form");
  EXPECT_EQ(indicators(), "design form");
}

// The header and sheet follow element 1 of the host's selection.
TEST_F(TrackingTest, SeveralSelectedObjectsInspectTheFirst) {
  orders();
  openInspector();
  desk.select("Orders", {"#Box4", "#Field3"});
  tick();
  EXPECT_EQ(header(), " #Box4  Box");
}

// Once the sheet is built, ticks that find nothing changed assign nothing at all.
TEST_F(TrackingTest, IdleTickRepaintsNothing) {
  orders();
  openInspector();
  desk.select("Orders", {"#Field3"});
  tick(2);
  const long before = desk.displayUpdates();
  tick(5);
  EXPECT_EQ(desk.displayUpdates(), before);
  // The same holds while cleared and hidden.
  desk.openDocument("window", "Customer Table");
  tick(2);
  const long cleared = desk.displayUpdates();
  tick(5);
  EXPECT_EQ(desk.displayUpdates(), cleared);
}

// The developer works in the inspector: its window is in front, the subject stays, and the
// sheet keeps following the subject's changes.
TEST_F(TrackingTest, InspectorInFrontKeepsItsSubject) {
  orders();
  openInspector();
  desk.select("Orders", {"#Field3"});
  tick();
  desk.front("Properties");
  desk.setProp("Orders", "#Field3", "Position", "(300,400)");
  tick();
  EXPECT_TRUE(inspectorVisible());
  EXPECT_EQ(header(), " #Field3  Field");
  EXPECT_EQ(sheetLine(lineOf("Position")), " Position              RW  (300,400)");
}

// The closed subject's title can no longer be read: hide and clear; the tick after that takes
// the form behind it and builds its sheet anew.
TEST_F(TrackingTest, ClosedSubjectWithAnotherFormBehind) {
  orders();
  openInspector();
  desk.openDocument("form", "Customers");
  desk.front("Orders");
  ASSERT_EQ(desk.documentWindowTitles(), (Lines{"Orders", "Customers", "Properties"}));
  desk.select("Orders", {"#Field3"});
  tick();
  desk.close("Orders");
  tick();
  expectCleared();
  tick();
  EXPECT_TRUE(inspectorVisible());
  EXPECT_EQ(header(), " #Form1  Form");
  EXPECT_EQ(sheet().size(), 67u);
  EXPECT_EQ(selectedLine(), 1);
}

TEST_F(TrackingTest, ClosedSubjectWithATableWindowInFront) {
  orders();
  openInspector();
  tick();
  desk.close("Orders");
  desk.openDocument("window", "Customer Table");
  tick();
  expectCleared();
  tick(2);
  expectCleared();
}

// A table window coming to the front over a live subject hides and clears the inspector too.
TEST_F(TrackingTest, TableWindowInFront) {
  orders();
  openInspector();
  tick();
  desk.openDocument("window", "Customer Table");
  tick();
  expectCleared();
  desk.front("Orders");
  tick();
  EXPECT_TRUE(inspectorVisible());
  EXPECT_EQ(header(), " #Form1  Form");
}

// While the developer draws a new object the host refuses the attach; the subject is still in
// front, so the inspector holds its sheet.
TEST_F(TrackingTest, DrawingHoldsTheSheet) {
  orders();
  openInspector();
  desk.select("Orders", {"#Field3"});
  tick();
  Lines before = sheet();
  const long updates = desk.displayUpdates();
  desk.drawing("Orders", true);
  tick(3);
  EXPECT_TRUE(inspectorVisible());
  EXPECT_EQ(sheet(), before);
  EXPECT_EQ(header(), " #Field3  Field");
  EXPECT_EQ(desk.displayUpdates(), updates);
  desk.drawing("Orders", false);
  desk.select("Orders", {"#Box4"});
  tick();
  EXPECT_EQ(header(), " #Box4  Box");
}

// A window titled "Properties" is never a subject: neither a developer's form of that name nor
// another inspector.
TEST_F(TrackingTest, WindowTitledPropertiesIsNeverInspected) {
  orders();
  openInspector();
  openInspector(InspectorLayout::insp800, "INSP800");
  tick();
  desk.openDocument("form", "Properties");
  desk.addObject("Properties", "Box", "#Box3", "", {});
  desk.select("Properties", {"#Box3"});
  tick(2);
  EXPECT_EQ(header(), " #Form1  Form");
  EXPECT_EQ(text("INSP800", "currentObject#TEXT"), " #Form1  Form");
  EXPECT_EQ(prop(kInsp, "currentObject#TEXT", "Text"), " #Form1  Form");
  // With nothing else open the inspector has no subject at all.
  testing::TempDir dir;
  Desktop alone(testing::testOptions(dir));
  alone.openDocument("form", "Properties");
  alone.openTool(kInsp, makeInspector(InspectorLayout::insp1024));
  alone.wait(1500);
  EXPECT_FALSE(alone.window(kInsp).visible);
  Window& w = alone.window(kInsp);
  EXPECT_TRUE(alone.listOf(w, alone.object(w, "propertiesList#LIST"))->items.empty());
}

// In a running form with "ObjectPolled" other than "Selected" the inspector follows the
// innermost arrived object of the "ArrivedList" class, or the object of the first name.
TEST_F(TrackingTest, RunningFormFollowsTheArrivedField) {
  setting("ObjectPolled", "Arrived");
  setting("ArrivedList", "Field");
  desk.openDocument("form", "Orders", "run");
  desk.addObject("Orders", "Box", "#Box3", "", {});
  desk.addObject("Orders", "Field", "#Field4", "#Box3", {});
  desk.addObject("Orders", "Field", "#Field5", "", {});
  openInspector();
  tick();
  EXPECT_EQ(header(), " #Page2  Page");
  EXPECT_EQ(indicators(), "run form");
  desk.arrive("Orders", "#Field4");
  tick();
  EXPECT_EQ(header(), " #Field4  Field");
  desk.arrive("Orders", "#Box3");  // the box has arrived, but it is no field
  tick();
  EXPECT_EQ(header(), " #Page2  Page");
}

TEST_F(TrackingTest, RunningFormWithObjectPolledSelectedFollowsTheSelection) {
  desk.openDocument("form", "Orders", "run");
  desk.addObject("Orders", "Field", "#Field3", "", {});
  desk.addObject("Orders", "Field", "#Field4", "", {});
  openInspector();
  desk.arrive("Orders", "#Field3");
  desk.setProp("Orders", "#Field4", "Select", "True");
  tick();
  EXPECT_EQ(header(), " #Field4  Field");
}

TEST_F(TrackingTest, ModeLightAndKindPictureFollowTheSubjectClass) {
  const struct {
    const char* kind;
    const char* mode;
    const char* shows;
  } cases[] = {
      {"form", "design", "design form"}, {"form", "run", "run form"},         {"report", "design", "design report"},
      {"report", "print", "run report"}, {"report", "data", "run report"},    {"library", "", "design form"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.mode);
    desk.openDocument(c.kind, "Subject", c.mode);
    openInspector();
    tick();
    EXPECT_TRUE(inspectorVisible());
    EXPECT_EQ(header(), " #Form1  " + desk.window("Subject").windowClass());
    EXPECT_EQ(indicators(), c.shows);
    desk.close("Properties");
    desk.close("Subject");
  }
}

// An unknown subject class is announced once, and the window is shown all the same.
TEST_F(TrackingTest, UnknownClassBoxOncePerSubject) {
  orders();
  openInspector();
  tick();
  takeDialogs();
  desk.openDocument("window", "Script1", "", "Script");
  tick(4);
  EXPECT_EQ(takeDialogs(), (Lines{"info Unknown class: Script"}));
  EXPECT_TRUE(inspectorVisible());
  EXPECT_EQ(timerInterval(), 500);
  desk.front("Orders");
  tick();
  desk.front("Script1");
  tick();
  EXPECT_EQ(takeDialogs(), (Lines{"info Unknown class: Script"}));
}

// The remembered object has been deleted: its class cannot be read, so the sheet is rebuilt
// even though the next object has the same class.
TEST_F(TrackingTest, DeletedRememberedObjectRebuildsTheSheet) {
  orders();
  openInspector();
  desk.select("Orders", {"#Field3"});
  tick();
  desk.click(kInsp, "propertiesList#LIST", 10, false, false);
  desk.addObject("Orders", "Field", "#Field9", "", {});
  desk.deleteObject("Orders", "#Field3");
  desk.select("Orders", {"#Field9"});
  tick();
  EXPECT_EQ(header(), " #Field9  Field");
  EXPECT_EQ(selectedLine(), 1);
  EXPECT_TRUE(takeDialogs().size() == 1);  // the catalogue box only
}

TEST_F(TrackingTest, MinimizedHostHidesAndRestoreShowsAgain) {
  orders();
  openInspector();
  tick();
  Lines before = sheet();
  desk.minimize(true);
  tick();
  EXPECT_FALSE(inspectorVisible());
  EXPECT_EQ(sheet(), before);
  desk.minimize(false);
  tick();
  EXPECT_TRUE(inspectorVisible());
  EXPECT_EQ(sheet(), before);
}

// The first start has the host write its two catalogues, the constants after the developer
// has seen why the start takes a while; later starts find them and ask nothing.
TEST_F(TrackingTest, FirstStartWritesTheCataloguesOnce) {
  EXPECT_FALSE(isFile(":PROP:UICONST.DB"));
  openInspector();
  EXPECT_EQ(dialogTitles(), (Lines{"info Create Constants List"}));
  EXPECT_TRUE(isFile(":PROP:UICONST.DB"));
  EXPECT_TRUE(isFile(":PROP:UICLASS.DB"));
  EXPECT_GT(desk.data().recordCount(":PROP:UICONST.DB"), 0);
  EXPECT_EQ(desk.data().recordCount(":PROP:UICLASS.DB"), long(desk.model().classes().size()));
  desk.close("Properties");
  openInspector();
  EXPECT_TRUE(dialogTitles().empty());
  // Deleting the class catalogue alone writes it again, without a box.
  desk.close("Properties");
  desk.data().removeTable(":PROP:UICLASS.DB");
  openInspector();
  EXPECT_TRUE(dialogTitles().empty());
  EXPECT_TRUE(isFile(":PROP:UICLASS.DB"));
}

// A reference table that cannot be opened shows the error stack when the page opens; the
// inspector still polls, and each build reports its failed range.
TEST_F(TrackingTest, MissingClassTableShowsTheErrorStackAndPollingGoesOn) {
  desk.data().removeTable(":PROP:COMMCLAS.DB");
  orders();
  openInspector();
  Lines opened = dialogTitles();
  EXPECT_EQ(opened, (Lines{"info Create Constants List", "error Error"}));
  tick();
  EXPECT_TRUE(inspectorVisible());
  EXPECT_EQ(header(), " #Form1  Form");
  EXPECT_EQ(dialogTitles(), (Lines{"error Error"}));
  EXPECT_EQ(sheetLine(1), " ");
  EXPECT_EQ(sheetLine(2), "PROPERTIES EXCLUSIVE TO V. 5.0");
}

}  // namespace
}  // namespace deskside
