// Editing values through the value field: what it shows as the highlight moves, the write when
// the focus leaves it with the refusal cycle, and the write-back of a value chosen from a popup
// to one or all selected objects.
#include <gtest/gtest.h>

#include "tests/inspector/EditingFixture.h"

namespace deskside {
namespace {

using testing::EditingTest;
using testing::Lines;

class ValueEditingTest : public EditingTest {
 protected:
  void SetUp() override {
    desk.openDocument("form", kForm);
    for (const char* f : {"#Field3", "#Field4", "#Field5"}) desk.addObject(kForm, "Field", f, "", {{"Color", "Red"}});
  }
  void leaveValueField() { desk.focus(kInsp, "propertiesField#FIELD"); }
  /// What the value field shows for sheet line n: the value column of a property line.
  std::string lineValue(long n) {
    const std::string l = sheetLine(n);
    return l.size() >= 27 && l[0] == ' ' ? l.substr(27) : "";
  }
  std::string focused() {
    Window& w = desk.window(kInsp);
    return w.focus ? w.objects.at(w.focus).name : "";
  }
};

// The six moves post the display action, which runs after the host has moved the highlight;
// moves to the first or last line leave the value field as it was.
TEST_F(ValueEditingTest, ValueFieldFollowsTheSixMovesOnly) {
  openWith({"#Field3"});
  const struct {
    const char* move;
    bool follows;
  } moves[] = {{"MoveDown", true},          {"MoveUp", true},         {"MoveScrollPageDown", true},
               {"MoveScrollPageUp", true},  {"MoveScrollDown", true}, {"MoveScrollUp", true},
               {"MoveEnd", false},          {"MoveBegin", false}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.move);
    pick("Color");
    desk.key(kInsp, kList, m.move);
    ASSERT_NE(selectedLine(), lineOf("Color"));
    EXPECT_EQ(valueField(), m.follows ? lineValue(selectedLine()) : "Red");
  }
}

// Leaving the field writes its text to the inspected object only, even with several selected,
// and asks nothing; the next tick redraws the line.
TEST_F(ValueEditingTest, TypedValueIsWrittenToTheInspectedObjectOnly) {
  openWith({"#Field3", "#Field4"});
  pick("Color");
  desk.type(kInsp, "displayProperty#FIELD", "Blue");
  leaveValueField();
  EXPECT_EQ(formProp("#Field3", "Color"), "Blue");
  EXPECT_EQ(formProp("#Field4", "Color"), "Red");
  EXPECT_TRUE(dialogTitles().empty());
  EXPECT_EQ(focused(), "propertiesField#FIELD");
  EXPECT_EQ(timerInterval(), 500);
  EXPECT_EQ(shownValue("Color"), "Red");
  tick();
  EXPECT_EQ(shownValue("Color"), "Blue");
}

// A refused write keeps the focus once, with the warning and the stored value put back; the
// next departure lets the focus go without writing, and the one after that writes again.
TEST_F(ValueEditingTest, RefusedWriteKeepsTheFocusOnceThenLetsGo) {
  openWith({"#Field3"});
  pick("ContainerName");
  desk.click(kInsp, "displayProperty#FIELD", 0, false, false);
  desk.type(kInsp, "displayProperty#FIELD", "#Page9");
  leaveValueField();
  EXPECT_EQ(takeDialogs(), (Lines{"info Warning: The ContainerName property is internal readOnly and cannot be "
                                  "modified by the developer; OR, you have entered an incorrect value for the "
                                  "property."}));
  EXPECT_EQ(focused(), "displayProperty#FIELD");
  EXPECT_EQ(valueField(), "#Page2");
  EXPECT_TRUE(pausedAtEveryDialog());

  leaveValueField();
  EXPECT_EQ(focused(), "propertiesField#FIELD");
  EXPECT_TRUE(dialogTitles().empty());

  desk.click(kInsp, "displayProperty#FIELD", 0, false, false);
  leaveValueField();
  EXPECT_EQ(dialogTitles(), (Lines{"info Warning"}));
  EXPECT_EQ(focused(), "displayProperty#FIELD");
}

// A line whose value is an error text is refused when it is written back as it is shown.
TEST_F(ValueEditingTest, ErrorTextLinesAreRefusedWhenWrittenBack) {
  desk.addObject(kForm, "Box", "#Box6", "", {});
  desk.addObject(kForm, "TableFrame", "#TableFrame7", "", {});
  openWith({});
  const struct {
    std::vector<std::string> select;  ///< none: the form itself
    const char* property;
    const char* text;
  } cases[] = {
      {{"#Field3"}, "FlyAway", "Can't access property"},
      {{"#Box6"}, "Rounded", "Invalid Property for Object!"},
      {{"#TableFrame7"}, "DeleteColumn", "Write Only Property"},
      {{}, "PrinterDocument", "Attempt to get property causes internal error!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.property);
    desk.select(kForm, c.select);
    tick();
    pick(c.property);
    EXPECT_EQ(valueField(), c.text);
    desk.click(kInsp, "displayProperty#FIELD", 0, false, false);
    leaveValueField();
    EXPECT_EQ(dialogTitles(), (Lines{"info Warning"}));
    EXPECT_EQ(valueField(), c.text);
    leaveValueField();
    EXPECT_EQ(focused(), "propertiesField#FIELD");
  }
}

// Headings, blank and " None" lines carry no property: the value field is empty and leaving it
// writes nothing.
TEST_F(ValueEditingTest, LinesWithoutPropertyShowNothingAndWriteNothing) {
  openWith({"#Field3"});
  for (const char* line : {"PROPERTIES EXCLUSIVE TO V. 4.5", " None", " "}) {
    SCOPED_TRACE(line);
    Lines l = sheet();
    const long n = long(std::find(l.begin(), l.end(), line) - l.begin()) + 1;
    ASSERT_LE(n, long(l.size()));
    desk.click(kInsp, kList, n, false, false);
    EXPECT_EQ(valueField(), "");
    desk.type(kInsp, "displayProperty#FIELD", "Blue");
    leaveValueField();
    EXPECT_EQ(focused(), "propertiesField#FIELD");
  }
  EXPECT_TRUE(dialogTitles().empty());
  EXPECT_EQ(formProp("#Field3", "Color"), "Red");
}

// With the inspector cleared there is nothing to write to: the focus leaves, nothing is asked.
TEST_F(ValueEditingTest, EmptySheetLetsTheFocusGo) {
  openWith({"#Field3"});
  desk.openDocument("window", "Table : :WORK:ORDERS.DB");
  tick();
  ASSERT_TRUE(sheet().empty());
  desk.type(kInsp, "displayProperty#FIELD", "Blue");
  leaveValueField();
  EXPECT_EQ(focused(), "propertiesField#FIELD");
  EXPECT_TRUE(dialogTitles().empty());
  EXPECT_EQ(timerInterval(), 500);
  EXPECT_EQ(formProp("#Field3", "Color"), "Red");
}

// A value chosen for several selected objects asks first, then writes them in the host's
// order; the first refusal ends the run silently.
TEST_F(ValueEditingTest, ChosenValueForSeveralObjectsAsksAndStopsAtTheFirstRefusal) {
  openWith({"#Field3", "#Field4", "#Field5"});
  desk.refuse(kForm, "#Field4", "Color", true);
  pick("Color");
  queue("popup", {"Blue"});
  queue("answer", {"Yes"});
  rightClickSheet();
  EXPECT_EQ(takeDialogs(), (Lines{"popup :  [Black] [Blue] [DarkBlue] [Gray] [Green] [LightGray] [Red] "
                                  "[Transparent] [White] [Yellow]",
                                  "question Change Multiple Properties: Change Color to Blue on selected Objects?"}));
  EXPECT_EQ(formProp("#Field3", "Color"), "Blue");
  EXPECT_EQ(formProp("#Field4", "Color"), "Red");
  EXPECT_EQ(formProp("#Field5", "Color"), "Red");
  EXPECT_TRUE(pausedAtEveryDialog());
}

TEST_F(ValueEditingTest, ChosenValueForSeveralObjectsWritesAllOnYes) {
  openWith({"#Field5", "#Field3"});
  pick("Color");
  queue("popup", {"Green"});
  queue("answer", {"Yes"});
  rightClickSheet();
  for (const char* f : {"#Field3", "#Field5"}) EXPECT_EQ(formProp(f, "Color"), "Green") << f;
  EXPECT_EQ(formProp("#Field4", "Color"), "Red");
}

// "No" writes nothing, and the sheet is rebuilt all the same, on the same line.
TEST_F(ValueEditingTest, NoToTheQuestionStillRebuildsOnTheSameLine) {
  openWith({"#Field3", "#Field4"});
  pick("Color");
  const long line = selectedLine();
  desk.setProp(kForm, "#Field3", "Position", "(700,800)");  // no tick between: only a build shows it
  queue("popup", {"Blue"});
  queue("answer", {"No"});
  rightClickSheet();
  EXPECT_EQ(formProp("#Field3", "Color"), "Red");
  EXPECT_EQ(formProp("#Field4", "Color"), "Red");
  EXPECT_EQ(shownValue("Position"), "(700,800)");
  EXPECT_EQ(selectedLine(), line);
  EXPECT_EQ(valueField(), "Red");
}

}  // namespace
}  // namespace deskside
