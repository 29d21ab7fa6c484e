// What the page is sent: objects at their absolute places with what they show, and nothing
// new while nothing changes (an idle desktop sends nothing).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

#include "app/setup/Tools.h"
#include "app/web/Changes.h"
#include "app/web/Drawing.h"
#include "app/web/Snapshot.h"
#include "tests/support/DesktopFixture.h"

namespace deskside::web {
namespace {

using nlohmann::json;

// Builds small desktops and compares the JSON made from them with what they hold. The fixture
// tests read desktopJson, which gives the whole desktop, or look through ShownChanges, which
// remembers what it last saw and yields a change only when something differs. applyChange plays
// the receiving side: it folds each change into one first snapshot, so that the result can be
// compared with a fresh desktopJson. The last test drives SnapshotBoard without a desktop:
// numbered versions are published, and a waiting reader gets the patches after its own version, or
// everything.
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
  // The pointer leads into win, so it holds only while that JSON stays alive and unchanged. The
  // first object of that name wins; nullptr means there is none.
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
  // Two containers lie around the field, the page and header, hence 2.
  EXPECT_EQ((*field)["depth"], 2);
  EXPECT_EQ((*object(w, "header"))["fill"], "#ffff00");
  EXPECT_EQ((*object(w, "title"))["font"]["fixed"], true);
  EXPECT_EQ((*object(w, "print"))["visible"], false);
  // The page starts at (0,0) wherever the window stands, here (300,450), and takes the window's
  // size.
  EXPECT_EQ((*object(w, "#Page2"))["box"], json::array({0, 0, 6000, 4500}));
}

TEST_F(SnapshotTest, HostColoursBecomeCssColours) {
  EXPECT_EQ(cssColor(255), "#ff0000");        // the host keeps red in the low byte
  EXPECT_EQ(cssColor(16711680), "#0000ff");   // and blue in the high one
  EXPECT_EQ(cssColor(12632256), "#c0c0c0");
  // 536870912 is 0x20000000, a bit above the three colour bytes, so no mix of red, green and blue
  // can give it.
  EXPECT_EQ(cssColor(536870912), "none");     // Transparent
}

TEST_F(SnapshotTest, AnIdleDesktopChangesNothingShown) {
  buildOrders();
  desk.openTool("POSIMARK", app::makeTool("POSIMARK"));
  // Lets the tool's first ticks pass, so that what they alter is already in the first look and not
  // taken for a later change.
  desk.wait(1000);
  ShownChanges changes;
  ASSERT_TRUE(changes.look(desk));
  // Ticks that find nothing changed give no change: nothing is sent.
  desk.wait(2000);
  EXPECT_FALSE(changes.look(desk));
  // A change does go out, and only the window it is in.
  desk.setProp("Orders", "OrderNo", "Position", "(300,225)");
  auto c = changes.look(desk);
  ASSERT_TRUE(c);
  json ch = json::parse(c->text);
  ASSERT_EQ(ch["windows"].size(), 1u);
  EXPECT_EQ(ch["windows"][0]["id"], desk.window("Orders").id);
}

/// Applies a change (Changes.h) to a snapshot of the desktop, as the page does (web/shown.js).
void applyChange(json& snap, const json& ch) {
  // The old windows are moved out of snap into this map, so snap is unusable until the last line
  // rebuilds it. A window that is new in the change gets a null entry from wins[...], and its
  // objects then start as an empty array.
  std::map<long, json> wins;
  for (json& w : snap["windows"]) {
    const long id = w["id"].get<long>();
    wins[id] = std::move(w);
  }
  for (const json& c : ch["windows"]) {
    json& w = wins[c["id"].get<long>()];
    // Taken before the head is applied: the head replaces the whole window entry, and a change
    // with a head alone would otherwise lose the objects.
    json objects = w.contains("objects") ? w["objects"] : json::array();
    if (c.contains("head")) w = c["head"];
    if (c.contains("objects")) {
      std::map<long, json> byId;
      std::vector<long> order;
      for (json& o : objects) {
        const long id = o["id"].get<long>();
        order.push_back(id);
        byId[id] = std::move(o);
      }
      const json& oc = c["objects"];
      // drop and order are optional, set is not. An object in set replaces the old one whole, or
      // is added if its id is new.
      if (oc.contains("drop"))
        for (const json& id : oc["drop"]) byId.erase(id.get<long>());
      for (const json& o : oc["set"]) byId[o["id"].get<long>()] = o;
      // Without a new order the old sequence stands, so a change that drops an object must send
      // one: at() below throws for an id that is no longer in byId.
      if (oc.contains("order")) order = oc["order"].get<std::vector<long>>();
      objects = json::array();
      for (long id : order) objects.push_back(byId.at(id));
    }
    w["objects"] = std::move(objects);
  }
  json windows = json::array();
  // The order names every window that remains. A closed one is left out and so disappears, though
  // nothing else in the change mentions it.
  for (const json& id : ch["order"]) windows.push_back(wins.at(id.get<long>()));
  snap = {{"windows", windows}, {"status", ch["status"]}, {"minimized", ch["minimized"]}};
}

// The page builds the desktop from the first snapshot and the changes after it; whatever
// happens, what it builds is what a whole snapshot shows. Every window here is followed by its
// marks (none drawn whole), so each kind of change must mark what it changed.
TEST_F(SnapshotTest, ChangesAppliedInTurnGiveTheWholeSnapshot) {
  buildOrders();
  desk.addObject("Orders", "Box", "footer", "", {{"Position", "(600,3000)"}, {"Size", "(3000,900)"}});
  desk.addObject("Orders", "Field", "Total", "footer", {{"Position", "(150,150)"}});
  desk.addObject("Orders", "TableFrame", "lines", "", {{"Position", "(600,4200)"}, {"Size", "(4000,900)"}});
  desk.addObject("Orders", "Record", "line", "lines", {});
  desk.addObject("Orders", "Field", "qty", "line", {{"Position", "(0,0)"}});
  desk.openTool("POSIMARK", app::makeTool("POSIMARK"));
  desk.openTool("INSP1024", app::makeTool("INSP1024"));
  desk.wait(1000);
  ShownChanges changes(0);
  // The only whole snapshot the page gets; from here on it is altered by applyChange alone.
  json page = json::parse(shownText(*changes.look(desk)->parts));
  // The steps share one desktop and run in this order, each on the state the last one left:
  // typing, for example, comes between the switch to run and the switch back to design.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"select", [&] { desk.select("Orders", {"OrderNo"}); }},
      {"the inspector follows", [&] { desk.wait(1000); }},
      {"move an object in a box", [&] { desk.setProp("Orders", "OrderNo", "Position", "(300,300)"); }},
      {"move a box", [&] { desk.setProp("Orders", "header", "Position", "(900,300)"); }},
      {"rename a box", [&] { desk.setProp("Orders", "header", "Name", "top"); }},
      {"hide a box", [&] { desk.setProp("Orders", "footer", "Visible", "False"); }},
      {"colour", [&] { desk.setProp("Orders", "title", "Color", "Red"); }},
      {"columns", [&] { desk.setProp("Orders", "lines", "NCols", "3"); }},
      {"a column's width", [&] { desk.setProp("Orders", "lines", "ColumnWidth", "600"); }},
      {"a field in a record", [&] { desk.setProp("Orders", "qty", "Size", "(900,300)"); }},
      {"more changes than are marked one by one", [&] {
         // The <= makes one change more than kMost. Even turns move Total and odd ones qty, each
         // time to a place other than its last, so no write repeats the one before.
         for (std::size_t i = 0; i <= ShownMarks::kMost; ++i)
           desk.setProp("Orders", i % 2 ? "qty" : "Total", "Position", "(" + std::to_string(i % 500) + ",0)");
       }},
      {"resize the page", [&] { desk.setProp("Orders", "#Page2", "Size", "(9000,7000)"); }},
      {"move the window", [&] { desk.move("Orders", 0, 0, 8000, 6000); }},
      {"draw", [&] { desk.draw("Orders", "Box", 1500, 1500, 600, 600, "", ""); }},
      {"delete", [&] { desk.deleteSelection("Orders"); }},
      {"undo", [&] { desk.undo("Orders"); }},
      {"undo again", [&] { desk.undo("Orders"); }},
      {"run", [&] { desk.setMode("Orders", "run"); }},
      {"type", [&] { desk.type("Orders", "OrderNo", "12"); }},
      {"design", [&] { desk.setMode("Orders", "design"); }},
      {"close a tool", [&] {
         // Returns as soon as the window is closed, so the loop never goes on over an order that
         // has just changed.
         for (WinId id : desk.windowOrder())
           if (desk.window(id).deliverable == "POSIMARK") return desk.closeWindow(id);
       }},
  };
  for (const auto& [what, step] : steps) {
    step();
    desk.endGesture();
    // No change leaves the page as it was, and the comparison still follows. A change that look
    // misses therefore fails under the name of the step that caused it.
    if (auto c = changes.look(desk)) applyChange(page, json::parse(c->text));
    EXPECT_EQ(page, desktopJson(desk)) << "after: " << what;
  }
}

TEST_F(SnapshotTest, AChangeOfOneObjectOfABigFormSendsItsBox) {
  desk.openDocument("form", "Big");
  // 300 boxes of three fields each, 1200 objects. box7 lies at x = 120 * 7 = 840, and box7f1 at
  // (0,360) inside it.
  for (int b = 0; b < 300; ++b) {
    const std::string box = "box" + std::to_string(b);
    desk.addObject("Big", "Box", box, "", {{"Position", "(" + std::to_string(120 * b) + ",0)"}});
    for (int f = 0; f < 3; ++f)
      desk.addObject("Big", "Field", box + "f" + std::to_string(f), box, {{"Position", "(0," + std::to_string(360 * f) + ")"}});
  }
  ShownChanges changes;
  ASSERT_TRUE(changes.look(desk));
  desk.select("Big", {"box7f1"});
  json sel = json::parse(changes.look(desk)->text);
  ASSERT_EQ(sel["windows"].size(), 1u);
  EXPECT_FALSE(sel["windows"][0].contains("objects")) << "a selection changes no object";
  EXPECT_EQ(sel["windows"][0]["head"]["selection"], json::array({"#Page2.box7.box7f1"}));
  // Only x moves, from 0 to 30. The other fields of box7 keep their places and must stay out of
  // the change.
  desk.setProp("Big", "box7f1", "Position", "(30,360)");
  json moved = json::parse(changes.look(desk)->text);
  const json& objs = moved["windows"][0]["objects"];
  // Nothing was added, removed or restacked, so the page can keep the sequence it has.
  EXPECT_FALSE(objs.contains("order"));
  ASSERT_EQ(objs["set"].size(), 1u) << "only what was drawn differently goes";
  EXPECT_EQ(objs["set"][0]["name"], "box7f1");
}

TEST(SnapshotBoard, StreamsGetTheChangesSinceTheyLookedOrTheWholeSnapshot) {
  SnapshotBoard board;
  // The parts hold finished JSON text, which is why the status carries its own quotes.
  auto parts = std::make_shared<ShownParts>();
  parts->status = "\"\"";
  // The first argument feeds the whole snapshot, the second is the patch for streams that are
  // already up to date; the "a" therefore does not show in the text below.
  board.setDesk(parts, "{\"a\":1}");
  auto [v, text] = board.current();
  EXPECT_EQ(json::parse(text), json::parse(R"({"desk":{"windows":[],"status":"","minimized":false},"ui":null})"));
  EXPECT_TRUE(board.waitNewer(v, std::chrono::milliseconds(20)).empty());
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    board.setUi("{\"b\":2}");
  });
  auto next = board.waitNewer(v, std::chrono::seconds(5));
  // Joined before the first ASSERT, which would leave the function on failure: destroying a thread
  // that is still joinable ends the whole program.
  writer.join();
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0], SnapshotBoard::Message(v + 1, R"({"patch":{"ui":{"b":2}}})"));
  // The same part again changes nothing.
  EXPECT_FALSE(board.setUi("{\"b\":2}"));
  board.setDesk(parts, "{\"c\":3}");
  // A stream behind by two gets both changes in order; a new one the whole snapshot.
  auto both = board.waitNewer(v, std::chrono::seconds(5));
  ASSERT_EQ(both.size(), 2u);
  // v + 2 and not v + 3: the repeated setUi above took no version number.
  EXPECT_EQ(both[1], SnapshotBoard::Message(v + 2, R"({"patch":{"desk":{"c":3}}})"));
  // -1 is older than any version handed out, so it asks for everything.
  auto fresh = board.waitNewer(-1, std::chrono::seconds(5));
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(json::parse(fresh[0].second)["ui"], json::parse(R"({"b":2})"));
  // One further behind than the changes kept gets the whole snapshot too.
  for (std::size_t i = 0; i < SnapshotBoard::kKeptChanges; ++i) board.setUi("{\"n\":" + std::to_string(i) + "}");
  auto behind = board.waitNewer(v, std::chrono::seconds(5));
  ASSERT_EQ(behind.size(), 1u);
  // A whole snapshot has "desk" at the top level, while a change would have it under "patch".
  EXPECT_TRUE(json::parse(behind[0].second).contains("desk"));
  board.close();
  EXPECT_TRUE(board.closed());
  // A closed board answers a wait with an empty list, just as a timeout does; closed() is what
  // tells the two apart.
  EXPECT_TRUE(board.waitNewer(board.current().first, std::chrono::seconds(5)).empty());
}

}  // namespace
}  // namespace deskside::web
