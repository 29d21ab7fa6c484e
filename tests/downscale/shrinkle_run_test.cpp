// The rescaling run driven from Shrinkle's window: geometry, thicknesses, font sizes, table
// frames and their records, switches, fixed fonts with their notices, and the objects a run
// leaves alone.
#include <gtest/gtest.h>

#include "tests/downscale/ShrinkleFixture.h"

namespace deskside {
namespace {

using testing::ShrinkleTest;

class ShrinkleRunTest : public ShrinkleTest {
 protected:
  ShrinkleRunTest() { desk.openDocument("form", "Orders"); }
  void add(const std::string& cls, const std::string& name, std::vector<std::pair<std::string, std::string>> props,
           const std::string& in = "") {
    desk.addObject("Orders", cls, name, in, props);
  }
  std::string of(const std::string& obj, const std::string& p) { return prop("Orders", obj, p); }
  struct Expected {
    const char* obj;
    const char* prop;
    const char* value;
  };
  /// Each property of the table reads its value.
  void expectProps(std::initializer_list<Expected> cases) {
    for (const Expected& c : cases) EXPECT_EQ(of(c.obj, c.prop), c.value) << c.obj << " " << c.prop;
  }
  std::vector<long> columns(const std::string& obj) {
    Window& w = desk.window("Orders");
    return desk.object(w, obj).columnWidths;
  }
  /// A table frame with two columns and a field in its record; gives the record's full name.
  std::string tableFrame() {
    add("TableFrame", "tf", {{"Position", "(500,3000)"}, {"Size", "(4000,1000)"}});
    const std::string record = of("tf", "First");
    add("Field", "cell", {{"Position", "(1440,30)"}, {"Size", "(1440,300)"}, {"Font.Size", "10"}}, record);
    return record;
  }
};

TEST_F(ShrinkleRunTest, ScalesGeometryThicknessesAndFontSizes) {
  add("Box", "box", {{"Position", "(1000,2000)"}, {"Size", "(3000,1500)"}, {"Frame.Thickness", "15"}});
  add("Field", "field", {{"Position", "(1965,585)"}, {"Size", "(1440,360)"}, {"Font.Size", "10"}, {"Frame.Thickness", "20"}},
      "box");
  add("Text", "text", {{"Position", "(101,0)"}, {"Size", "(1000,250)"}, {"Font.Size", "12"}});
  add("Line", "line", {{"Position", "(0,700)"}, {"Size", "(5000,0)"}, {"Thickness", "15"}});
  add("Ellipse", "ellipse", {{"Size", "(800,800)"}, {"Line.Thickness", "30"}});
  openAndTick();
  rescale("0.8");
  expectProps({
      {"box", "Position", "(800,1600)"},      {"box", "Size", "(2400,1200)"},
      {"box", "Frame.Thickness", "12"},       {"field", "Position", "(1572,468)"},
      {"field", "Size", "(1152,288)"},        {"field", "Font.Size", "8"},
      {"field", "Frame.Thickness", "16"},     {"text", "Position", "(81,0)"},
      {"text", "Size", "(800,200)"},          {"text", "Font.Size", "10"},
      {"line", "Position", "(0,560)"},        {"line", "Size", "(4000,0)"},
      {"line", "Thickness", "12"},            {"ellipse", "Size", "(640,640)"},
      {"ellipse", "Line.Thickness", "24"},
  });
  EXPECT_TRUE(takeDialogs().empty()) << "a run reports nothing of the properties an object lacks";
}

TEST_F(ShrinkleRunTest, ATableFrameKeepsItsWidthWhileItsColumnsNarrow) {
  const std::string record = tableFrame();
  openAndTick();
  rescale("0.8");
  EXPECT_EQ(of("tf", "Size"), "(4000,800)");
  EXPECT_EQ(of("tf", "Position"), "(400,2400)");
  EXPECT_EQ(columns("tf"), (std::vector<long>{1152, 1152}));
  // The record itself stands on the table frame, not inside a record: it is scaled whole.
  EXPECT_EQ(of(record, "Size"), "(2304,288)");
}

// The run keeps its horizontal place, and the host lays the record out by the narrowed
// columns: the field stands at the start of its column, the second, after a first of 1152.
TEST_F(ShrinkleRunTest, AnObjectInARecordStaysInItsColumnAsTheColumnsNarrow) {
  tableFrame();
  openAndTick();
  rescale("0.8");
  EXPECT_EQ(of("cell", "Position"), "(1152,24)");
  EXPECT_EQ(of("cell", "Size"), "(1152,240)");
  EXPECT_EQ(of("cell", "Font.Size"), "8");
}

TEST_F(ShrinkleRunTest, ASecondRunReducesAgain) {
  add("Box", "box", {{"Position", "(1440,360)"}, {"Size", "(1440,360)"}});
  openAndTick();
  change();
  EXPECT_EQ(of("box", "Size"), "(1125,281)");
  change();
  EXPECT_EQ(of("box", "Size"), "(879,220)");
  EXPECT_EQ(of("box", "Position"), "(879,220)");
}

// Factor 1 leaves every number as it was but still switches size-to-fit and pinning off, sets
// pictures to best fit and replaces fixed fonts.
TEST_F(ShrinkleRunTest, FactorOneChangesOnlySwitchesPinsMagnificationAndFonts) {
  add("Field", "field",
      {{"Position", "(1965,585)"}, {"Size", "(1441,361)"}, {"Font.Size", "11"}, {"Frame.Thickness", "17"},
       {"Design.SizeToFit", "True"}, {"Design.PinVertical", "True"}, {"Design.PinHorizontal", "True"},
       {"Font.Typeface", "Fixedsys"}});
  add("Bitmap", "picture", {{"Position", "(33,44)"}, {"Size", "(555,666)"}});
  tableFrame();
  openAndTick();
  rescale("1");
  expectProps({
      {"field", "Position", "(1965,585)"},
      {"field", "Size", "(1441,361)"},
      {"field", "Font.Size", "11"},
      {"field", "Frame.Thickness", "17"},
      {"field", "Design.SizeToFit", "False"},
      {"field", "Design.PinVertical", "False"},
      {"field", "Design.PinHorizontal", "False"},
      {"field", "Font.Typeface", "Arial"},
      {"picture", "Magnification", "MagnifyBestFit"},
      {"picture", "Size", "(555,666)"},
      {"cell", "Position", "(1440,30)"},
  });
  EXPECT_EQ(columns("tf"), (std::vector<long>{1440, 1440}));
}

TEST_F(ShrinkleRunTest, AFailedPinStopsTheSecondPinButNotTheOtherSteps) {
  add("Box", "box", {{"Size", "(1000,1000)"}, {"Design.PinVertical", "True"}, {"Design.PinHorizontal", "True"},
                     {"Design.SizeToFit", "True"}});
  desk.refuse("Orders", "box", "Design.PinVertical", true);
  desk.refuse("Orders", "box", "Frame.Thickness", true);
  openAndTick();
  rescale("0.5");
  expectProps({
      {"box", "Design.PinVertical", "True"},
      {"box", "Design.PinHorizontal", "True"},
      {"box", "Design.SizeToFit", "False"},
      {"box", "Frame.Thickness", "15"},
      {"box", "Size", "(500,500)"},
  });
  EXPECT_TRUE(takeDialogs().empty());
}

// A coordinate past the small-integer range fails that object's move, and only that: its size
// and every other object are still reduced.
TEST_F(ShrinkleRunTest, AnObjectPastTheSmallIntegerRangeKeepsItsPlaceAndTheRunGoesOn) {
  add("Box", "low", {{"Position", "(1000,40000)"}, {"Size", "(3000,1500)"}});
  add("Box", "right", {{"Position", "(40000,100)"}, {"Size", "(3000,1500)"}});
  add("Box", "near", {{"Position", "(1000,2000)"}, {"Size", "(3000,1500)"}});
  openAndTick();
  rescale("0.5");
  expectProps({
      {"low", "Position", "(1000,40000)"},
      {"low", "Size", "(1500,750)"},
      {"right", "Position", "(40000,100)"},
      {"right", "Size", "(1500,750)"},
      {"near", "Position", "(500,1000)"},
      {"near", "Size", "(1500,750)"},
  });
  EXPECT_TRUE(takeDialogs().empty());
}

// The form object and the report objects keep their geometry; the page and everything on it
// are reduced.
TEST_F(ShrinkleRunTest, FormAndReportObjectsAreLeftAloneWhileTheirPagesShrink) {
  desk.setProp("Orders", "#Page2", "Size", "(10000,8000)");
  desk.setProp("Orders", "#Form1", "Position", "(300,400)");
  add("Box", "box", {{"Size", "(1000,1000)"}});
  openAndTick();
  rescale("0.8");
  expectProps({
      {"#Form1", "Position", "(300,400)"},
      {"#Form1", "Size", "(1440,360)"},
      {"#Page2", "Size", "(8000,6400)"},
      {"box", "Size", "(800,800)"},
  });

  desk.openDocument("report", "Invoice");
  desk.setProp("Invoice", "#Form1", "Position", "(10,20)");
  desk.addObject("Invoice", "Field", "total", "", {{"Position", "(1000,1000)"}});
  desk.wait(500);
  change();
  EXPECT_EQ(prop("Invoice", "#Form1", "Position"), "(10,20)");
  EXPECT_EQ(prop("Invoice", "total", "Position"), "(800,800)");
}

TEST_F(ShrinkleRunTest, RightAfterOpeningARunUsesTheFirstStepAndShowsNoNotices) {
  add("Text", "text", {{"Size", "(1024,768)"}, {"Font.Typeface", "MS Sans Serif"}});
  openAndTick();
  change();
  EXPECT_EQ(of("text", "Size"), "(800,600)");
  EXPECT_EQ(of("text", "Font.Typeface"), "Arial");
  EXPECT_TRUE(takeDialogs().empty());
}

// Three notices in the order of the objects, each while its object is the only one selected;
// the last one stays selected.
TEST_F(ShrinkleRunTest, EachFixedFontGivesANoticeWhileItsObjectIsTheOnlyOneSelected) {
  add("Box", "box", {});
  add("Text", "a", {{"Font.Typeface", "MS Sans Serif"}}, "box");
  add("Field", "b", {{"Font.Typeface", "Arial"}});
  add("Field", "c", {{"Font.Typeface", "MS Sans Serif"}});
  add("Button", "d", {{"Font.Typeface", "MS Sans Serif"}});
  desk.select("Orders", {"b", "box"});
  openAndTick();
  notices(true);
  std::vector<std::vector<std::string>> selected;
  desk.onDialog = [&](const DialogRecord&) { selected.push_back(selection("Orders")); };
  change();
  EXPECT_EQ(takeDialogs(), (std::vector<std::string>{
                               "info Typeface Change: Changing fixed font MS Sans Serif to Arial on object #Page2.box.a",
                               "info Typeface Change: Changing fixed font MS Sans Serif to Arial on object #Page2.c",
                               "info Typeface Change: Changing fixed font MS Sans Serif to Arial on object #Page2.d",
                           }));
  EXPECT_EQ(selected, (std::vector<std::vector<std::string>>{{"#Page2.box.a"}, {"#Page2.c"}, {"#Page2.d"}}));
  EXPECT_EQ(selection("Orders"), std::vector<std::string>{"#Page2.d"});
  for (const char* o : {"a", "b", "c", "d"}) EXPECT_EQ(of(o, "Font.Typeface"), "Arial") << o;
}

// An object that cannot be deselected (a record has no Select) stays selected beside each
// object whose font is replaced.
TEST_F(ShrinkleRunTest, AnObjectThatCannotBeDeselectedStaysSelected) {
  const std::string record = tableFrame();
  add("Field", "a", {{"Font.Typeface", "System"}});
  add("Field", "b", {{"Font.Typeface", "System"}});
  add("Field", "c", {});
  desk.select("Orders", {record, "c"});
  desk.refuse("Orders", "c", "Select", true);
  openAndTick();
  notices(true);
  std::vector<std::vector<std::string>> selected;
  desk.onDialog = [&](const DialogRecord&) { selected.push_back(selection("Orders")); };
  change();
  EXPECT_EQ(selected, (std::vector<std::vector<std::string>>{{record, "#Page2.c", "#Page2.a"},
                                                             {record, "#Page2.c", "#Page2.b"}}));
}

// Objects that cannot be deselected lead the selection from font to font, the form object
// and another of them behind them; when the selection is changed while a notice is up, the
// next font deselects what is selected then.
TEST_F(ShrinkleRunTest, ObjectsThatStaySelectedLeadTheSelectionUntilItChanges) {
  const std::string record = tableFrame();
  for (const char* f : {"a", "b", "c", "d"}) add("Field", f, {{"Font.Typeface", "System"}});
  for (const char* f : {"x", "y", "z"}) add("Field", f, {});
  desk.select("Orders", {record, "x", "#Form1", "y"});
  desk.refuse("Orders", "x", "Select", true);
  desk.refuse("Orders", "y", "Select", true);
  openAndTick();
  notices(true);
  std::vector<std::vector<std::string>> selected;
  desk.onDialog = [&](const DialogRecord&) {
    selected.push_back(selection("Orders"));
    if (selected.size() == 2) desk.select("Orders", {"z", record, "x", "#Form1", "y", "b"});
  };
  change();
  auto with = [&](const char* last) {
    return std::vector<std::string>{record, "#Page2.x", "#Form1", "#Page2.y", std::string("#Page2.") + last};
  };
  EXPECT_EQ(selected, (std::vector<std::vector<std::string>>{with("a"), with("b"), with("c"), with("d")}));
}

TEST_F(ShrinkleRunTest, OnlyTheFixedFontsAreReplaced) {
  const struct {
    const char* typeface;
    const char* after;
  } cases[] = {
      {"Arial", "Arial"},
      {"Courier New", "Courier New"},
      {"ms sans serif", "ms sans serif"},
      {"MS Sans Serif", "Arial"},
      {"System", "Arial"},
      {"Small Fonts", "Arial"},
      {"V7 Lucida Sans Italic", "Arial"},
  };
  int n = 0;
  for (auto& c : cases) add("Text", "t" + std::to_string(++n), {{"Font.Typeface", c.typeface}});
  openAndTick();
  change();
  n = 0;
  for (auto& c : cases) EXPECT_EQ(of("t" + std::to_string(++n), "Font.Typeface"), c.after) << c.typeface;
}

TEST_F(ShrinkleRunTest, WithoutAFixedFontTheSelectionIsLeftAlone) {
  add("Field", "a", {});
  add("Field", "b", {});
  desk.select("Orders", {"b", "a"});
  openAndTick();
  notices(true);
  change();
  EXPECT_EQ(selection("Orders"), (std::vector<std::string>{"#Page2.b", "#Page2.a"}));
  EXPECT_TRUE(takeDialogs().empty());
}

// deSelectAll clears the objects of the form; the form object, which is none of them, keeps
// its place in the selection.
TEST_F(ShrinkleRunTest, TheFormObjectStaysSelectedThroughAFontChange) {
  add("Field", "a", {{"Font.Typeface", "Terminal"}});
  add("Field", "b", {});
  desk.select("Orders", {"#Form1", "b"});
  openAndTick();
  change();
  EXPECT_EQ(selection("Orders"), (std::vector<std::string>{"#Form1", "#Page2.a"}));
}

}  // namespace
}  // namespace deskside
