// SortableListField on the lists of a small tool window: filling, searching, trimming,
// sorting (also 100,000 lines) and the click that moves an item to the partner list.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "frame/SortableListField.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

using testing::DesktopTest;
using Lines = std::vector<std::string>;

// Two list fields, "a" and "b"; a click moves an item from a to the end of b, or from b back
// into a, sorted.
class ListsTool : public Tool {
 public:
  SortableListField a, b;
  ToolWindow build() override {
    ToolWindow w;
    w.layout.title = "Lists";
    w.layout.width = w.layout.pageWidth = 3000;
    w.layout.height = w.layout.pageHeight = 3000;
    for (const char* name : {"a", "b"}) {
      LayoutObject f = LayoutObject::placed("Field", name, "", 100, 100, 1200, 1200);
      f.kind = FieldKind::list;
      f.listName = std::string(name) + "List";
      w.layout.objects.push_back(f);
    }
    for (auto [name, list] : {std::pair{"a", &a}, std::pair{"b", &b}}) {
      w.on(name, EventKind::open, [field = list](Event& e) {
        field->open(e);
        field->empty();
      });
    }
    w.on("a", EventKind::mouseClick, [this](Event&) { a.moveClickedTo(b, false); });
    w.on("b", EventKind::mouseClick, [this](Event&) { b.moveClickedTo(a, true); });
    return w;
  }
};

class SortableListTest : public DesktopTest {
 protected:
  SortableListTest() {
    auto t = std::make_unique<ListsTool>();
    tool = t.get();
    desk.openTool("LISTS", std::move(t));
  }
  SortableListField& a() { return tool->a; }
  void fill(const Lines& items) {
    for (auto& s : items) a().addLast(s);
  }
  Lines linesOf(const char* list = "a") { return lines("Lists", list); }
  long highlight(const char* list = "a") {
    Window& w = desk.window("Lists");
    return desk.listOf(w, desk.object(w, list))->selection;
  }
  ListsTool* tool;
};

TEST_F(SortableListTest, AddLastAppendsAndHighlightsButAStringWithoutValueAddsNothing) {
  a().addLast("x");
  a().addLast(std::string());  // an empty string is an item
  a().addLast(std::nullopt);
  EXPECT_EQ(linesOf(), (Lines{"x", ""}));
  EXPECT_EQ(highlight(), 2);
  EXPECT_EQ(a().size(), 2);
}

// Each sort, over a table of lists: the same ascending sequence of texts, by character code.
TEST_F(SortableListTest, BothSortsGiveTheAscendingSequence) {
  struct Case {
    Lines in, out;
  };
  const std::vector<Case> cases = {
      {{"b"}, {"b"}},
      {{"a", "b", "c"}, {"a", "b", "c"}},
      {{"c", "b", "a"}, {"a", "b", "c"}},
      {{"b", "a", "b", "a", "b"}, {"a", "a", "b", "b", "b"}},
      {{"x", "x", "x", "x"}, {"x", "x", "x", "x"}},
      {{"b", "", "a", ""}, {"", "", "a", "b"}},
      {{"b", "B", "a", "A", "_"}, {"A", "B", "_", "a", "b"}},  // character codes: capitals first
      {{"Name 10", "Name 2", "Name 1"}, {"Name 1", "Name 10", "Name 2"}},
      {{"m", "k", "z", "a", "m", "q", "b", "m", "c"}, {"a", "b", "c", "k", "m", "m", "m", "q", "z"}},
  };
  for (SmallInt type : {SmallInt(1), SmallInt(2), SmallInt(0)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "type " << type << ", " << ::testing::PrintToString(c.in));
      a().empty();
      fill(c.in);
      a().self.setValue("kept");
      a().sortList(type);
      EXPECT_EQ(linesOf(), c.out);
      EXPECT_EQ(highlight(), 1);
      EXPECT_EQ(a().self.value(), "kept") << "sorting leaves the field's value alone";
    }
  }
}

TEST_F(SortableListTest, SortingAnEmptyListChangesNothingAndHighlightsNothing) {
  for (SmallInt type : {SmallInt(1), SmallInt(2)}) {
    a().sortList(type);
    EXPECT_TRUE(linesOf().empty());
    EXPECT_EQ(highlight(), 0);
  }
}

// Both sorts on 100,000 lines in order and in reverse: no crash, no exhausted stack, and the
// right order. (The quicksort as first described recursed once per line on such input.)
TEST_F(SortableListTest, HundredThousandLinesInOrderAndInReverseSortWithBothSorts) {
  Lines ascending;
  for (int i = 0; i < 100000; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "field%06d", i);
    ascending.push_back(buf);
  }
  Lines descending(ascending.rbegin(), ascending.rend());
  Window& w = desk.window("Lists");
  Object* list = desk.listOf(w, desk.object(w, "a"));
  for (SmallInt type : {SmallInt(1), SmallInt(2)})
    for (const Lines* input : {&ascending, &descending}) {
      list->items = *input;
      a().sortList(type);
      EXPECT_TRUE(list->items == ascending) << "type " << type;
    }
}

TEST_F(SortableListTest, QuicksortOfManyEqualAndFewDistinctLines) {
  Window& w = desk.window("Lists");
  Object* list = desk.listOf(w, desk.object(w, "a"));
  Lines in;
  for (int i = 0; i < 50000; ++i) in.push_back(i % 7 == 0 ? "b" : i % 3 == 0 ? "c" : "a");
  Lines sorted = in;
  std::sort(sorted.begin(), sorted.end());
  list->items = in;
  a().sortList(2);
  EXPECT_TRUE(list->items == sorted);
  list->items.assign(50000, "same");
  a().sortList(2);
  EXPECT_EQ(list->items, Lines(50000, "same"));
}

TEST_F(SortableListTest, ContainsFindsTheLowestPositionAndKeepsTheHighlight) {
  EXPECT_EQ(a().contains("x"), 0);
  EXPECT_EQ(highlight(), 0);
  fill({"a", "x", "b", "x"});
  a().uiList.setSelection(3);
  EXPECT_EQ(a().contains("x"), 2);
  EXPECT_EQ(a().contains("missing"), 0);
  EXPECT_EQ(a().contains(""), 0);
  EXPECT_EQ(highlight(), 3);
}

TEST_F(SortableListTest, RemoveSelected) {
  struct Case {
    Lines in;
    long highlight;
    Lines out;
    long highlightAfter;
  };
  const std::vector<Case> cases = {
      {{}, 0, {}, 0},                          // empty list
      {{"a", "b"}, 0, {"a", "b"}, 0},          // nothing highlighted
      {{"a", "b", "c", "d"}, 2, {"a", "c", "d"}, 2},
      {{"a", "b", "c"}, 1, {"b", "c"}, 1},
      {{"a", "b", "c"}, 3, {"a", "b"}, 2},     // the last: only dropped
      {{"only"}, 1, {}, 0},
      {{"x", "x", "y"}, 2, {"x", "y"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.in) + " at " + std::to_string(c.highlight));
    a().empty();
    fill(c.in);
    a().uiList.setSelection(c.highlight);
    a().removeSelected();
    EXPECT_EQ(linesOf(), c.out);
    EXPECT_EQ(highlight(), c.highlightAfter);
  }
}

TEST_F(SortableListTest, ReplaceSelectedOnlyOverAHighlightedItem) {
  EXPECT_FALSE(a().replaceSelected("x")) << "empty list";
  fill({"a", "b"});
  a().uiList.setSelection(0);
  EXPECT_FALSE(a().replaceSelected("x")) << "nothing highlighted";
  a().uiList.setSelection(2);
  EXPECT_FALSE(a().replaceSelected(std::nullopt));
  EXPECT_EQ(linesOf(), (Lines{"a", "b"}));
  EXPECT_TRUE(a().replaceSelected("B"));
  EXPECT_EQ(linesOf(), (Lines{"a", "B"}));
  EXPECT_EQ(highlight(), 2);
}

// Clicking C, A, B in the first list leaves them in the second in the order of the clicks;
// clicking A there puts it back into the first list in sorted place.
TEST_F(SortableListTest, ClickToMoveKeepsTheClickOrderAndSortsOnTheWayBack) {
  fill({"A", "B", "C", "D"});
  desk.click("Lists", "a", 3, false, false);  // C
  desk.click("Lists", "a", 1, false, false);  // A
  desk.click("Lists", "a", 1, false, false);  // B
  EXPECT_EQ(linesOf("b"), (Lines{"C", "A", "B"}));
  EXPECT_EQ(linesOf("a"), (Lines{"D"}));
  EXPECT_EQ(highlight("a"), 1);
  desk.click("Lists", "b", 2, false, false);  // A
  EXPECT_EQ(linesOf("b"), (Lines{"C", "B"}));
  EXPECT_EQ(linesOf("a"), (Lines{"A", "D"}));
  EXPECT_EQ(highlight("b"), 1);
}

TEST_F(SortableListTest, ClickingTheOnlyItemLeavesTheListEmpty) {
  fill({"only"});
  desk.click("Lists", "a", 1, false, false);
  EXPECT_TRUE(linesOf("a").empty());
  EXPECT_EQ(linesOf("b"), (Lines{"only"}));
  EXPECT_EQ(highlight("a"), 0);
  // A click on the empty list moves nothing.
  desk.click("Lists", "a", 0, false, false);
  EXPECT_EQ(linesOf("b"), (Lines{"only"}));
}

// After a move the field's value still names the item that left; a click beside the items
// then must not copy that one and drop the highlighted other.
TEST_F(SortableListTest, AClickBesideTheItemsMovesNothing) {
  fill({"A", "B", "C"});
  desk.click("Lists", "a", 2, false, false);
  desk.click("Lists", "a", 0, false, false);
  EXPECT_EQ(linesOf("a"), (Lines{"A", "C"}));
  EXPECT_EQ(linesOf("b"), (Lines{"B"}));
}

}  // namespace
}  // namespace deskside
