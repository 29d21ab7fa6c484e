// Bindlet's buttons: Assign binds the selected field objects to the picked fields pair by
// position, with the data-model and length questions; Unassign takes the bindings away, with
// the question about the table frame or multi-record object around the first object.
#include <gtest/gtest.h>

#include "tests/binder/bindlet_fixture.h"

namespace deskside {
namespace {

using testing::BindletTest;
using testing::Lines;

// Plays a user of the Bindlet tool on a form named Orders: select objects, pick table fields,
// press a button, then read the dialogs and the objects' TableName and FieldName. Answers to
// dialogs are queued with answer before the press that raises them, and takeDialogs afterwards
// gives what was shown. Assign works through the selection and the picked list side by side.
// BindletFrameTest adds a table frame to the same form for the question Unassign asks about
// containers.
class BindletAssignTest : public BindletTest {
 protected:
  // Leaves the fields unbound, the data model empty and the tool open; a test that wants no
  // data-model question must put the table in first.
  void SetUp() override {
    tables();
    form({"f1", "f2", "f3"});
    openBindlet();
  }
  /// Selects these objects of Orders and lets a tick list them.
  void selectOnSubject(const Lines& objs) {
    // The tool learns of a selection only on its tick, so a press without the wait would work on
    // the old list.
    desk.select("Orders", objs);
    desk.wait(500);
  }
  void press(const char* button) { desk.press(kTool, button); }
  /// TableName and FieldName of an object, as "TABLE/FIELD".
  std::string binding(const std::string& obj) {
    // An object with no binding gives "/", and one with only a table gives "TABLE/".
    return subject(obj, "TableName") + "/" + subject(obj, "FieldName");
  }
  // CUSTOMER.DB's fields in sourceField: City, Cust No, Name, Phone.
};

TEST_F(BindletAssignTest, EqualListsWithTheTableInTheDataModelBindPairByPositionWithoutAQuestion) {
  desk.dataModel("Orders", {"CUSTOMER.DB"});
  selectOnSubject({"f2", "f1", "f3"});
  // Each number counts from 1 in what is still left: 3 of City, Cust No, Name, Phone is Name; then
  // 1 is City; then 1 of Cust No, Phone is Cust No.
  pick(1, {3, 1, 1});  // Name, City, Cust No
  EXPECT_EQ(list("destinationField"), (Lines{"Name", "City", "Cust No"}));
  press("AssignButton");
  EXPECT_TRUE(takeDialogs().empty());
  // Pairs follow the order of selection, not of the form: f2 was selected first and so gets Name,
  // which was picked first.
  EXPECT_EQ(binding("f2"), ":WORK:CUSTOMER.DB/Name");
  EXPECT_EQ(binding("f1"), ":WORK:CUSTOMER.DB/City");
  EXPECT_EQ(binding("f3"), ":WORK:CUSTOMER.DB/Cust No");
  for (const char* f : {"f1", "f2", "f3"}) EXPECT_EQ(subject(f, "Design.SizeToFit"), "False") << f;
  EXPECT_TRUE(list("destinationField").empty());
  EXPECT_EQ(list("sourceField"), (Lines{"Phone"}));
}

TEST_F(BindletAssignTest, ListsOfDifferentLengthAsk) {
  struct Case {
    const char* answer;
    Lines bound;  // f1, f2, f3
    bool pickedEmptied;
  };
  // Three objects meet two fields. Yes binds as many pairs as the shorter list has and leaves f3
  // alone; No binds none and keeps the picked list for another try.
  for (const Case& c : {Case{"Yes", {":WORK:CUSTOMER.DB/City", ":WORK:CUSTOMER.DB/Name", "/"}, true},
                        Case{"No", {"/", "/", "/"}, false}}) {
    SCOPED_TRACE(c.answer);
    // Both rounds use the same form, so what Yes bound is cleared before No is tried.
    for (const char* f : {"f1", "f2", "f3"}) {
      desk.setProp("Orders", f, "TableName", "");
      desk.setProp("Orders", f, "FieldName", "");
    }
    desk.dataModel("Orders", {"CUSTOMER.DB"});
    selectOnSubject({"f1", "f2", "f3"});
    pick(1, {1, 2});  // City, Name
    answer(c.answer);
    press("AssignButton");
    EXPECT_EQ(takeDialogs(), (Lines{"question Lists Different Length: The list of fields in the table is not the same "
                                    "length as the list of selected fields.\nProceed with the assignment anyway?"}));
    EXPECT_EQ((Lines{binding("f1"), binding("f2"), binding("f3")}), c.bound);
    EXPECT_EQ(list("destinationField").empty(), c.pickedEmptied);
  }
}

TEST_F(BindletAssignTest, BothListsEmptyAsksNothingAndBindsNothing) {
  desk.dataModel("Orders", {"CUSTOMER.DB"});
  // Nothing selected and nothing picked are lists of equal length, 0 and 0, so the length question
  // does not arise.
  selectOnSubject({});
  press("AssignButton");
  EXPECT_TRUE(takeDialogs().empty());
  EXPECT_EQ(binding("f1"), "/");
}

TEST_F(BindletAssignTest, PickedFieldsWithoutSelectedObjectsAskAndThenEmptyThePickedList) {
  desk.dataModel("Orders", {"CUSTOMER.DB"});
  selectOnSubject({});
  pick(1, {1});
  answer("Yes");
  press("AssignButton");
  // One picked field against no objects is a difference in length, hence the one question.
  EXPECT_EQ(takeDialogs().size(), 1u);
  EXPECT_TRUE(list("destinationField").empty());
  EXPECT_EQ(binding("f1"), "/");
  EXPECT_EQ(subject("#Form1", "TableName"), "") << "the form itself is not bound";
}

TEST_F(BindletAssignTest, ATableOutsideTheDataModelIsAddedOnYes) {
  selectOnSubject({"f1"});
  pick(1, {2});
  answer("Yes");
  press("AssignButton");
  EXPECT_EQ(takeDialogs(), (Lines{"question Table not in Data Model: The selected table does not exist in this "
                                  "form's data model.\nAdd the table to the data model?"}));
  // The table is entered with its alias, while other tests put in the bare CUSTOMER.DB; both forms
  // count as having it.
  EXPECT_EQ(desk.window("Orders").dataModel, (Lines{":WORK:CUSTOMER.DB"}));
  EXPECT_EQ(binding("f1"), ":WORK:CUSTOMER.DB/Cust No");
  // Once added under its alias, the table is in the data model for the next assignment too.
  pick(1, {3});
  press("AssignButton");
  EXPECT_TRUE(takeDialogs().empty());
  // 3 is Name again although Cust No was used up before: pick starts from the table's full list.
  EXPECT_EQ(binding("f1"), ":WORK:CUSTOMER.DB/Name");
  EXPECT_EQ(desk.window("Orders").dataModel.size(), 1u);
}

TEST_F(BindletAssignTest, DecliningTheDataModelOrAFailedAddChangesNothing) {
  selectOnSubject({"f1"});
  pick(1, {1});
  answer("No");
  press("AssignButton");
  EXPECT_EQ(takeDialogs().size(), 1u);
  EXPECT_TRUE(desk.window("Orders").dataModel.empty());
  EXPECT_EQ(list("destinationField"), (Lines{"City"}));

  // The picked City is still there from the declined try, so this press needs no new pick. Yes now
  // leads to an add that fails, which gives a question and then a stop message.
  desk.faultDmAddTable();
  answer("Yes");
  press("AssignButton");
  auto d = takeDialogs();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[1], "stop Table not added: An error occurred when attempting to add this table to the data model.");
  EXPECT_EQ(binding("f1"), "/");
  EXPECT_EQ(list("destinationField"), (Lines{"City"}));
}

// An object that refuses a step: the question names it; Yes goes on, No stops; the picked list
// is emptied either way, and what was done before the refusal stays.
TEST_F(BindletAssignTest, AFailingObjectIsNamedAndTheAnswerDecidesWhetherTheOthersFollow) {
  for (const char* a : {"Yes", "No"}) {
    SCOPED_TRACE(a);
    for (const char* f : {"f1", "f2", "f3"}) {
      desk.setProp("Orders", f, "TableName", "");
      desk.setProp("Orders", f, "FieldName", "");
    }
    desk.dataModel("Orders", {"CUSTOMER.DB"});
    // Only FieldName is refused. TableName is written before it, which is why f2 ends up with a
    // table and no field.
    desk.refuse("Orders", "f2", "FieldName", true);
    selectOnSubject({"f1", "f2", "f3"});
    pick(1, {1, 1, 1});  // City, Cust No, Name
    answer(a);
    press("AssignButton");
    EXPECT_EQ(takeDialogs(),
              (Lines{"question Assignment failed: Couldn't assign f2.\nContinue with other assignments?"}));
    EXPECT_EQ(binding("f1"), ":WORK:CUSTOMER.DB/City");
    EXPECT_EQ(binding("f2"), ":WORK:CUSTOMER.DB/") << "its TableName was set before the refusal";
    EXPECT_EQ(binding("f3"), std::string(a) == "Yes" ? ":WORK:CUSTOMER.DB/Name" : "/");
    EXPECT_TRUE(list("destinationField").empty());
    // Lifted again because the next round starts by writing f2's FieldName.
    desk.refuse("Orders", "f2", "FieldName", false);
  }
}

TEST_F(BindletAssignTest, AnObjectOfAnotherClassInTheSelectionFailsByName) {
  desk.addObject("Orders", "Text", "caption", "", {});
  desk.dataModel("Orders", {"CUSTOMER.DB"});
  selectOnSubject({"f1", "caption", "f3"});
  pick(1, {1, 1, 1});
  answer("Yes");
  press("AssignButton");
  EXPECT_EQ(takeDialogs(),
            (Lines{"question Assignment failed: Couldn't assign caption.\nContinue with other assignments?"}));
  EXPECT_EQ(binding("f1"), ":WORK:CUSTOMER.DB/City");
  // The failed caption still uses up its partner, Cust No, so f3 keeps the third field and does
  // not move up to the second.
  EXPECT_EQ(binding("f3"), ":WORK:CUSTOMER.DB/Name");
}

// Picking, then another alias without a table click: the alias and first table shown at the
// press, with the fields picked before.
TEST_F(BindletAssignTest, TheAliasChangedAfterPickingIsTheOneUsed) {
  // The new table has only the field X, so the Name bound below can come only from the earlier
  // pick.
  desk.data().createTable(":PROP:AAA", {{"X", false}});
  desk.dataModel("Orders", {"AAA.DB"});
  selectOnSubject({"f1"});
  pick(1, {3});  // Name
  desk.choose(kTool, "aliasField", "PROP");
  press("AssignButton");
  EXPECT_EQ(binding("f1"), ":PROP:AAA.DB/Name");
}

TEST_F(BindletAssignTest, WithNoTableChosenNothingIsBound) {
  // A directory without tables, so choosing its alias leaves no table chosen. It is declared first
  // and lives until the test ends.
  testing::TempDir empty;
  desk.data().setAlias("EMPTY", empty.path());
  selectOnSubject({"f1"});
  pick(1, {1});
  desk.choose(kTool, "aliasField", "EMPTY");
  press("AssignButton");
  // This check comes before the data-model question: the data model is empty here, yet only the
  // stop message appears.
  EXPECT_EQ(takeDialogs(), (Lines{"stop No table chosen: Choose a table in the Tables list before assigning fields."}));
  EXPECT_EQ(binding("f1"), "/");
  EXPECT_TRUE(desk.window("Orders").dataModel.empty());
  EXPECT_EQ(list("destinationField"), (Lines{"City"}));
}

TEST_F(BindletAssignTest, UnassignClearsTheFieldNamesAndKeepsTheTables) {
  desk.dataModel("Orders", {"CUSTOMER.DB"});
  selectOnSubject({"f1", "f2"});
  pick(1, {1, 1});
  press("AssignButton");
  // Assign has already set this to False; turning it on again shows that Unassign resets it too.
  desk.setProp("Orders", "f1", "Design.SizeToFit", "True");
  press("unAssignButton");
  EXPECT_TRUE(takeDialogs().empty());
  EXPECT_EQ(binding("f1"), ":WORK:CUSTOMER.DB/");
  EXPECT_EQ(binding("f2"), ":WORK:CUSTOMER.DB/");
  EXPECT_EQ(subject("f1", "Design.SizeToFit"), "False");
  EXPECT_EQ(binding("f3"), "/");
}

class BindletFrameTest : public BindletAssignTest {
 protected:
  void SetUp() override {
    BindletAssignTest::SetUp();
    desk.addObject("Orders", "TableFrame", "lines", "", {{"TableName", ":WORK:ORDERS.DB"}});
    // The frame makes its own record, whose name ends in the window's counter. It must be read
    // right after the frame is added, before another object moves the counter on.
    record = "#Record" + std::to_string(desk.window("Orders").counter);
    desk.addObject("Orders", "Field", "amount", record, {{"TableName", ":WORK:ORDERS.DB"}, {"FieldName", "Amount"}});
  }
  std::string record;
};

TEST_F(BindletFrameTest, UnassignAFieldInATableFrameAsksAboutTheFrame) {
  // No comes first because it leaves the frame's table in place for the Yes round. By then amount
  // has no FieldName left, and the question is asked all the same.
  for (const char* a : {"No", "Yes"}) {
    SCOPED_TRACE(a);
    selectOnSubject({"amount", "f1"});
    answer(a);
    press("unAssignButton");
    EXPECT_EQ(takeDialogs(), (Lines{"question Unassign container: Unassign tableframe/multirecord object too?"}));
    EXPECT_EQ(binding("amount"), ":WORK:ORDERS.DB/");
    EXPECT_EQ(subject("lines", "TableName"), std::string(a) == "Yes" ? "" : ":WORK:ORDERS.DB");
  }
}

TEST_F(BindletFrameTest, TheContainerQuestionComesAlsoAfterStoppingAtAFailure) {
  desk.refuse("Orders", "amount", "FieldName", true);
  selectOnSubject({"amount", "f1"});
  // Answers are used in the order given: No stops at the refusal, so f1 is not reached, and Yes
  // goes to the container question.
  answer("No");
  answer("Yes");
  press("unAssignButton");
  EXPECT_EQ(takeDialogs(),
            (Lines{"question Unassignment failed: Couldn't assign amount.\nContinue with other assignments?",
                   "question Unassign container: Unassign tableframe/multirecord object too?"}));
  EXPECT_EQ(subject("lines", "TableName"), "");
}

TEST_F(BindletFrameTest, OnlyTheFirstObjectsContainerIsAskedAbout) {
  selectOnSubject({"f1", "amount"});
  // f1 is first and lies in no frame. That amount, second in the selection, does lie in one makes
  // no difference.
  press("unAssignButton");
  EXPECT_TRUE(takeDialogs().empty());
  EXPECT_EQ(subject("lines", "TableName"), ":WORK:ORDERS.DB");
  // With nothing selected there is no first object to ask about.
  selectOnSubject({});
  press("unAssignButton");
  EXPECT_TRUE(takeDialogs().empty());
}

TEST_F(BindletFrameTest, AMultiRecordObjectIsAskedAboutLikeATableFrame) {
  desk.addObject("Orders", "MultiRecord", "cards", "", {{"TableName", ":WORK:CUSTOMER.DB"}});
  desk.addObject("Orders", "Record", "card", "cards", {});
  // who lies in card, and card in cards, so the container is found beyond the record directly
  // around the field.
  desk.addObject("Orders", "Field", "who", "card", {{"TableName", ":WORK:CUSTOMER.DB"}, {"FieldName", "Name"}});
  selectOnSubject({"who"});
  answer("Yes");
  press("unAssignButton");
  EXPECT_EQ(takeDialogs().size(), 1u);
  EXPECT_EQ(subject("cards", "TableName"), "");
  EXPECT_EQ(binding("who"), ":WORK:CUSTOMER.DB/");
}

}  // namespace
}  // namespace deskside
