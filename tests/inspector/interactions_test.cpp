// The mouse on the sheet and the header line apart from editing: definitions on a double-click,
// select by value in its four scopes, the header's object picker on a running subject and its
// options form, and the button row in each layout.
#include <gtest/gtest.h>

#include "tests/inspector/EditingFixture.h"

namespace deskside {
namespace {

using testing::EditingTest;
using testing::Lines;

constexpr const char* noDefinition = "No definition is available in the host documentation for this property.";

class InteractionTest : public EditingTest {
 protected:
  void SetUp() override {
    desk.openDocument("form", kForm);
    desk.addObject(kForm, "Field", "#Field3", "", {{"Color", "Red"}});
    desk.addObject(kForm, "Field", "#Field4", "", {{"Color", "Red"}});
    desk.addObject(kForm, "Field", "#Field5", "", {{"Color", "Blue"}});
    desk.addObject(kForm, "Box", "#Box6", "", {{"Color", "Red"}});
    desk.addObject(kForm, "TableFrame", "#TableFrame7", "", {});
    desk.addObject(kForm, "Field", "#Field9", "#Record8", {{"Color", "Red"}});
    desk.addObject(kForm, "Field", "#Field10", "#Record8", {{"Color", "Red"}});
  }
  void doubleClick(const std::string& property) {
    long n = lineOf(property);
    ASSERT_NE(n, 0);
    desk.doubleClick(kInsp, kList, n);
  }
  void clickHeader() { desk.click(kInsp, "currentObject#TEXT", 0, false, false); }
};

TEST_F(InteractionTest, DoubleClickShowsTheDefinition) {
  openWith({"#Field3"});
  doubleClick("Color");
  EXPECT_EQ(takeDialogs(), (Lines{"info Color: The object's fill colour."}));
  EXPECT_TRUE(pausedAtEveryDialog());
  // Headings, blank and " None" lines have nothing to define.
  for (const char* line : {"PROPERTIES EXCLUSIVE TO V. 5.0", " None", " "}) {
    Lines l = sheet();
    desk.doubleClick(kInsp, kList, long(std::find(l.begin(), l.end(), line) - l.begin()) + 1);
    EXPECT_TRUE(dialogTitles().empty()) << line;
  }
}

// A property without a row, or with a blank note, is titled with its name all the same.
TEST_F(InteractionTest, MissingOrBlankDefinitionSaysSo) {
  desk.data().createTable(":PROP:PROPERTI.DB", {{"PropertyName", true}, {"PropertyNote", false},
                                                {"PropertyNoteText", false}});
  desk.data().appendRecord(":PROP:PROPERTI.DB", {"Color", "", ""});
  openWith({"#Field3"});
  for (const char* p : {"Color", "Name"}) {
    doubleClick(p);
    EXPECT_EQ(takeDialogs(), (Lines{"info " + std::string(p) + ": " + noDefinition}));
  }
}

// Without the definitions table the page shows the error stack when it opens, and double-clicks
// show nothing.
TEST_F(InteractionTest, NoDefinitionsTableShowsNothing) {
  desk.data().removeTable(":PROP:PROPERTI.DB");
  openInspector();
  EXPECT_EQ(dialogTitles(), (Lines{"info Create Constants List", "error Error"}));
  desk.select(kForm, {"#Field3"});
  tick();
  doubleClick("Color");
  EXPECT_TRUE(dialogTitles().empty());
  EXPECT_EQ(timerInterval(), 500);
}

// The four gestures and their scopes, on the line selected when the gesture arrives.
TEST_F(InteractionTest, SelectByValueInEachScope) {
  openWith({"#Field3"});
  const struct {
    const char* inspected;
    bool right, shift;
    Lines selected;
  } cases[] = {
      {"#Field3", false, false, {"#Field3", "#Field4", "#Field9", "#Field10"}},  // its class
      {"#Field3", false, true, {"#Field3", "#Field4", "#Box6", "#Field9", "#Field10"}},  // all
      {"#Field3", true, false, {"#Field3", "#Field4"}},  // its class, its container
      {"#Field3", true, true, {"#Field3", "#Field4", "#Box6"}},  // all in its container
      {"#Field9", true, false, {"#Field9", "#Field10"}},  // inside the table frame's record
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.inspected) + (c.right ? " right" : " left") + (c.shift ? " shift" : ""));
    desk.select(kForm, {c.inspected});
    tick();
    pick("Color");
    if (c.right) rightClickSheet(true, c.shift);
    else desk.click(kInsp, kList, lineOf("Color"), true, c.shift);
    EXPECT_EQ(selection(), c.selected);
    EXPECT_TRUE(dialogTitles().empty());
    EXPECT_EQ(timerInterval(), 500);
  }
}

// The sweep compares the stored line with what the objects read now: a line drawn before the
// object changed, or a constant stored raw, matches nothing; the next tick inspects the form.
TEST_F(InteractionTest, SelectByValueMatchingNothingSelectsNothing) {
  openWith({"#Field5"});
  pick("Color");
  desk.setProp(kForm, "#Field5", "Color", "Green");
  desk.click(kInsp, kList, lineOf("Color"), true, true);
  EXPECT_EQ(selection(), Lines{});
  tick();
  EXPECT_EQ(header(), " #Form1  Form");
}

TEST_F(InteractionTest, SelectByValueOfARawConstantMatchesNothing) {
  setting("DisplayConstants", "Value");
  openWith({"#Field3"});
  pick("Color");
  ASSERT_EQ(valueField(), "255");
  desk.click(kInsp, kList, lineOf("Color"), true, false);
  EXPECT_EQ(selection(), Lines{});
}

// With no subject there is nothing to sweep: the timer only pauses.
TEST_F(InteractionTest, SelectByValueWithoutSubject) {
  openWith({"#Field3"});
  desk.openDocument("window", "Table : :WORK:ORDERS.DB");
  tick();
  desk.click(kInsp, kList, 0, true, false);
  EXPECT_EQ(selection(), (Lines{"#Field3"}));
  EXPECT_EQ(timerInterval(), 500);
}

TEST_F(InteractionTest, HeaderClickPicksTheObjectOfARunningForm) {
  openWith({"#Field3", "#Field4"});
  clickHeader();  // designed: the selection is the developer's
  EXPECT_TRUE(dialogTitles().empty());
  EXPECT_EQ(selection(), (Lines{"#Field3", "#Field4"}));

  desk.setMode(kForm, "run");
  tick();
  queue("pickone", {"8"});
  clickHeader();
  EXPECT_EQ(takeDialogs(), (Lines{"form :PROP:PICKONE: #Page2|#Page2.#Field3|#Page2.#Field4|#Page2.#Field5|#Page2.#Box6|"
                                  "#Page2.#TableFrame7|#Page2.#TableFrame7.#Record8|"
                                  "#Page2.#TableFrame7.#Record8.#Field9|#Page2.#TableFrame7.#Record8.#Field10"}));
  EXPECT_EQ(selection(), (Lines{"#Field9"}));
  EXPECT_EQ(desk.findWindow("Pick One"), nullptr);
  EXPECT_TRUE(pausedAtEveryDialog());
  tick();
  EXPECT_EQ(header(), " #Field9  Field");
}

// No choice, a number out of the list, or a picker that cannot be opened: every object is
// deselected and none selected.
TEST_F(InteractionTest, HeaderClickWithoutChoiceDeselectsAll) {
  desk.setMode(kForm, "run");
  for (const char* answer : {"0", "10", "x"}) {
    SCOPED_TRACE(answer);
    desk.select(kForm, {"#Field3"});
    if (!desk.findWindow(kInsp)) openWith({"#Field3"});
    queue("pickone", {answer});
    clickHeader();
    EXPECT_EQ(selection(), Lines{});
    EXPECT_EQ(dialogTitles(), (Lines{"form :PROP:PICKONE"}));
  }
  desk.select(kForm, {"#Field3"});
  desk.removedOutside().insert("PICKONE");
  clickHeader();
  EXPECT_EQ(dialogTitles(), (Lines{"error Error"}));
  EXPECT_EQ(selection(), Lines{});
  EXPECT_EQ(timerInterval(), 500);
}

// The options form stores a new polling interval; the timer restarts with it at once.
TEST_F(InteractionTest, HeaderRightClickOpensTheOptionsAndReloadsTheSettings) {
  openWith({"#Field3"});
  queue("control", {"PollingFrequency=800", "Colors=RGB"});
  desk.rightClick(kInsp, "currentObject#TEXT", false, false);
  EXPECT_EQ(dialogTitles(), (Lines{"form :PROP:CONTROL"}));
  EXPECT_EQ(timerInterval(), 800);
  EXPECT_EQ(desk.findWindow("Properties Options"), nullptr);
  for (bool running : timerAtDialog) EXPECT_FALSE(running);
  // The other settings apply at their next use: colour lines now open the mixer.
  pick("Color");
  queue("colors", {"Cancel"});
  rightClickSheet();
  EXPECT_EQ(dialogTitles(), (Lines{"form :PROP:COLORS"}));
}

// With the options form open already, none is opened a second time; the settings are read
// again all the same.
TEST_F(InteractionTest, HeaderRightClickWithTheOptionsOpenOpensNoSecond) {
  openWith({"#Field3"});
  const WinId options = desk.openForm(":PROP:CONTROL");
  dialogTitles();
  setting("PollingFrequency", "900");
  desk.rightClick(kInsp, "currentObject#TEXT", false, false);
  EXPECT_TRUE(dialogTitles().empty());
  EXPECT_EQ(timerInterval(), 900);
  EXPECT_TRUE(desk.windowAlive(options));
}

TEST_F(InteractionTest, NoticeButtonsInTheLargeLayout) {
  openWith({"#Field3"});
  const Lines notices{
      "info Print Properties Sheet: This button will print the live properties sheet for the object",
      "info Copy: This option will copy a property to the clipboard",
      "info Constants: This button will display a popuplist of constants for the property",
      "info Definition: This button will display a dialog box containing the property's definition",
      "info Options: This button will bring up the options Dialog",
  };
  for (std::size_t i = 0; i < notices.size(); ++i) {
    desk.press(kInsp, "@" + std::to_string(i + 1));
    EXPECT_EQ(takeDialogs(), Lines{notices[i]});
  }
  EXPECT_TRUE(pausedAtEveryDialog());
}

TEST_F(InteractionTest, ButtonsOfTheSmallerLayoutsShowNoNotice) {
  for (auto [layout, deliverable] : {std::pair{InspectorLayout::insp800, "INSP800"},
                                     std::pair{InspectorLayout::insp640, "INSP640"}}) {
    SCOPED_TRACE(deliverable);
    openInspector(layout, deliverable);
    dialogTitles();
    for (int i = 1; i <= 5; ++i) desk.press(deliverable, "@" + std::to_string(i));
    EXPECT_TRUE(dialogTitles().empty());
    desk.close("Properties");
  }
}

// The printer and copy buttons name themselves on the status line while the mouse is over them.
TEST_F(InteractionTest, HoverTexts) {
  openWith({"#Field3"});
  desk.hover(kInsp, "First2");
  EXPECT_EQ(desk.statusMessages().back(), "Locate field value");
  desk.hover(kInsp, "First14");
  EXPECT_EQ(desk.statusMessages().back(), "Copy to Clipboard");
  desk.hover(kInsp, "none");
  EXPECT_EQ(desk.statusMessages().back(), "");
  const std::size_t before = desk.statusMessages().size();
  desk.hover(kInsp, "@3");
  desk.hover(kInsp, "@6");
  desk.hover(kInsp, "none");
  EXPECT_EQ(desk.statusMessages().size(), before);
}

// The object tree opens one object selecter beside the inspector, which keeps polling.
TEST_F(InteractionTest, ObjectTreeOpensOneSelecter) {
  for (auto [layout, deliverable] : {std::pair{InspectorLayout::insp1024, "INSP1024"},
                                     std::pair{InspectorLayout::insp640, "INSP640"}}) {
    SCOPED_TRACE(deliverable);
    testing::TempDir dir;
    Desktop d(testing::testOptions(dir));
    d.openTool(deliverable, makeInspector(layout));
    d.press(deliverable, "@6");
    d.press(deliverable, "@6");
    long selecters = 0;
    for (auto& r : d.dialogs()) selecters += r.kind == "form" && r.title == ":PROP:SELECTER";
    EXPECT_EQ(selecters, 1);
    ASSERT_NE(d.findWindow("Object Selecter"), nullptr);
    EXPECT_TRUE(d.findWindow("Object Selecter")->visible);
  }
  // One that cannot be opened is not reported.
  openInspector();
  dialogTitles();
  desk.removedOutside().insert("SELECTER");
  desk.press(kInsp, "@6");
  EXPECT_TRUE(dialogTitles().empty());
  EXPECT_EQ(timerInterval(), 500);
}

}  // namespace
}  // namespace deskside
