// A table frame's columns stand one after the other by their widths: a change of a width or
// of the count of columns lays the record's fields out again, as one step of the history.
#include <gtest/gtest.h>

#include "frame/Form.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

class TableColumnsTest : public testing::DesktopTest {
 protected:
  /// A table frame of three columns 1440 wide with a field at the start of each, one 30
  /// twips down, and one beyond the last column.
  TableColumnsTest() {
    desk.openDocument("form", "Orders");
    desk.addObject("Orders", "TableFrame", "tf", "", {{"Position", "(300,300)"}, {"Size", "(6000,1500)"}});
    desk.setProp("Orders", "tf", "NCols", "3");
    const std::string record = prop("tf", "First");
    desk.addObject("Orders", "Field", "a", record, {{"Size", "(1440,300)"}});
    desk.addObject("Orders", "Field", "b", record, {{"Position", "(1440,30)"}, {"Size", "(1440,300)"}});
    desk.addObject("Orders", "Field", "c", record, {{"Position", "(2880,0)"}, {"Size", "(1440,300)"}});
    desk.addObject("Orders", "Field", "loose", record, {{"Position", "(5000,0)"}, {"Size", "(500,300)"}});
    desk.endGesture();
  }
  std::string prop(const std::string& obj, const std::string& p) {
    Form f;
    f.attach("Orders");
    return f(obj).getPropertyAsString(p);
  }
  /// Each field's Position and Size.
  std::vector<std::string> layout() {
    std::vector<std::string> out;
    for (const char* f : {"a", "b", "c", "loose"}) out.push_back(prop(f, "Position") + " " + prop(f, "Size"));
    return out;
  }
  void setWidth(int column, const std::string& width) {
    desk.setProp("Orders", "tf", "CurrentColumn", std::to_string(column));
    desk.setProp("Orders", "tf", "ColumnWidth", width);
  }
};

using Layout = std::vector<std::string>;
const Layout kFirst = {"(0,0) (1440,300)", "(1440,30) (1440,300)", "(2880,0) (1440,300)", "(5000,0) (500,300)"};

TEST_F(TableColumnsTest, ANarrowedOrWidenedColumnMovesTheColumnsAfterItAlong) {
  struct Case {
    int column;
    const char* width;
    Layout after;
  };
  const Case cases[] = {
      {1, "1000", {"(0,0) (1000,300)", "(1000,30) (1440,300)", "(2440,0) (1440,300)", "(5000,0) (500,300)"}},
      {2, "2000", {"(0,0) (1440,300)", "(1440,30) (2000,300)", "(3440,0) (1440,300)", "(5000,0) (500,300)"}},
      // The same width again changes nothing: the fields keep even a place of their own.
      {3, "1440", kFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    setWidth(c.column, c.width);
    EXPECT_EQ(layout(), c.after);
    setWidth(c.column, "1440");
    EXPECT_EQ(layout(), kFirst);
  }
}

TEST_F(TableColumnsTest, EveryColumnNarrowedInTurnLeavesTheColumnsTouching) {
  // What a rescaling run does: each column by the factor, the fields' own places untouched.
  for (int c = 1; c <= 3; ++c) setWidth(c, "1125");
  EXPECT_EQ(layout(), (Layout{"(0,0) (1125,300)", "(1125,30) (1125,300)", "(2250,0) (1125,300)", "(5000,0) (500,300)"}));
}

TEST_F(TableColumnsTest, FewerColumnsLeaveTheFieldsOfTheColumnsGoneWhereTheyStood) {
  desk.setProp("Orders", "tf", "NCols", "2");
  setWidth(1, "720");
  EXPECT_EQ(layout(), (Layout{"(0,0) (720,300)", "(720,30) (1440,300)", "(2880,0) (1440,300)", "(5000,0) (500,300)"}));
  // A column added again is a new one of 1440: the field in its span belongs to it once more.
  desk.setProp("Orders", "tf", "NCols", "3");
  setWidth(3, "1000");
  EXPECT_EQ(layout(), (Layout{"(0,0) (720,300)", "(720,30) (1440,300)", "(2160,0) (1000,300)", "(5000,0) (500,300)"}));
}

TEST_F(TableColumnsTest, UndoPutsTheWidthAndTheFieldsBackAsOneStep) {
  setWidth(1, "1000");
  desk.endGesture();
  const Layout narrowed = layout();
  ASSERT_TRUE(desk.undo("Orders"));
  EXPECT_EQ(layout(), kFirst);
  EXPECT_EQ(prop("tf", "ColumnWidth"), "1440");
  ASSERT_TRUE(desk.redo("Orders"));
  EXPECT_EQ(layout(), narrowed);
}

}  // namespace
}  // namespace deskside
