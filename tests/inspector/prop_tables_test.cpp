// The shipped :PROP: tables against the host they describe: every class-table row names a
// property the embedded desktop really has, in the versions the table claims, with the access
// letter of the host's class table; every property of every class has its row; the constant
// groups, definitions, pick lists and settings cover what the inspector looks up.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "frame/Data.h"
#include "frame/Interaction.h"
#include "frame/Text.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

using testing::DesktopTest;

using Record = std::map<std::string, std::string>;

// Shared ground for the table tests: each test reads shipped tables through read() and compares
// them with the model of the running desktop. Most comparisons go both ways, from row to model and
// from model to row, so a stale row fails as surely as a missing one.
class PropTablesTest : public DesktopTest {
 protected:
  /// Every record of a shipped table, fields by name, in key order.
  std::vector<Record> read(const std::string& table, std::vector<std::string>* fields = nullptr) {
    TCursor tc;
    // An expectation rather than an assertion, because gtest's ASSERT macros need a void function.
    // A failed open is recorded with the table's name and the reading goes on.
    EXPECT_TRUE(tc.open(":PROP:" + table)) << table;
    Array<String> names;
    tc.enumFieldNames(names);
    if (fields) *fields = names.items();
    std::vector<Record> out;
    tc.scan([&] {
      Record r;
      // Every field of the table becomes a key, even when its text is empty. A later r.at()
      // therefore throws, and fails the test, only when the table lacks that field.
      for (const auto& n : names) r[n] = tc.text(n);
      out.push_back(r);
    });
    return out;
  }
};

/// Every class name the host reports for an object, with the class table it follows: each
/// class by its own name, and the form object of a running form or report by the name of its
/// view ("FormData", "ReportPrint", "ReportData").
std::map<std::string, const ClassDef*> reportedClasses(Desktop& desk) {
  std::map<std::string, const ClassDef*> out;
  // Bound by reference because the map keeps the address: it has to point into the model's own
  // class list, as a copy would be gone after each turn of the loop.
  for (const ClassDef& c : desk.model().classes()) out[c.name] = &c;
  const struct {
    const char* kind;
    const char* mode;
  } views[] = {{"form", "run"}, {"report", "print"}, {"report", "data"}};
  for (const auto& v : views) {
    Window& w = desk.window(desk.openDocument(v.kind, std::string("View ") + v.kind + v.mode, v.mode));
    // The key is the name the host reports for the view, the value the definition of the form
    // object's own class. Such a name is thus a second key to an existing definition, and the
    // tables need a full set of rows under it too.
    out[desk.getPropertyAsString(w.id, w.formObj, "Class")] = desk.model().cls(w.formObject().cls);
  }
  return out;
}

// The letters are easily misread: "W" marks a property that can only be read, "B" one that can be
// read and written. Any other access gives an empty field.
std::string letter(Access a) {
  return a == Access::ReadWrite ? "B" : a == Access::ReadOnly ? "W" : "";
}

// Cuts at the last dot: "Font.Color" gives "Color", and a name without a dot, such as "Color",
// comes back whole.
std::string lastComponent(const std::string& name) {
  auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

// Each class table holds the rows of one version set, with the access fields that set has.
TEST_F(PropTablesTest, ClassTablesMatchTheHostClassTable) {
  struct Table {
    const char* name;
    int versions;
    std::vector<std::string> accessFields;
  };
  const Table tables[] = {
      {"COMMCLAS", vBoth, {"Readonly 45", "Readonly 50"}},
      {"EXCLUS50", v50, {"Readonly 50"}},
      {"EXCLUS45", v45, {"Readonly 45"}},
  };
  const auto classes = reportedClasses(desk);
  // Kept across all three tables, so a property listed in both COMMCLAS and EXCLUS50 counts as a
  // duplicate just like one listed twice in a single table.
  std::set<std::pair<std::string, std::string>> listed;
  for (const Table& t : tables) {
    std::vector<std::string> fields;
    auto rows = read(t.name, &fields);
    std::vector<std::string> expectFields{"ClassName", "PropertyName"};
    expectFields.insert(expectFields.end(), t.accessFields.begin(), t.accessFields.end());
    expectFields.insert(expectFields.end(), {"GRAPH", "Ambidextrous"});
    // The order of the fields matters as well as their names, since rows are also appended by
    // position.
    EXPECT_EQ(fields, expectFields) << t.name;
    for (const Record& r : rows) {
      const std::string where = std::string(t.name) + " " + r.at("ClassName") + "." + r.at("PropertyName");
      ASSERT_TRUE(classes.count(r.at("ClassName"))) << where << ": the host reports no such class";
      const ClassDef* cls = classes.at(r.at("ClassName"));
      const PropDef* p = nullptr;
      for (const auto& candidate : cls->props)
        if (candidate.name == r.at("PropertyName")) p = &candidate;
      // Has to stop the test here, because the checks below dereference p.
      ASSERT_NE(p, nullptr) << where << ": the class has no such property";
      // Equality, not overlap: a property found in both versions fails if its row stands in
      // EXCLUS50, though 5.0 has it.
      EXPECT_EQ(p->versions, t.versions) << where << ": listed in the wrong version table";
      for (const auto& f : t.accessFields) EXPECT_EQ(r.at(f), letter(p->access)) << where << " " << f;
      EXPECT_TRUE(listed.insert({r.at("ClassName"), p->name}).second) << where << ": listed twice";
    }
  }
  // The opposite direction: every property of every reported class name, view names included, must
  // have been met in some table.
  for (const auto& [name, c] : classes)
    for (const PropDef& p : c->props) EXPECT_TRUE(listed.count({name, p.name})) << name << "." << p.name << " has no row";
}

// The two classes whose sheets are written down as the reference for the tables.
TEST_F(PropTablesTest, FormAndTableFrameRowsAreTheReferenceOnes) {
  struct Case {
    const char* cls;
    const char* common;
    const char* only50;
  };
  const Case cases[] = {
      {"Form",
       "Arrived R, AutoAppend RW, BlankRecord R, Border RW, Caption RW, Class R, ContainerName R, ControlMenu RW, "
       "Deleted R, DesignModified RW, DesktopForm RW, DialogForm RW, DialogFrame RW, Editing R, FieldView R, First R, "
       "FlyAway R, Focus R, FullName R, FullSize R, HorizontalScrollBar RW, Inserting R, Locked R, Manager R, "
       "MaximizeButton RW, MemoView R, MinimizeButton RW, Modal RW, MouseActivate RW, NRecords R, Name RW, Next R, "
       "PersistView R, Position RW, Prev R, RecNo R, Refresh R, Scroll RW, SeqNo R, Size R, SizeToFit RW, "
       "StandardMenu RW, TableName R, ThickFrame RW, Title RW, Touched RW, VerticalScrollBar RW",
       "FrameObjects, GridValue, GroupObjects, Margins.Bottom, Margins.Left, Margins.Right, Margins.Top, PageSize, "
       "PageTiling, PrinterDocument, RefreshOption, RemoveGroupRepeats, SeeMouseMove, ShowGrid, SnapToGrid"},
      {"TableFrame",
       "Arrived R, AutoAppend RW, BlankRecord R, Breakable RW, Class R, Color RW, ContainerName R, DeleteWhenEmpty RW, "
       "Deleted R, Design.ContainObjects RW, Design.PinHorizontal RW, Design.PinVertical RW, Design.Selectable RW, "
       "Design.SizeToFit RW, Editing R, First R, FitHeight RW, FitWidth RW, FlyAway R, Focus R, FullName R, "
       "FullSize R, Grid.Color RW, Grid.GridStyle RW, Grid.RecordDivider RW, HorizontalScrollBar RW, Inserting R, "
       "Locked R, Manager R, NCols RW, NRecords R, NRows RW, Name RW, Next R, Owner R, Pattern.Color RW, "
       "Pattern.Style RW, PinHorizontal RW, PinVertical RW, Position RW, Prev R, Readonly R, RecNo R, Refresh R, "
       "RowNo R, Scroll RW, Select RW, SeqNo R, Size RW, TableName RW, Touched RW, Translucent RW, "
       "VerticalScrollBar RW, Visible RW",
       "AttachedHeader, BottomBorder, ColumnPosition, ColumnWidth, CurrentColumn, CurrentRow, DeleteColumn, "
       "FirstRow, Header, InsertColumn, LeftBorder, NextTabStop, RepeatHeader, RightBorder, TopBorder, "
       "WideScrollBar"},
  };
  // Turns the table letter into the code used in the reference strings. An empty or unknown letter
  // becomes "?", which matches no reference entry.
  auto code = [](const std::string& l) { return l == "B" ? "RW" : l == "W" ? "R" : "?"; };
  auto rowsOf = [&](const char* table, const std::string& cls) {
    std::vector<Record> out;
    for (auto& r : read(table))
      if (r.at("ClassName") == cls) out.push_back(r);
    return out;
  };
  for (const Case& c : cases) {
    std::string common, only50;
    // Rows are joined in the order read, so the reference strings also pin the key order. Capitals
    // sort before small letters there: "NRecords" precedes "Name", and "DeleteWhenEmpty" precedes
    // "Deleted".
    for (auto& r : rowsOf("COMMCLAS", c.cls))
      common += (common.empty() ? "" : ", ") + r.at("PropertyName") + " " + code(r.at("Readonly 50"));
    for (auto& r : rowsOf("EXCLUS50", c.cls)) only50 += (only50.empty() ? "" : ", ") + r.at("PropertyName");
    EXPECT_EQ(common, c.common) << c.cls;
    EXPECT_EQ(only50, c.only50) << c.cls;
    EXPECT_TRUE(rowsOf("EXCLUS45", c.cls).empty()) << c.cls;
  }
}

TEST_F(PropTablesTest, EveryConstantPropertyHasItsGroupAndColoursShareOneRow) {
  std::map<std::string, std::string> matches;
  for (auto& r : read("MATCHES")) {
    EXPECT_TRUE(matches.emplace(r.at("PropertyName"), r.at("GroupName")).second) << r.at("PropertyName");
  }
  std::set<std::string> used;
  for (const ClassDef& c : desk.model().classes())
    for (const PropDef& p : c.props) {
      if (p.type != PropType::Constant) continue;
      // "Frame.Color" and "Pattern.Color" are both looked up as "Color", while "Frame.Style" keeps
      // its full name. The group comparison below therefore also requires all colour properties to
      // share one group.
      const std::string key = lastComponent(p.name) == "Color" ? "Color" : p.name;
      // Checked before matches[key], which would otherwise insert an empty row that the loop over
      // matches then visits.
      ASSERT_TRUE(matches.count(key)) << p.name << " has no MATCHES row";
      EXPECT_EQ(matches[key], p.group) << p.name;
      used.insert(key);
    }
  for (auto& [name, group] : matches) {
    EXPECT_TRUE(used.count(name)) << "MATCHES row " << name << " names no constant property";
    EXPECT_TRUE(lastComponent(name) != "Color" || name == "Color") << name << ": colours go under \"Color\"";
  }
}

TEST_F(PropTablesTest, EveryPropertyHasADefinition) {
  std::map<std::string, Record> defs;
  for (auto& r : read("PROPERTI")) defs[r.at("PropertyName")] = r;
  // A set, since many classes share a property and one definition serves them all.
  std::set<std::string> names;
  for (const ClassDef& c : desk.model().classes())
    for (const PropDef& p : c.props) names.insert(p.name);
  for (const auto& n : names) {
    ASSERT_TRUE(defs.count(n)) << n << " has no definition";
    EXPECT_FALSE(isBlank(defs[n].at("PropertyNote"))) << n;
  }
  for (auto& [n, r] : defs) EXPECT_TRUE(names.count(n)) << "PROPERTI defines " << n << ", which no class has";
}

// The pick lists hold, in table order, the texts the host takes for properties of that kind.
TEST_F(PropTablesTest, PickListsHoldTheirValuesInOrder) {
  auto values = [&](const char* table) {
    std::vector<std::string> out;
    for (auto& r : read(table)) out.push_back(r.at("PropertyValue"));
    return out;
  };
  // Compared as ordered lists because a popup offers its entries in this order.
  EXPECT_EQ(values("TRUEFALS"), (std::vector<std::string>{"True", "False"}));
  EXPECT_EQ(values("READWRIT"), (std::vector<std::string>{"ReadOnly", "ReadWrite"}));
  EXPECT_EQ(values("RITELEFT"), (std::vector<std::string>{"Left", "Right", "Center"}));
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Field", "#Field3", "", {});
  // Writing each text to a real object shows that the host accepts it; a refused value would
  // throw.
  for (const auto& v : values("TRUEFALS")) EXPECT_NO_THROW(desk.setProp("Orders", "#Field3", "Visible", v)) << v;
  for (const auto& v : values("RITELEFT")) EXPECT_NO_THROW(desk.setProp("Orders", "#Field3", "Alignment", v)) << v;
}

TEST_F(PropTablesTest, SettingsHoldOneSoundDefaultPerKey) {
  // Rows are counted apart from their values, because the value map alone would hide a repeated
  // key.
  std::map<std::string, int> seen;
  std::map<std::string, std::string> value;
  for (auto& r : read("SAVEOPT")) {
    ++seen[r.at("Setting")];
    value[r.at("Setting")] = r.at("Value");
  }
  for (const char* key : {"PollingFrequency", "DisplayConstants", "ObjectPolled", "ArrivedList", "Colors",
                          "PositionStatus", "LearningMode"})
    EXPECT_EQ(seen[key], 1) << key;
  // Rejects settings beyond the seven named above.
  EXPECT_EQ(seen.size(), 7u);
  double ms;
  // ms has no value until the conversion succeeds, so the range checks must not run after a
  // failure. Zero is out of range, 32767 is still allowed.
  ASSERT_TRUE(toNumber(value["PollingFrequency"], ms));
  EXPECT_GT(ms, 0);
  EXPECT_LE(ms, 32767);
  EXPECT_NE(desk.model().cls(value["ArrivedList"]), nullptr);
}

// The host catalogues are written by the inspector's first start, never shipped.
TEST_F(PropTablesTest, CataloguesAreNotShipped) {
  // This test opens no inspector, so the catalogues have had no first start to write them.
  EXPECT_FALSE(isFile(":PROP:UICONST.DB"));
  EXPECT_FALSE(isFile(":PROP:UICLASS.DB"));
}

}  // namespace
}  // namespace deskside
