// The change observer on the property-write path, the undo history it feeds and the modified
// flag: what each kind of change records, what undo and redo put back, and where steps end.
#include <gtest/gtest.h>

#include "desktop/model/History.h"
#include "desktop/windows/FormFile.h"
#include "frame/Form.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

using testing::DesktopTest;

/// Everything the observer is told, as lines.
struct Listener : ChangeObserver {
  std::vector<std::string> told;
  bool watches(const Window& w) const override { return !w.isTool; }
  void propertyChanged(Window&, Object& o, const std::string& prop, std::optional<Value> before,
                       std::optional<Value> after) override {
    auto t = [](const std::optional<Value>& v) { return v ? valueText(*v) : std::string("-"); };
    told.push_back(o.name + " " + prop + " " + t(before) + " > " + t(after));
  }
  void objectAdded(Window&, Object& o) override { told.push_back("added " + o.name); }
  void objectDeleting(Window&, Object& o) override { told.push_back("deleting " + o.name); }
  void dataModelChanged(Window&, const std::vector<std::string>& before) override {
    told.push_back("data model of " + std::to_string(before.size()));
  }
};

std::string propOf(const std::string& obj, const std::string& p) {
  Form f;
  f.attach("Orders");
  return f(obj).getPropertyAsString(p);
}

/// The names of the window's objects in the host's enumeration order.
std::vector<std::string> order(Desktop& d) {
  std::vector<std::string> out;
  Window& w = d.window("Orders");
  for (ObjId id : d.objectOrder(w)) out.push_back(w.objects.at(id).name);
  return out;
}

// A written value's edit keeps each kind of value, and "not set", exactly as it was given:
// through a copy, a move and an assignment, texts on both sides of the length kept in place.
TEST(PropertyEditTest, EachKindOfValueComesBackAsItWasGiven) {
  const std::string sixteen(16, 'x'), seventeen = std::string(16, 'y') + "\xc3\xa9";
  const std::optional<Value> values[] = {std::nullopt,        Value{},           Value{true},
                                         Value{false},        Value{std::int64_t{-32768}},
                                         Value{11.71875},     Value{std::string()},
                                         Value{sixteen},      Value{seventeen},
                                         Value{Point{-5, 1440}}, Value{std::string("Arial\0x", 7)}};
  for (const auto& before : values)
    for (const auto& after : values) {
      history::PropertyEdit e(7, 3, std::optional<Value>(before), std::optional<Value>(after));
      const history::PropertyEdit copied(e);
      history::PropertyEdit moved(std::move(e));
      history::PropertyEdit assigned(1, 1, Value{seventeen}, std::nullopt);
      assigned = copied;
      const history::PropertyEdit* kept[] = {&copied, &moved, &assigned};
      for (const history::PropertyEdit* p : kept) {
        EXPECT_EQ(p->object(), 7);
        EXPECT_EQ(p->prop(), 3);
        EXPECT_EQ(p->side(false), before);
        EXPECT_EQ(p->side(true), after);
      }
    }
}

// The observer hears the value an object kept before (none: the class default) and after,
// under the name it is put back by; the selection and a write that changes nothing are no
// change.
TEST_F(DesktopTest, TheObserverHearsOldAndNewValuesOfEachWrite) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Field", "#Field3", "", {});
  desk.addObject("Orders", "TableFrame", "", "", {});
  Window& w = desk.window("Orders");
  Properties props(desk.model(), "5.0", {});
  Listener l;
  props.observe(&l);
  const struct {
    ObjId obj;
    const char* prop;
    const char* text;
  } writes[] = {
      {3, "color", "Red"}, {3, "Color", "Red"}, {3, "Select", "True"}, {3, "Name", "custNo"},
      {3, "Value", "12"},  {4, "NCols", "3"},   {4, "CurrentColumn", "3"}, {4, "Color", "Bogus"},
  };
  for (const auto& c : writes) props.write(w, w.objects.at(c.obj), c.prop, PropertyInput(std::string(c.text)));
  EXPECT_EQ(l.told, (std::vector<std::string>{
                        "#Field3 Color - > 255",
                        "custNo Name #Field3 > custNo",
                        "custNo Value - > 12",
                        "#TableFrame4 NCols 1440 1440 > 1440 1440 1440",
                        "#TableFrame4 CurrentColumn - > 3",
                    }));
  EXPECT_TRUE(props.unset(w, w.objects.at(3), "COLOR"));
  EXPECT_FALSE(props.unset(w, w.objects.at(3), "Color"));
  EXPECT_EQ(l.told.back(), "custNo Color 255 > -");
}

// Each kind of change comes back with undo and goes again with redo: a value set for the first
// time goes back to the class default, a name, a table frame's columns through fewer and back,
// a deleted table frame with its record and fields in their place, the data model.
TEST_F(DesktopTest, UndoPutsBackEachKindOfChangeAndRedoMakesItAgain) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Field", "#Field3", "", {});
  desk.addObject("Orders", "TableFrame", "", "", {});
  desk.addObject("Orders", "Field", "", "#Record5", {});
  desk.addObject("Orders", "Text", "", "", {});
  desk.setProp("Orders", "#TableFrame4", "CurrentColumn", "2");
  desk.setProp("Orders", "#TableFrame4", "ColumnWidth", "700");
  desk.endGesture();
  Form f;
  ASSERT_TRUE(f.attach("Orders"));
  const std::vector<std::string> before = order(desk);
  const auto steps = desk.window("Orders").history.undoable();

  desk.setProp("Orders", "#Field3", "Color", "Red");
  desk.setProp("Orders", "#Field3", "Name", "custNo");
  desk.setProp("Orders", "#TableFrame4", "NCols", "1");
  desk.dataModel("Orders", {":WORK:ORDERS.DB"});
  desk.deleteObject("Orders", "#TableFrame4");
  desk.endGesture();
  EXPECT_EQ(desk.window("Orders").history.undoable(), steps + 1) << "one gesture, one step";

  ASSERT_TRUE(desk.undo("Orders"));
  EXPECT_EQ(order(desk), before);
  EXPECT_EQ(f("#Field3").getPropertyAsString("Color"), "White");
  EXPECT_FALSE(desk.window("Orders").objects.at(3).isSet("Color")) << "not set, as before";
  EXPECT_EQ(f("#TableFrame4").getPropertyAsString("NCols"), "2");
  EXPECT_EQ(f("#TableFrame4").getPropertyAsString("ColumnWidth"), "700");
  EXPECT_TRUE(desk.window("Orders").dataModel.empty());

  ASSERT_TRUE(desk.redo("Orders"));
  EXPECT_EQ(f("custNo").getPropertyAsString("Color"), "Red");
  EXPECT_EQ(order(desk), (std::vector<std::string>{"#Page2", "custNo", "#Text7"}));
  EXPECT_EQ(desk.window("Orders").dataModel, std::vector<std::string>{":WORK:ORDERS.DB"});
  EXPECT_EQ(desk.window("Orders").history.redoable(), 0u);
  EXPECT_FALSE(desk.redo("Orders"));
}

// A gesture of many writes (a run over a large form makes a million) is undone newest first
// and done again oldest first, across every block its edits take.
TEST_F(DesktopTest, AStepOfManyEditsIsUndoneNewestFirstAndRedoneOldestFirst) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Field", "#Field3", "", {});
  desk.endGesture();
  const std::string start = propOf("#Field3", "Position");
  const std::size_t edits = desk.window("Orders").history.edits();
  for (int i = 1; i <= 3000; ++i) desk.setProp("Orders", "#Field3", "Position", "(" + std::to_string(i) + ",7)");
  desk.addObject("Orders", "Box", "", "", {});
  desk.setProp("Orders", "#Field3", "Position", "(1,1)");
  desk.endGesture();
  EXPECT_EQ(desk.window("Orders").history.edits(), edits + 3002);
  ASSERT_TRUE(desk.undo("Orders"));
  EXPECT_EQ(propOf("#Field3", "Position"), start);
  EXPECT_EQ(desk.window("Orders").objects.size(), 3u) << "the box taken away";
  ASSERT_TRUE(desk.redo("Orders"));
  EXPECT_EQ(propOf("#Field3", "Position"), "(1,1)");
  EXPECT_EQ(desk.window("Orders").objects.size(), 4u);
}

// An object taken away by undo keeps its number: the next object takes a new one, so nothing
// that refers to the old object by number meets the new one; a new change after an undo
// leaves nothing to redo.
TEST_F(DesktopTest, UndoOfAnAddKeepsItsNumberFromOthers) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Field", "", "", {{"Color", "Red"}});
  desk.endGesture();
  ASSERT_TRUE(desk.undo("Orders"));
  EXPECT_EQ(desk.window("Orders").objects.size(), 2u);
  EXPECT_EQ(desk.addObject("Orders", "Box", "", "", {}), ObjId{4});
  desk.endGesture();
  EXPECT_EQ(desk.window("Orders").history.redoable(), 0u);
}

// Reset takes a value off the object, as one change like any other.
TEST_F(DesktopTest, ResetPutsTheClassDefaultBackAsAChange) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Field", "#Field3", "", {{"Color", "Red"}});
  desk.endGesture();
  desk.resetProp("Orders", "#Field3", "color");
  desk.endGesture();
  EXPECT_EQ(propOf("#Field3", "Color"), "White");
  EXPECT_FALSE(desk.window("Orders").objects.at(3).isSet("Color"));
  EXPECT_THROW(desk.resetProp("Orders", "#Field3", "Color"), DesktopError);
  ASSERT_TRUE(desk.undo("Orders"));
  EXPECT_EQ(propOf("#Field3", "Color"), "Red");
}

// The modified flag: set by a change, cleared by a save, set again by undo away from the saved
// state and cleared by redo back to it; a form read from a file starts unmodified and with
// nothing to undo.
TEST_F(DesktopTest, TheModifiedFlagFollowsTheSavedState) {
  desk.openDocument("form", "Orders");
  EXPECT_FALSE(desk.modified("Orders"));
  desk.addObject("Orders", "Field", "#Field3", "", {});
  EXPECT_TRUE(desk.modified("Orders")) << "before the gesture ends too";
  desk.endGesture();
  const auto file = dir.path() / "orders.form.json";
  saveFormFile(desk, desk.window("Orders").id, file);
  EXPECT_FALSE(desk.modified("Orders"));
  desk.setProp("Orders", "#Field3", "Color", "Red");
  desk.endGesture();
  EXPECT_TRUE(desk.modified("Orders"));
  desk.undo("Orders");
  EXPECT_FALSE(desk.modified("Orders"));
  desk.undo("Orders");
  EXPECT_TRUE(desk.modified("Orders"));
  desk.redo("Orders");
  EXPECT_FALSE(desk.modified("Orders"));
  desk.select("Orders", {"#Field3"});
  EXPECT_FALSE(desk.modified("Orders")) << "selecting changes nothing";

  desk.close("Orders");
  loadFormFile(desk, file);
  EXPECT_FALSE(desk.modified("Orders"));
  EXPECT_EQ(desk.window("Orders").history.undoable(), 0u);
}

// Only a window that holds a form object keeps a history; asking another for undo is an error
// that names it.
TEST_F(DesktopTest, OnlyWindowsWithAFormKeepAHistory) {
  desk.openDocument("form", "Orders");
  EXPECT_THROW(desk.undo("Nowhere"), DesktopError);
  desk.openDocument("window", "Table : ORDERS.DB");
  EXPECT_THROW(desk.undo("Table : ORDERS.DB"), DesktopError);
}

}  // namespace
}  // namespace deskside
