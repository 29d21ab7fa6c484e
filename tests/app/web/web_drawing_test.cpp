// The drawing rules the page and `deskside render` share: lines in their own colour or black,
// frames of every style, hatchings and a table frame's outline and columns, fields labelled in
// design, as the snapshot and the SVG carry them.
#include <gtest/gtest.h>

#include "app/web/Drawing.h"
#include "app/web/Snapshot.h"
#include "app/web/SvgWriter.h"
#include "tests/support/DesktopFixture.h"

namespace deskside::web {
namespace {

class DrawingTest : public testing::DesktopTest {
 protected:
  DrawingTest() {
    desk.openDocument("form", "Shapes");
    desk.move("Shapes", 0, 0, 6000, 3000);
  }
  /// How the object of that name is drawn now.
  DrawnObject drawn(const std::string& name) {
    for (DrawnObject& d : drawWindow(desk, desk.window("Shapes")))
      if (d.name == name) return d;
    ADD_FAILURE() << "no object " << name;
    return {};
  }
};

TEST_F(DrawingTest, ALineWithTheDefaultColourIsDrawnBlackAndOneWithItsOwnInIt) {
  // A line's Color is the colour it is drawn in: black unless it has one of its own.
  desk.addObject("Shapes", "Line", "plain", "", {{"Position", "(150,150)"}, {"Size", "(3000,0)"}});
  desk.addObject("Shapes", "Line", "red", "", {{"Position", "(150,450)"}, {"Size", "(3000,0)"}, {"Color", "Red"}});
  EXPECT_EQ(drawn("plain").stroke, "#000000");
  EXPECT_EQ(drawn("red").stroke, "#ff0000");
  const std::string svg = windowSvg(desk, desk.window("Shapes"));
  EXPECT_NE(svg.find("<line x1=\"10\" y1=\"10\" x2=\"210\" y2=\"10\" stroke=\"#000000\""), std::string::npos) << svg;
}

TEST_F(DrawingTest, EachFrameStyleAndHatchingIsDrawnAsItLooks) {
  struct Case {
    const char* cls;
    std::vector<std::pair<std::string, std::string>> props;
    const char* frame;    // DrawnObject::frame
    const char* pattern;  // DrawnObject::pattern
    const char* svg;      // a piece of what the SVG draws for it
  };
  const Case cases[] = {
      {"Box", {{"Frame.Style", "DoubleFrame"}}, "double", "", "<rect x=\"13.5\" y=\"13.5\""},
      {"Box", {{"Frame.Style", "Inside3DFrame"}}, "inset", "", "stroke=\"#808080\"/>"},
      {"Box", {{"Frame.Style", "Outside3DFrame"}}, "outset", "", "stroke=\"#404040\"/>"},
      {"Box", {{"Frame.Style", "ShadowFrame"}}, "shadow", "", "<rect x=\"13\" y=\"13\" width=\"100\" height=\"50\" fill=\"#808080\"/>"},
      {"Box", {{"Frame.Style", "SolidFrame"}}, "", "", "fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"1\"/>"},
      {"Box", {{"Pattern.Style", "CrosshatchPattern"}}, "", "crosshatch", "fill=\"url(#pattern-crosshatch-000000)\""},
      {"Ellipse", {{"Pattern.Style", "DiagonalCrosshatchPattern"}, {"Pattern.Color", "Red"}}, "", "diagonal",
       "<path d=\"M0 0L8 8M8 0L0 8\" stroke=\"#ff0000\""},
      {"Box", {{"Pattern.Style", "HorizontalLinesPattern"}}, "", "horizontal", "<path d=\"M0 0.5H8\""},
      {"Box", {{"Pattern.Style", "VerticalLinesPattern"}}, "", "vertical", "<path d=\"M0.5 0V8\""},
      {"Box", {{"Pattern.Style", "DottedPattern"}}, "", "dotted", "<rect width=\"1\" height=\"1\""},
      // A table frame has no Frame.* of its own: its outline is its grid's.
      {"TableFrame", {}, "", "", "fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"1\"/>"},
      {"TableFrame", {{"Grid.GridStyle", "tfDoubleLine"}}, "double", "", "<rect x=\"13.5\" y=\"13.5\""},
      {"TableFrame", {{"Grid.GridStyle", "tf3D"}}, "inset", "", "stroke=\"#808080\"/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + (c.props.empty() ? "" : c.props[0].second));
    desk.close("Shapes");
    desk.openDocument("form", "Shapes");
    std::vector<std::pair<std::string, std::string>> props = {{"Position", "(150,150)"}, {"Size", "(1500,750)"}};
    props.insert(props.end(), c.props.begin(), c.props.end());
    desk.addObject("Shapes", c.cls, "it", "", {props.begin(), props.end()});
    EXPECT_EQ(drawn("it").frame, c.frame);
    EXPECT_EQ(drawn("it").pattern, c.pattern);
    const std::string svg = windowSvg(desk, desk.window("Shapes"));
    EXPECT_NE(svg.find(c.svg), std::string::npos) << svg;
    const nlohmann::json win = windowJson(desk, desk.window("Shapes"));
    nlohmann::json obj;
    for (const auto& o : win["objects"])
      if (o["name"] == "it") obj = o;
    EXPECT_EQ(obj.value("frame", ""), c.frame);
    if (*c.pattern) EXPECT_EQ(obj["pattern"]["style"], c.pattern);
    else EXPECT_FALSE(obj.contains("pattern"));
  }
}

TEST_F(DrawingTest, AFieldInDesignShowsTheTableFieldItIsBoundToElseItsName) {
  desk.addObject("Shapes", "Field", "OrderNo", "", {{"Position", "(150,150)"}});
  desk.addObject("Shapes", "Field", "Customer", "", {{"Position", "(150,600)"}, {"FieldName", "Cust Name"},
                                                      {"TableName", ":WORK:ORDERS.DB"}});
  desk.addObject("Shapes", "Field", "Note", "", {{"Position", "(150,1050)"}, {"Value", "kept"}});
  struct Case {
    const char* mode;
    const char *orderNo, *customer, *note;
  };
  // In run the fields show their values, empty or not; in design a value still shows.
  const Case cases[] = {{"design", "OrderNo", "Cust Name", "kept"}, {"run", "", "", "kept"}};
  for (const Case& c : cases) {
    desk.setMode("Shapes", c.mode);
    EXPECT_EQ(drawn("OrderNo").text, c.orderNo) << c.mode;
    EXPECT_EQ(drawn("Customer").text, c.customer) << c.mode;
    EXPECT_EQ(drawn("Note").text, c.note) << c.mode;
  }
}

// The columns narrowed one by one, as a rescaling run does: the fields stand side by side in
// the page's boxes and the SVG, and the grid divides the columns where they now end.
TEST_F(DrawingTest, ATableFramesNarrowedColumnsAreDrawnTouching) {
  desk.addObject("Shapes", "TableFrame", "tf", "", {{"Position", "(150,150)"}, {"Size", "(4500,1500)"}});
  const std::string record = desk.getPropertyAsString(desk.window("Shapes").id,
                                                      desk.object(desk.window("Shapes"), "tf").id, "First");
  desk.addObject("Shapes", "Field", "a", record, {{"Size", "(1440,300)"}});
  desk.addObject("Shapes", "Field", "b", record, {{"Position", "(1440,0)"}, {"Size", "(1440,300)"}});
  for (const char* c : {"1", "2"}) {
    desk.setProp("Shapes", "tf", "CurrentColumn", c);
    desk.setProp("Shapes", "tf", "ColumnWidth", "1125");
  }
  const Box a = drawn("a").box, b = drawn("b").box;
  EXPECT_EQ(a.x + a.w, b.x);
  EXPECT_EQ(b.w, 1125);
  EXPECT_EQ(drawn("tf").columnLines, (std::vector<long>{1125, 2250}));
  const std::string svg = windowSvg(desk, desk.window("Shapes"));
  // The second field at 150 + 1125 twips, 85 pixels; the line after it at 150 + 2250, 160.
  EXPECT_NE(svg.find("<svg x=\"85\" y=\"10\" width=\"75\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<line x1=\"160\" y1=\"10\" x2=\"160\" y2=\"110\""), std::string::npos) << svg;
  nlohmann::json tf;
  const nlohmann::json win = windowJson(desk, desk.window("Shapes"));
  for (const auto& o : win["objects"])
    if (o["name"] == "tf") tf = o;
  EXPECT_EQ(tf["columns"], nlohmann::json::array({1125, 2250}));
  // With no grid, no lines.
  desk.setProp("Shapes", "tf", "Grid.GridStyle", "tfNoGrid");
  EXPECT_TRUE(drawn("tf").columnLines.empty());
}

// A report's print view is a printed sheet, its design view a design: the grid, a field's name,
// a hidden object and the selection belong to the design only, in the snapshot and the SVG.
TEST_F(DrawingTest, AReportInPrintViewShowsNothingOfItsDesign) {
  desk.openDocument("report", "Sheet");
  desk.move("Sheet", 0, 0, 9000, 6000);
  Window& w = desk.window("Sheet");
  desk.setProp("Sheet", w.formObject().name, "ShowGrid", "True");
  desk.setProp("Sheet", w.formObject().name, "PageSize", "(6000,4500)");
  desk.addObject("Sheet", "Field", "customer", "", {{"Position", "(300,300)"}, {"FieldName", "Customer"}});
  desk.addObject("Sheet", "Text", "draft", "", {{"Position", "(300,900)"}, {"Text", "Draft"}, {"Visible", "False"}});
  desk.select("Sheet", {"customer"});
  struct Case {
    const char* mode;
    bool design;
    Box page;
  };
  // The design page covers the window; the printed one is its sheet.
  const Case cases[] = {{"design", true, {0, 0, 9000, 6000}}, {"print", false, {0, 0, 6000, 4500}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    desk.setMode("Sheet", c.mode);
    const nlohmann::json win = windowJson(desk, w);
    const nlohmann::json& page = win["objects"][0];
    EXPECT_EQ(page.contains("grid"), c.design);
    EXPECT_EQ(page["box"], nlohmann::json::array({c.page.x, c.page.y, c.page.w, c.page.h}));
    EXPECT_EQ(win["objects"][1]["text"], c.design ? "Customer" : "");
    const std::string svg = windowSvg(desk, w);
    EXPECT_EQ(svg.find("class=\"grid\"") != std::string::npos, c.design) << svg;
    EXPECT_EQ(svg.find(">Customer<") != std::string::npos, c.design) << svg;
    EXPECT_EQ(svg.find(">Draft<") != std::string::npos, c.design) << svg;
  }
}

}  // namespace
}  // namespace deskside::web
