// The right-click on a sheet line: what each kind of line offers, the choice written back,
// the colour and font lines handed to their own steps, and the lines naming another object
// moving the inspection there.
#include <gtest/gtest.h>

#include "tests/inspector/EditingFixture.h"

namespace deskside {
namespace {

using testing::EditingTest;
using testing::Lines;

const Lines colours{"Black", "Blue", "DarkBlue", "Gray", "Green", "LightGray", "Red", "Transparent", "White", "Yellow"};

class PickerTest : public EditingTest {
 protected:
  void SetUp() override {
    desk.openDocument("form", kForm);
    desk.addObject(kForm, "Field", "#Field3", "", {{"Color", "Red"}, {"Value", "ReadOnly"}});
    desk.addObject(kForm, "Field", "#Field4", "", {});
  }
  /// The entries of the popup the right-click on this line showed; nothing is picked.
  Lines offered(const std::string& property) {
    pick(property);
    queue("popup", {"none"});
    rightClickSheet();
    for (auto& d : desk.dialogs())
      if (!d.checked && d.kind == "popup") {
        d.checked = true;
        return d.entries;
      }
    return {"<no popup>"};
  }
};

// The value tests come before the name tests; colour lines share the one MATCHES row "Color";
// a property without a row, and a size that is no font size, offer an empty popup.
TEST_F(PickerTest, EachKindOfLineOffersItsList) {
  openWith({"#Field3"});
  const struct {
    const char* property;
    Lines entries;
  } cases[] = {
      {"Design.SizeToFit", {"True", "False"}},  // a logical by its value, whatever its name
      {"Value", {"ReadOnly", "ReadWrite"}},
      {"Alignment", {"Left", "Right", "Center"}},  // before its MATCHES row
      {"Class", {"Band", "Bitmap", "Box", "Button", "Crosstab", "Ellipse", "Field", "Form", "Graph", "Group",
                 "Library", "Line", "List", "MultiRecord", "OLE", "Page", "Record", "Report", "Script", "TableFrame",
                 "Text"}},
      {"Size", {}},
      {"Frame.Thickness", {"15", "30", "45", "60", "75", "90", "105"}},
      {"Color", colours},
      {"Font.Color", colours},
      {"Pattern.Color", colours},
      {"Frame.Style", {"DashedFrame", "DottedFrame", "DoubleFrame", "Inside3DFrame", "NoFrame", "Outside3DFrame",
                       "ShadowFrame", "SolidFrame", "Windows3DFrame", "Windows3DGroup"}},
      {"Font.Style", {"FontAttribBold", "FontAttribItalic", "FontAttribNormal", "FontAttribStrikeout",
                      "FontAttribUnderline"}},
      {"FieldName", {}},  // no MATCHES row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.property);
    EXPECT_EQ(offered(c.property), c.entries);
    EXPECT_EQ(dialogTitles(), Lines{});
  }
  EXPECT_EQ(formProp("#Field3", "Color"), "Red");
  EXPECT_EQ(formProp("#Field3", "Value"), "ReadOnly");
  EXPECT_TRUE(pausedAtEveryDialog());
}

// The choice is written and the sheet built anew from the top, the highlight back on its line.
TEST_F(PickerTest, ChoiceIsWrittenAndTheLineKept) {
  openWith({"#Field3"});
  pick("Frame.Thickness");
  const long line = selectedLine();
  queue("popup", {"45"});
  rightClickSheet();
  EXPECT_EQ(formProp("#Field3", "Frame.Thickness"), "45");
  EXPECT_EQ(selectedLine(), line);
  EXPECT_EQ(valueField(), "45");
  EXPECT_EQ(shownValue("Frame.Thickness"), "45");
}

// The Class line offers every class; the host refuses the choice like any other refused write.
TEST_F(PickerTest, RefusedChoiceShowsTheWarning) {
  openWith({"#Field3"});
  pick("Class");
  queue("popup", {"Box"});
  rightClickSheet();
  EXPECT_EQ(takeDialogs().back(), "info Warning: The Class property is internal readOnly and cannot be modified by the "
                                  "developer; OR, you have entered an incorrect value for the property.");
  EXPECT_EQ(formProp("#Field3", "Class"), "Field");
  EXPECT_TRUE(pausedAtEveryDialog());
}

// A value typed and still in the value field is written, or refused, before the popup opens.
TEST_F(PickerTest, PendingTypedValueDepartsFirst) {
  openWith({"#Field3"});
  pick("Color");
  desk.type(kInsp, "displayProperty#FIELD", "Blue");
  queue("popup", {"none"});
  rightClickSheet();
  EXPECT_EQ(formProp("#Field3", "Color"), "Blue");
  EXPECT_EQ(dialogTitles(), (Lines{"popup "}));

  pick("ContainerName");
  desk.click(kInsp, "displayProperty#FIELD", 0, false, false);
  queue("popup", {"none"});
  rightClickSheet();
  EXPECT_EQ(dialogTitles(), (Lines{"info Warning", "popup "}));
}

// A right-click on an empty sheet is left to the host: nothing is offered.
TEST_F(PickerTest, EmptySheetIsLeftToTheHost) {
  openWith({"#Field3"});
  desk.openDocument("window", "Table : :WORK:ORDERS.DB");
  tick();
  ASSERT_TRUE(sheet().empty());
  rightClickSheet();
  EXPECT_TRUE(dialogTitles().empty());
  EXPECT_EQ(timerInterval(), 500);
}

// With "Colors" at "RGB" every colour line opens the colour mixer instead of the popup.
TEST_F(PickerTest, RgbSettingOpensTheMixerForEveryColourLine) {
  setting("Colors", "RGB");
  openWith({"#Field3"});
  for (const char* line : {"Color", "Font.Color", "Frame.Color", "Pattern.Color"}) {
    SCOPED_TRACE(line);
    pick(line);
    queue("colors", {"Cancel"});
    rightClickSheet();
    EXPECT_EQ(dialogTitles(), (Lines{"form :PROP:COLORS"}));
  }
  EXPECT_EQ(formProp("#Field3", "Color"), "Red");
  EXPECT_TRUE(pausedAtEveryDialog());
}

// Lines naming another object move the inspection there when "ObjectPolled" is "Selected":
// the named object is selected and the inspected one deselected; a name that cannot be
// selected (the form itself) only deselects. Each shows an empty popup.
TEST_F(PickerTest, ReferenceLinesReselect) {
  const struct {
    const char* polled;
    std::vector<std::string> inspected;
    const char* line;
    Lines selectionAfter;
    const char* headerAfter;
  } cases[] = {
      {"Selected", {"#Page2"}, "First", {"#Field3"}, " #Field3  Field"},
      {"Focus", {"#Page2"}, "First", {"#Page2"}, " #Page2  Page"},
      {"Selected", {"#Page2"}, "Manager", {}, " #Form1  Form"},
      {"Selected", {"#Field4"}, "ContainerName", {"#Page2"}, " #Page2  Page"},
      {"Selected", {"#Field4"}, "Next", {"#Field4"}, " #Field4  Field"},  // blank: no object after it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " " + c.polled);
    testing::TempDir dir;
    Desktop d(testing::testOptions(dir));
    d.data().appendRecord(":PROP:SAVEOPT", {"ObjectPolled", c.polled});
    d.openDocument("form", kForm);
    d.addObject(kForm, "Field", "#Field3", "", {});
    d.addObject(kForm, "Field", "#Field4", "", {});
    d.openTool(kInsp, makeInspector(InspectorLayout::insp1024));
    d.select(kForm, c.inspected);
    d.wait(500);
    Window& w = d.window(kInsp);
    Object& list = *d.listOf(w, d.object(w, kList));
    long n = 0;
    for (std::size_t i = 0; i < list.items.size(); ++i)
      if (list.items[i].rfind(" " + std::string(c.line) + " ", 0) == 0) n = long(i + 1);
    ASSERT_NE(n, 0);
    d.click(kInsp, kList, n, false, false);
    d.user().queue({"popup", {"none"}});
    d.rightClick(kInsp, kList, false, false);
    EXPECT_EQ(d.dialogs().back().kind, "popup");
    EXPECT_TRUE(d.dialogs().back().entries.empty());
    Lines sel;
    for (ObjId id : d.window(kForm).selection) sel.push_back(d.window(kForm).objects.at(id).name);
    EXPECT_EQ(sel, c.selectionAfter);
    d.wait(500);
    EXPECT_EQ(d.displayedText(w, d.object(w, "currentObject#TEXT")), c.headerAfter);
  }
}

}  // namespace
}  // namespace deskside
