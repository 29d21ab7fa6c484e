// Bindlet's polling tick: which window becomes the subject, when the tool shows and hides, and
// what SelectedField lists for the subject's selection.
#include <gtest/gtest.h>

#include "tests/binder/bindlet_fixture.h"

namespace deskside {
namespace {

using testing::BindletTest;
using testing::Lines;

class BindletTickTest : public BindletTest {
 protected:
  void SetUp() override {
    form({"custNo", "custName", "city"});
    desk.addObject("Orders", "Text", "caption", "", {});
    desk.addObject("Orders", "Box", "frame", "", {});
    openBindlet();
  }
  bool shown() { return desk.window(kTool).visible; }
};

TEST_F(BindletTickTest, NothingSelectedListsNothingAndTheToolShows) {
  desk.wait(500);
  EXPECT_TRUE(shown());
  EXPECT_TRUE(list("SelectedField").empty());
}

TEST_F(BindletTickTest, ThreeFieldsAreListedInTheHostsOrder) {
  desk.select("Orders", {"city", "custNo", "custName"});
  desk.wait(500);
  EXPECT_EQ(list("SelectedField"), (Lines{"city   Field", "custNo   Field", "custName   Field"}));
  // A selection change shows at the next tick.
  desk.select("Orders", {"custName"});
  desk.wait(500);
  EXPECT_EQ(list("SelectedField"), (Lines{"custName   Field"}));
  desk.select("Orders", {});
  desk.wait(500);
  EXPECT_TRUE(list("SelectedField").empty());
}

TEST_F(BindletTickTest, ObjectsOfOtherClassesAreNotListed) {
  desk.select("Orders", {"caption", "frame"});
  desk.wait(500);
  EXPECT_TRUE(list("SelectedField").empty());
  // Among fields, each field's entry stands at its own place in the selection.
  desk.select("Orders", {"custNo", "caption", "city"});
  desk.wait(500);
  EXPECT_EQ(list("SelectedField"), (Lines{"custNo   Field", "", "city   Field"}));
}

TEST_F(BindletTickTest, AClickInTheListGoesBackToTheFirstLine) {
  desk.select("Orders", {"custNo", "city"});
  desk.wait(500);
  click("SelectedField", 2);
  Window& w = desk.window(kTool);
  EXPECT_EQ(desk.listOf(w, desk.object(w, "SelectedField"))->selection, 1);
}

// A deleted first object is still remembered by the previous tick: reading it fails, and the
// list is rebuilt one tick later.
TEST_F(BindletTickTest, AfterTheRememberedFirstObjectIsDeletedTheListCatchesUpAtTheNextTick) {
  desk.select("Orders", {"custNo", "city"});
  desk.wait(500);
  desk.deleteObject("Orders", "custNo");
  desk.wait(500);
  EXPECT_EQ(list("SelectedField"), (Lines{"custNo   Field", "city   Field"}));
  desk.wait(500);
  EXPECT_EQ(list("SelectedField"), (Lines{"city   Field"}));
}

TEST_F(BindletTickTest, WithoutDesktopWindowsADialogFormIsTheSubject) {
  desk.close("Orders");
  desk.wait(500);
  EXPECT_FALSE(shown()) << "only the tool itself is open";
  desk.openDocument("dialogform", "Picker");
  desk.addObject("Picker", "Field", "choice", "", {});
  desk.select("Picker", {"choice"});
  desk.wait(500);
  EXPECT_TRUE(shown());
  EXPECT_EQ(list("SelectedField"), (Lines{"choice   Field"}));
}

TEST_F(BindletTickTest, AWindowThatCannotBeAttachedFallsBackToTheOpenForms) {
  desk.select("Orders", {"city"});
  desk.openDocument("window", "Table : CUSTOMER.DB");
  desk.wait(500);
  EXPECT_TRUE(shown());
  EXPECT_EQ(list("SelectedField"), (Lines{"city   Field"}));
}

TEST_F(BindletTickTest, TheSubjectsClassDecides) {
  desk.select("Orders", {"city"});
  desk.wait(500);
  // A report is listed like a form; a script holds nothing to list and leaves the list alone.
  desk.openDocument("report", "Invoice");
  desk.addObject("Invoice", "Field", "total", "", {});
  desk.select("Invoice", {"total"});
  desk.wait(500);
  EXPECT_EQ(list("SelectedField"), (Lines{"total   Field"}));
  desk.openDocument("window", "Script : tidy", "", "Script");
  desk.wait(500);
  EXPECT_EQ(list("SelectedField"), (Lines{"total   Field"}));
  EXPECT_TRUE(takeDialogs().empty());
  // A class the tool does not know: the box, at every tick.
  desk.openDocument("window", "Crosstab : sales", "", "Crosstab");
  desk.wait(1000);
  EXPECT_EQ(takeDialogs(), (Lines{"info Unknown class: Crosstab", "info Unknown class: Crosstab"}));
}

TEST_F(BindletTickTest, TheMinimizedHostHidesTheToolUntilItIsRestored) {
  desk.wait(500);
  desk.minimize(true);
  desk.wait(500);
  EXPECT_FALSE(shown());
  desk.minimize(false);
  desk.wait(500);
  EXPECT_TRUE(shown());
}

}  // namespace
}  // namespace deskside
