// The property sheet as the developer sees it: its lines and columns, the version headings,
// the error texts of failed reads, the refresh that rewrites only changed lines, the sheet's
// line limit, and the settings that change what a line shows.
#include <gtest/gtest.h>

#include "tests/inspector/InspectorFixture.h"

namespace deskside {
namespace {

using testing::ClassRow;
using testing::InspectorTest;
using testing::Lines;

class SheetTest : public InspectorTest {
 protected:
  /// A design form "Orders" with fields #Field3 and #Field4 and a box #Box5.
  void orders() {
    desk.openDocument("form", "Orders");
    desk.addObject("Orders", "Field", "#Field3", "", {{"Position", "(1965,585)"}});
    desk.addObject("Orders", "Field", "#Field4", "", {{"Position", "(1965,1185)"}});
    desk.addObject("Orders", "Box", "#Box5", "", {});
  }
  void inspect(const std::vector<std::string>& objs) {
    desk.select("Orders", objs);
    tick();
  }
};

// The form itself is inspected when nothing is selected; its sheet ends with a 4.5 heading
// over " None", and the build shows line 1's value in the value field.
TEST_F(SheetTest, FormWithNothingSelected) {
  orders();
  openInspector();
  tick();
  EXPECT_EQ(header(), " #Form1  Form");
  Lines s = sheet();
  ASSERT_EQ(s.size(), 67u);  // 47 common, 15 for 5.0, none for 4.5, 2 blank lines, 2 headings
  EXPECT_EQ(s[0], " Arrived               R   False");
  EXPECT_EQ(s[46], " VerticalScrollBar     RW  False");
  EXPECT_EQ(s[47], " ");
  EXPECT_EQ(s[48], "PROPERTIES EXCLUSIVE TO V. 5.0");
  EXPECT_EQ(s[49], " FrameObjects          RW  False");
  EXPECT_EQ(s[63], " SnapToGrid            RW  False");
  EXPECT_EQ(s[64], " ");
  EXPECT_EQ(s[65], "PROPERTIES EXCLUSIVE TO V. 4.5");
  EXPECT_EQ(s[66], " None");
  EXPECT_EQ(selectedLine(), 1);
  EXPECT_EQ(valueField(), "False");
  EXPECT_TRUE(takeDialogs().size() == 1);  // only the catalogue box of the first start
}

// The value always starts in column 28, the access code in column 24, whatever the name.
TEST_F(SheetTest, LineColumns) {
  classTables({{"Field", "ABCDEFGHIJKLMNOPQRSTUV", "B"},
               {"Field", "Name", "W"},
               {"Field", "NoLetter", ""},
               {"Field", "OtherLetter", "X"},
               {"Field", "Position", "B"},
               {"Field", "PropertyNameLongerThan22", "B"}});
  orders();
  openInspector();
  inspect({"#Field3"});
  // In key order, one line per record.
  const Lines expected{
      " ABCDEFGHIJKLMNOPQRSTUVRW  Invalid Property for Object!",  // 22 characters: no space
      " Name                  R   #Field3",
      " NoLetter              ?   Invalid Property for Object!",
      " OtherLetter           ?   Invalid Property for Object!",
      " Position              RW  (1965,585)",
      // Longer than the column: one space keeps the name and its code apart.
      " PropertyNameLongerThan22 RW  Invalid Property for Object!",
  };
  Lines s = sheet();
  ASSERT_GE(s.size(), expected.size());
  EXPECT_EQ(Lines(s.begin(), s.begin() + 6), expected);
  EXPECT_EQ(s[0].substr(23, 2), "RW");
  EXPECT_EQ(s[1].substr(27), "#Field3");
}

// A read that fails shows the text of its error code, never a box, and leaves no error behind.
TEST_F(SheetTest, FailedReadsShowTheirErrorText) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Field", "#Field3", "", {});
  desk.addObject("Orders", "Box", "#Box4", "", {});
  desk.addObject("Orders", "TableFrame", "#TableFrame5", "", {});
  openInspector();
  takeDialogs();
  const struct {
    std::vector<std::string> select;
    const char* line;
  } cases[] = {
      {{}, " PrinterDocument       RW  Attempt to get property causes internal error!"},
      {{"#Field3"}, " FlyAway               RW  Can't access property"},
      {{"#TableFrame5"}, " DeleteColumn          ?   Write Only Property"},
      // A 4.5-only property read on a 5.0 host.
      {{"#Box4"}, " Rounded               RW  Invalid Property for Object!"},
  };
  for (const auto& c : cases) {
    desk.select("Orders", c.select);
    tick();
    Lines s = sheet();
    EXPECT_NE(std::find(s.begin(), s.end(), c.line), s.end()) << c.line;
  }
  EXPECT_TRUE(takeDialogs().empty());
  // The next refresh reads the same texts and leaves the lines alone.
  long before = desk.displayUpdates();
  tick();
  EXPECT_EQ(desk.displayUpdates(), before);
}

// A second object of the same class is refreshed line by line: the lines whose values differ
// are rewritten, the last of them ends selected with its value in the value field.
TEST_F(SheetTest, SecondFieldIsRefreshedNotRebuilt) {
  orders();
  openInspector();
  inspect({"#Field3"});
  Lines first = sheet();
  inspect({"#Field4"});
  Lines second = sheet();
  ASSERT_EQ(second.size(), first.size());
  EXPECT_EQ(header(), " #Field4  Field");
  std::vector<std::string> changed;
  for (std::size_t i = 0; i < first.size(); ++i)
    if (first[i] != second[i]) changed.push_back(second[i]);
  EXPECT_EQ(changed, (Lines{" FullName              R   #Page2.#Field4", " Name                  RW  #Field4",
                            " Next                  R   #Page2.#Box5", " Position              RW  (1965,1185)",
                            " Prev                  R   #Page2.#Field3"}));
  EXPECT_EQ(selectedLine(), lineOf("Prev"));
  EXPECT_EQ(valueField(), "#Page2.#Field3");
}

TEST_F(SheetTest, BoxAfterFieldGetsANewSheet) {
  orders();
  openInspector();
  inspect({"#Field3"});
  desk.click(kInsp, "propertiesList#LIST", 5, false, false);
  inspect({"#Box5"});
  EXPECT_EQ(header(), " #Box5  Box");
  EXPECT_EQ(sheetLine(1), " Arrived               R   False");
  EXPECT_EQ(lineOf("Alignment"), 0);
  EXPECT_EQ(selectedLine(), 1);
  Lines s = sheet();
  // No 5.0-only property: " None" under that heading; the 4.5 line comes after it.
  ASSERT_GE(s.size(), 6u);
  EXPECT_EQ((Lines{s.end() - 6, s.end()}),
            (Lines{" ", "PROPERTIES EXCLUSIVE TO V. 5.0", " None", " ", "PROPERTIES EXCLUSIVE TO V. 4.5",
                   " Rounded               RW  Invalid Property for Object!"}));
}

// The refreshes hold the class tables to what they read; a class table that another program
// changed meanwhile is seen at the next build, for any class.
TEST_F(SheetTest, BuildSeesAClassTableChangedSinceTheRefreshes) {
  orders();
  openInspector();
  inspect({"#Field3"});
  tick(2);
  DataStore other;
  other.setAlias("PROP", dir.path() / "prop");
  other.appendRecords(":PROP:COMMCLAS.DB", {{"Box", "Added Later", "B", "B", "", ""}});
  other.appendRecords(":PROP:EXCLUS50.DB", {{"Box", "Added In 50", "B", "", ""}});
  inspect({"#Box5"});
  EXPECT_NE(lineOf("Added Later"), 0);
  EXPECT_NE(lineOf("Added In 50"), 0);
}

// On a 4.5 host the 4.5 lines are read, and the refresh finds them below " None" and the
// 4.5 heading, never over the heading.
TEST(SheetOn45Host, RefreshAddressesTheLinesAfterNone) {
  testing::TempDir dir;
  Desktop desk(testing::testOptions(dir, "4.5"));
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Box", "#Box3", "", {});
  desk.addObject("Orders", "Box", "#Box4", "", {{"Rounded", "True"}});
  desk.openTool("INSP1024", makeInspector(InspectorLayout::insp1024));
  desk.select("Orders", {"#Box3"});
  desk.wait(500);
  Window& w = desk.window("INSP1024");
  Object& list = *desk.listOf(w, desk.object(w, "propertiesList#LIST"));
  ASSERT_GE(list.items.size(), 4u);
  EXPECT_EQ(list.items.back(), " Rounded               RW  False");
  desk.select("Orders", {"#Box4"});
  desk.wait(500);
  Lines tail(list.items.end() - 4, list.items.end());
  EXPECT_EQ(tail, (Lines{" None", " ", "PROPERTIES EXCLUSIVE TO V. 4.5", " Rounded               RW  True"}));
  EXPECT_EQ(list.selection, long(list.items.size()));
}

// Lines of a longer sheet never survive below a shorter one; a longer one grows the list.
TEST_F(SheetTest, SheetShrinksAndGrowsWithTheClass) {
  classTables(madeUp("Field", 54), {}, {});  // 54 + 6 = 60 lines
  auto box = madeUp("Box", 34);               // 34 + 6 = 40 lines
  desk.data().appendRecords(":PROP:COMMCLAS.DB", [&] {
    std::vector<std::vector<std::string>> r;
    for (auto& b : box) r.push_back({b.cls, b.prop, b.letter, b.letter, "", ""});
    return r;
  }());
  orders();
  openInspector();
  inspect({"#Field3"});
  EXPECT_EQ(sheet().size(), 60u);
  inspect({"#Box5"});
  EXPECT_EQ(sheet().size(), 40u);
  EXPECT_EQ(sheetLine(40), " None");
  EXPECT_EQ(sheetLine(34), " P034                  RW  Invalid Property for Object!");
  inspect({"#Field3"});
  EXPECT_EQ(sheet().size(), 60u);
  EXPECT_EQ(sheetLine(54), " P054                  RW  Invalid Property for Object!");
}

// A class that needs more lines than the sheet holds ends its build with the host's error
// stack; the sheet keeps its first 200 lines, and later ticks neither fail nor show more.
TEST_F(SheetTest, ClassNeedingMoreThan200LinesEndsWithTheErrorStack) {
  classTables(madeUp("Field", 210));
  orders();
  openInspector();
  takeDialogs();
  inspect({"#Field3"});
  auto d = takeDialogs();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].rfind("error", 0), 0u) << d[0];
  EXPECT_NE(d[0].find("201"), std::string::npos) << d[0];
  EXPECT_EQ(sheet().size(), 200u);
  EXPECT_EQ(sheetLine(200), " P200                  RW  Invalid Property for Object!");
  EXPECT_EQ(header(), " #Field3  Field");
  tick(3);
  EXPECT_TRUE(takeDialogs().empty());
  EXPECT_EQ(sheet().size(), 200u);
  // Another class builds normally afterwards.
  inspect({});
  EXPECT_EQ(header(), " #Form1  Form");
  // A class missing from COMMCLAS: its common part is empty, the two headings still appear.
  EXPECT_EQ(sheet(), (Lines{" ", "PROPERTIES EXCLUSIVE TO V. 5.0", " None", " ", "PROPERTIES EXCLUSIVE TO V. 4.5",
                            " None"}));
}

// In learning mode a line rewritten by the refresh shows its name and value in capitals; the
// value field keeps the value in its own case.
TEST_F(SheetTest, LearningModeCapitalsRewrittenLines) {
  setting("LearningMode", "Active");
  orders();
  openInspector();
  inspect({"#Field3"});
  desk.setProp("Orders", "#Field3", "Color", "Red");
  tick();
  const long color = 4;
  EXPECT_EQ(sheetLine(color), " COLOR                 RW  RED");
  EXPECT_EQ(valueField(), "Red");
  desk.setProp("Orders", "#Field3", "Position", "(100,200)");
  tick();
  EXPECT_EQ(sheetLine(color), " COLOR                 RW  RED");  // stays until the next build
  Lines s = sheet();
  EXPECT_NE(std::find(s.begin(), s.end(), " POSITION              RW  (100,200)"), s.end());
}

// With PositionStatus "Inactive" moving the object leaves the Position, Size and FullSize
// lines and the selection alone; otherwise the moved lines are rewritten, the last selected.
TEST_F(SheetTest, PositionStatus) {
  for (const char* status : {"Inactive", "Active"}) {
    SCOPED_TRACE(status);
    testing::TempDir dir;
    Desktop other(testing::testOptions(dir));
    other.data().appendRecord(":PROP:SAVEOPT", {"PositionStatus", status});
    other.openDocument("form", "Orders");
    other.addObject("Orders", "Field", "#Field3", "", {});
    other.openTool(kInsp, makeInspector(InspectorLayout::insp1024));
    other.select("Orders", {"#Field3"});
    other.wait(500);
    other.setProp("Orders", "#Field3", "Position", "(700,800)");
    other.setProp("Orders", "#Field3", "Size", "(2000,300)");
    other.wait(500);
    Window& w = other.window(kInsp);
    Object& list = *other.listOf(w, other.object(w, "propertiesList#LIST"));
    const bool inactive = std::string(status) == "Inactive";
    auto has = [&](const char* line) {
      return std::find(list.items.begin(), list.items.end(), line) != list.items.end();
    };
    EXPECT_EQ(has(" Position              RW  (700,800)"), !inactive);
    EXPECT_EQ(has(" Size                  RW  (2000,300)"), !inactive);
    EXPECT_EQ(has(" FullSize              R   (2000,300)"), !inactive);
    EXPECT_EQ(list.selection, inactive ? 1 : long(std::find(list.items.begin(), list.items.end(),
                                                            " Size                  RW  (2000,300)") -
                                                  list.items.begin() + 1));
  }
}

// "DisplayConstants" reads values as constant names only when it is exactly "Name".
TEST_F(SheetTest, DisplayConstantsNameOnlyWhenExactlyName) {
  const struct {
    const char* value;
    const char* colorLine;
  } cases[] = {
      {"Name", " Color                 RW  White"},
      {"name", " Color                 RW  16777215"},
      {"Value", " Color                 RW  16777215"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    testing::TempDir dir;
    Desktop other(testing::testOptions(dir));
    other.data().appendRecord(":PROP:SAVEOPT", {"DisplayConstants", c.value});
    other.openDocument("form", "Orders");
    other.addObject("Orders", "Field", "#Field3", "", {});
    other.select("Orders", {"#Field3"});
    other.openTool(kInsp, makeInspector(InspectorLayout::insp1024));
    other.wait(500);
    Window& w = other.window(kInsp);
    EXPECT_EQ(other.listOf(w, other.object(w, "propertiesList#LIST"))->items.at(3), c.colorLine);
  }
}

}  // namespace
}  // namespace deskside
