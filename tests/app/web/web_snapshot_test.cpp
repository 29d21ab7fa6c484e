// What the page is sent: objects at their absolute places with what they show, and nothing
// new while nothing changes (an idle desktop sends nothing).
#include <gtest/gtest.h>

#include <thread>

#include "app/setup/Tools.h"
#include "app/web/Drawing.h"
#include "app/web/Snapshot.h"
#include "tests/support/DesktopFixture.h"

namespace deskside::web {
namespace {

using nlohmann::json;

class SnapshotTest : public testing::DesktopTest {
 protected:
  /// A design form: a field inside a box inside the page, a text, a hidden button.
  void buildOrders() {
    desk.openDocument("form", "Orders");
    desk.move("Orders", 300, 450, 6000, 4500);
    desk.addObject("Orders", "Box", "header", "", {{"Position", "(600,300)"}, {"Size", "(3000,1500)"}, {"Color", "Yellow"}});
    desk.addObject("Orders", "Field", "OrderNo", "header", {{"Position", "(150,225)"}, {"Value", "42"}});
    desk.addObject("Orders", "Text", "title", "", {{"Text", "Orders & <more>"}, {"Font.Typeface", "Courier New"}});
    desk.addObject("Orders", "Button", "print", "", {{"LabelText", "Print"}, {"Visible", "False"}});
  }
  const json* object(const json& win, const std::string& name) {
    for (const json& o : win["objects"])
      if (o["name"] == name) return &o;
    return nullptr;
  }
};

TEST_F(SnapshotTest, ObjectsCarryAbsoluteBoxesTextsAndStyles) {
  buildOrders();
  desk.select("Orders", {"OrderNo", "title"});
  json d = desktopJson(desk);
  ASSERT_EQ(d["windows"].size(), 1u);
  const json& w = d["windows"][0];
  EXPECT_EQ(w["title"], "Orders");
  EXPECT_EQ(w["mode"], "design");
  EXPECT_EQ(w["place"], json::array({300, 450, 6000, 4500}));
  EXPECT_EQ(w["selection"], json::array({"#Page2.header.OrderNo", "#Page2.title"}));

  const json* field = object(w, "OrderNo");
  ASSERT_TRUE(field);
  // Inside the box at (600,300): its own (150,225) adds up to (750,525).
  EXPECT_EQ((*field)["box"], json::array({750, 525, 1440, 360}));
  EXPECT_EQ((*field)["rel"], json::array({150, 225}));
  EXPECT_EQ((*field)["full"], "#Page2.header.OrderNo");
  EXPECT_EQ((*field)["text"], "42");
  EXPECT_EQ((*field)["depth"], 2);
  EXPECT_EQ((*object(w, "header"))["fill"], "#ffff00");
  EXPECT_EQ((*object(w, "title"))["font"]["fixed"], true);
  EXPECT_EQ((*object(w, "print"))["visible"], false);
  EXPECT_EQ((*object(w, "#Page2"))["box"], json::array({0, 0, 6000, 4500}));
}

TEST_F(SnapshotTest, HostColoursBecomeCssColours) {
  EXPECT_EQ(cssColor(255), "#ff0000");        // the host keeps red in the low byte
  EXPECT_EQ(cssColor(16711680), "#0000ff");   // and blue in the high one
  EXPECT_EQ(cssColor(12632256), "#c0c0c0");
  EXPECT_EQ(cssColor(536870912), "none");     // Transparent
}

TEST_F(SnapshotTest, AnIdleDesktopPublishesNothingNew) {
  buildOrders();
  desk.openTool("POSIMARK", app::makeTool("POSIMARK"));
  desk.wait(1000);
  SnapshotBoard board;
  EXPECT_TRUE(board.setDesk(desktopJson(desk).dump()));
  const long v = board.current().first;
  // Ticks that find nothing changed give the same snapshot: nothing is sent.
  desk.wait(2000);
  EXPECT_FALSE(board.setDesk(desktopJson(desk).dump()));
  EXPECT_EQ(board.current().first, v);
  // A change does go out, as the next version.
  desk.setProp("Orders", "OrderNo", "Position", "(300,225)");
  desk.wait(1000);
  EXPECT_TRUE(board.setDesk(desktopJson(desk).dump()));
  EXPECT_EQ(board.current().first, v + 1);
  // The tool's window shows the form's place.
  json d = desktopJson(desk);
  bool found = false;
  for (const json& w : d["windows"])
    if (w["deliverable"] == "POSIMARK") found = true;
  EXPECT_TRUE(found);
}

TEST(SnapshotBoard, WaitersWakeOnANewVersionAndTimeOutOtherwise) {
  SnapshotBoard board;
  board.setDesk("{\"a\":1}");
  auto [v, text] = board.current();
  EXPECT_EQ(text, "{\"desk\":{\"a\":1},\"ui\":null}");
  auto same = board.waitNewer(v, std::chrono::milliseconds(20));
  EXPECT_EQ(same.first, v);
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    board.setUi("{\"b\":2}");
  });
  auto next = board.waitNewer(v, std::chrono::seconds(5));
  writer.join();
  EXPECT_EQ(next.first, v + 1);
  EXPECT_EQ(next.second, "{\"desk\":{\"a\":1},\"ui\":{\"b\":2}}");
  // The same part again changes nothing.
  EXPECT_FALSE(board.setUi("{\"b\":2}"));
  board.close();
  EXPECT_TRUE(board.closed());
  EXPECT_EQ(board.waitNewer(next.first, std::chrono::seconds(5)).first, next.first);
}

}  // namespace
}  // namespace deskside::web
