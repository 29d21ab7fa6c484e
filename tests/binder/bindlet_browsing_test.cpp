// Bindlet's window and source chain: start-up, the alias list, the table list of an alias
// directory, the fields of a clicked table, and the boxes when a table cannot be read.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/binder/bindlet_fixture.h"

namespace deskside {
namespace {

using testing::BindletTest;
using testing::Lines;

TEST_F(BindletTest, StartsHiddenWithItsMessageTimerAndWorkAlias) {
  tables();
  openBindlet();
  Window& w = desk.window("BIND800");
  EXPECT_EQ(w.title, "Bindlet");
  EXPECT_TRUE(w.dialog);
  EXPECT_FALSE(w.visible);
  EXPECT_TRUE(w.persistFieldView);
  EXPECT_TRUE(w.editMode);
  EXPECT_EQ(desk.statusMessages().back(), "Bindlet loaded.");
  EXPECT_EQ(desk.now(), 1000) << "the start-up pause";
  EXPECT_EQ(desk.timerInterval(w.id, desk.objectByName(w.id, "FirstPage#PAGE")), 500);
  EXPECT_EQ(value("aliasField"), "WORK");
  EXPECT_EQ(list("aliasField"), (Lines{"PROP", "WORK"}));
  EXPECT_EQ(list("fileField"), (Lines{"CUSTOMER.DB", "ORDERS.DB"}));
  EXPECT_EQ(value("fileField"), "CUSTOMER.DB");
  // Start-up gives fileField a value but lists no fields for it; that takes a click on the table.
  for (const char* l : {"sourceField", "destinationField", "SelectedField"}) EXPECT_TRUE(list(l).empty()) << l;
  EXPECT_TRUE(takeDialogs().empty());
}

TEST_F(BindletTest, ObjectsStandAtTheirPlacesWithTheirLabels) {
  openBindlet();
  struct Case {
    const char* obj;
    const char* position;
    const char* size;
  };
  // Positions are relative to the container, so the lists inside the groups share (15,280). The
  // groups stack down the page without overlapping: dbGroup ends at 380 + 360 = 740 and tablesGrp
  // starts at 790, which ends at 2180, just above dbFieldsGrp at 2186. Moving or enlarging one
  // group means checking the next.
  for (Case c : {Case{"dbGroup", "(300,380)", "(2790,360)"}, Case{"aliasField", "(885,15)", "(1860,270)"},
                 Case{"tablesGrp", "(300,790)", "(2805,1390)"}, Case{"fileField", "(15,280)", "(2715,1035)"},
                 Case{"dbFieldsGrp", "(300,2186)", "(2850,1405)"}, Case{"sourceField", "(15,280)", "(2760,1035)"},
                 Case{"selectedFieldsGrp", "(300,3597)", "(2880,1450)"},
                 Case{"destinationField", "(15,280)", "(2760,1035)"},
                 Case{"fldObjectsGrp", "(300,5053)", "(2850,1435)"}, Case{"SelectedField", "(15,280)", "(2760,1035)"},
                 Case{"unAssignButton", "(420,6690)", "(1095,585)"}, Case{"AssignButton", "(1680,6695)", "(1095,585)"}}) {
    EXPECT_EQ(prop(kTool, c.obj, "Position"), c.position) << c.obj;
    EXPECT_EQ(prop(kTool, c.obj, "Size"), c.size) << c.obj;
  }
  EXPECT_EQ(prop(kTool, "FirstPage#PAGE", "Size"), "(3570,7380)");
  EXPECT_EQ(text(kTool, "Unassign Fields"), "Unassign Fields");
  EXPECT_EQ(text(kTool, "Assign Fields"), "Assign Fields");
  EXPECT_EQ(prop(kTool, "destinationField", "First"), "FirstPage#PAGE.selectedFieldsGrp.destinationField.listOObject");

  // Each group's label is a text at 15, 15 inside it.
  Window& w = desk.window(kTool);
  for (auto [group, label] : {std::pair{"dbGroup", "Database"}, std::pair{"tablesGrp", "Tables"},
                              std::pair{"dbFieldsGrp", "Fields in Selected .DB table"},
                              std::pair{"selectedFieldsGrp", ".DB Fields to assign to Field Objects"},
                              std::pair{"fldObjectsGrp", "Selected Field Objects in Target Form"}}) {
    Object& g = desk.object(w, group);
    // The label has to be the group's first child; an object placed in the group ahead of it would
    // be picked up here instead.
    Object& t = w.objects.at(g.children.front());
    EXPECT_EQ(t.cls, "Text");
    EXPECT_EQ(desk.displayedText(w, t), label);
    EXPECT_EQ(valueText(*t.storedOrDefault("Position")), "(15,15)");
  }
  // Three lines frame the window.
  Lines placed;
  for (auto& [id, o] : w.objects)
    if (o.cls == "Line") placed.push_back(valueText(*o.storedOrDefault("Position")) + " " + valueText(*o.storedOrDefault("Size")));
  // A zero in the size makes a line horizontal or vertical: the second runs down at x 3405 from
  // 570 to 570 + 5790 = 6360. The expected order is the order in which w.objects is walked.
  EXPECT_EQ(placed, (Lines{"(150,165) (2880,0)", "(3405,570) (0,5790)", "(75,6570) (3000,0)"}));
}

TEST_F(BindletTest, TheTableListHoldsOnlyTheDbFilesOfTheAlias) {
  tables();
  std::ofstream(desk.options().workDir / "notes.txt") << "not a table";
  // An empty file is enough to be listed, so the list goes by the file name and not by the
  // content.
  std::ofstream(desk.options().workDir / "lower.db") << "";
  openBindlet();
  // The extension matches in either case, and lower.db comes last because capitals sort before
  // small letters.
  EXPECT_EQ(list("fileField"), (Lines{"CUSTOMER.DB", "ORDERS.DB", "lower.db"}));
}

// Picking another alias refills the tables and chooses the first; the field lists keep what
// they held until a table is clicked.
TEST_F(BindletTest, AnAliasChangeRefillsTheTablesOnly) {
  tables();
  desk.data().createTable(":PROP:ZED", {{"Z", false}});
  openBindlet();
  pick(1, {1});
  desk.choose(kTool, "aliasField", "PROP");
  Lines tablesOfProp = list("fileField");
  ASSERT_FALSE(tablesOfProp.empty());
  EXPECT_TRUE(std::is_sorted(tablesOfProp.begin(), tablesOfProp.end()));
  EXPECT_EQ(tablesOfProp.back(), "ZED.DB");
  EXPECT_EQ(value("fileField"), tablesOfProp.front());
  EXPECT_EQ(list("sourceField"), (Lines{"Cust No", "Name", "Phone"}));
  EXPECT_EQ(list("destinationField"), (Lines{"City"}));
  // The number of tables is also the line of the last one, ZED.DB, whose single field Z then
  // replaces the CUSTOMER fields.
  click("fileField", static_cast<long>(tablesOfProp.size()));
  EXPECT_EQ(list("sourceField"), (Lines{"Z"}));
  EXPECT_TRUE(list("destinationField").empty());
}

TEST_F(BindletTest, AnAliasWithoutTablesLeavesTheTableListEmptyAndAClickThereListsNothing) {
  tables();
  testing::TempDir empty;
  desk.data().setAlias("EMPTY", empty.path());
  openBindlet();
  // Moving Cust No across leaves neither field list empty, so the checks below prove that the
  // click on the empty table list clears both.
  pick(1, {2});
  desk.choose(kTool, "aliasField", "EMPTY");
  EXPECT_TRUE(list("fileField").empty());
  EXPECT_EQ(value("fileField"), "");
  click("fileField", 0);
  EXPECT_TRUE(list("sourceField").empty());
  EXPECT_TRUE(list("destinationField").empty());
  EXPECT_TRUE(takeDialogs().empty());
}

TEST_F(BindletTest, ATypedAliasTheHostDoesNotKnowShowsTheHostsErrorAndNoTables) {
  tables();
  openBindlet();
  desk.choose(kTool, "aliasField", "NOSUCH");
  EXPECT_TRUE(list("fileField").empty());
  auto d = takeDialogs();
  ASSERT_EQ(d.size(), 1u);
  // rfind with start 0 can match only at the beginning, so this tests for the prefix "error".
  EXPECT_EQ(d[0].rfind("error", 0), 0u);
  EXPECT_NE(d[0].find("NOSUCH"), std::string::npos) << d[0];
}

// Names typed into the alias or table field never reach outside the alias directories.
TEST_F(BindletTest, TypedNamesThatLeaveTheAliasDirectoryListNothing) {
  tables();
  desk.data().createTable(":PROP:OUTSIDE", {{"Secret", false}});
  openBindlet();
  desk.choose(kTool, "aliasField", "WORK:../prop");
  EXPECT_TRUE(list("fileField").empty());
  // Taking the box here also removes it, so the last check compares only the box from the table
  // click.
  ASSERT_EQ(takeDialogs().size(), 1u);  // the host's error stack
  desk.choose(kTool, "aliasField", "WORK");
  desk.type(kTool, "fileField", "../prop/OUTSIDE.DB");
  click("fileField", 0);
  EXPECT_TRUE(list("sourceField").empty());
  EXPECT_EQ(takeDialogs(), (Lines{"stop Can't list fields: This table is either corrupt or encrypted."}));
}

TEST_F(BindletTest, ATableClickListsItsFieldsSortedAndUndoesThePicking) {
  tables();
  openBindlet();
  click("fileField", 1);
  EXPECT_EQ(list("sourceField"), (Lines{"City", "Cust No", "Name", "Phone"}));
  click("sourceField", 3);
  click("sourceField", 1);
  EXPECT_EQ(list("destinationField"), (Lines{"Name", "City"}));
  click("fileField", 1);  // the table already chosen
  EXPECT_EQ(list("sourceField"), (Lines{"City", "Cust No", "Name", "Phone"}));
  EXPECT_TRUE(list("destinationField").empty());
  click("fileField", 2);
  EXPECT_EQ(list("sourceField"), (Lines{"Amount", "Order No"}));
}

// A corrupt table, and one encrypted under a password the session does not hold: the box once
// per click, and both field lists empty.
TEST_F(BindletTest, ATableThatCannotBeReadGivesTheBoxAndEmptyLists) {
  for (const char* how : {"corrupt", "protect"}) {
    SCOPED_TRACE(how);
    testing::TempDir d;
    // Each case gets its own desktop and directory, so no table or box carries over. The fixture's
    // helpers act on desk, hence the direct calls on other.
    Desktop other(testing::testOptions(d));
    other.data().createTable(":WORK:CUSTOMER", {{"Cust No", true}, {"Name", false}});
    other.data().createTable(":WORK:SECRET", {{"Code", false}});
    other.data().appendRecord(":WORK:SECRET", {"x"});
    if (std::string(how) == "corrupt") other.data().corruptTable(":WORK:SECRET");
    else other.data().protectTable(":WORK:SECRET", "hushhush");
    other.openTool("BIND800", makeBindlet());
    other.click(kTool, "fileField", 1, false, false);
    // Cust No moves across and Name stays, so both lists are filled before the unreadable table is
    // clicked.
    other.click(kTool, "sourceField", 1, false, false);
    other.click(kTool, "fileField", 2, false, false);
    Window& w = other.window(kTool);
    EXPECT_TRUE(other.listOf(w, other.object(w, "sourceField"))->items.empty());
    EXPECT_TRUE(other.listOf(w, other.object(w, "destinationField"))->items.empty());
    ASSERT_EQ(other.dialogs().size(), 1u);
    EXPECT_EQ(other.dialogs()[0].kind, "stop");
    EXPECT_EQ(other.dialogs()[0].title, "Can't list fields");
    EXPECT_EQ(other.dialogs()[0].text, "This table is either corrupt or encrypted.");
    other.click(kTool, "fileField", 2, false, false);
    // dialogs() keeps the earlier box, unlike takeDialogs, so the second click brings the count to
    // 2.
    EXPECT_EQ(other.dialogs().size(), 2u) << "once per click";
  }
}

}  // namespace
}  // namespace deskside
