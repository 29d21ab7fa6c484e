// The inspector's window in its three layouts, its start-up, its settings and its one menu
// command.
#include <gtest/gtest.h>

#include "tests/inspector/InspectorFixture.h"

namespace deskside {
namespace {

using testing::InspectorTest;
using testing::Lines;

/// The highlights command: the window's menu event UserMenu + 400.
constexpr int UMHighlights = 400;

class WindowTest : public InspectorTest {
 protected:
  std::string place(const char* tool, const std::string& obj) {
    return prop(tool, obj, "Position") + " " + prop(tool, obj, "Size");
  }
};

struct Place {
  const char* obj;
  const char* where;  ///< "(x,y) (w,h)"
};

TEST_F(WindowTest, ObjectsStandAtTheirPlacesInEachLayout) {
  const struct {
    InspectorLayout layout;
    const char* deliverable;
    const char* window;  ///< client area
    const char* page;
    std::vector<Place> places;
    const char* buttonsIn;  ///< the full name of the buttons' container
    std::vector<std::string> buttons;
  } layouts[] = {
      {InspectorLayout::insp1024, "INSP1024", "4665x9075", "(4875,9465)",
       {{"currentObject#TEXT", "(107,435) (4590,405)"},
        {"displayProperty#FIELD", "(107,885) (4590,405)"},
        {"propertiesField#FIELD", "(105,1335) (4515,8115)"},
        {"designGraphic", "(107,15)"},
        {"RunGraphic", "(107,15)"},
        {"formGraphic", "(675,15)"},
        {"reportGraphic", "(675,15)"},
        {"libraryGraphic", "(1245,60)"},
        {"First2", "(1890,15) (405,405)"},
        {"First14", "(2370,15) (405,405)"},
        {"#Button17", "(4290,15) (405,405)"}},
       "FirstPage#PAGE",
       {"First2", "First14", "#Button14", "#Button15", "#Button16", "#Button17"}},
      {InspectorLayout::insp800, "INSP800", "4665x7005", "(4875,7395)",
       {{"currentObject#TEXT", "(107,435) (4590,405)"},
        {"displayProperty#FIELD", "(107,885) (4590,405)"},
        {"propertiesField#FIELD", "(105,1335) (4590,5715)"},
        {"designGraphic", "(122,15)"},
        {"formGraphic", "(690,15)"},
        {"libraryGraphic", "(1260,60)"},
        {"First2", "(1905,15) (405,405)"},
        {"#Button17", "(4305,15) (405,405)"}},
       "FirstPage#PAGE",
       {"First2", "First14", "#Button14", "#Button15", "#Button16", "#Button17"}},
      {InspectorLayout::insp640, "INSP640", "3735x5535", "(3946,5920)",
       {{"currentObject#TEXT", "(65,466) (3811,283)"},
        {"displayProperty#FIELD", "(65,791) (3811,300)"},
        {"propertiesField#FIELD", "(65,1179) (3811,4726)"},
        {"designGraphic", "(15,45)"},
        {"formGraphic", "(525,45)"},
        {"reportGraphic", "(540,45)"},
        {"libraryGraphic", "(585,225)"},
        {"#Group12", "(1041,30) (2835,435)"},
        {"First2", "(0,15) (405,405)"},
        {"#Button18", "(2400,15) (405,405)"}},
       "FirstPage#PAGE.#Group12",
       {"First2", "First14", "#Button15", "#Button16", "#Button17", "#Button18"}},
  };
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.deliverable);
    testing::TempDir dir;
    Desktop d(testing::testOptions(dir));
    d.openTool(l.deliverable, makeInspector(l.layout));
    Window& w = d.window(l.deliverable);
    EXPECT_EQ(w.title, "Properties");
    EXPECT_FALSE(w.dialog);
    EXPECT_EQ(std::to_string(w.place.w) + "x" + std::to_string(w.place.h), l.window);
    auto get = [&](const std::string& obj, const char* p) { return d.getPropertyAsString(w.id, d.object(w, obj).id, p); };
    EXPECT_EQ(get("FirstPage#PAGE", "Size"), l.page);
    for (const Place& p : l.places) {
      std::string where = get(p.obj, "Position");
      if (std::string(p.where).find(' ') != std::string::npos) where += " " + get(p.obj, "Size");
      EXPECT_EQ(where, p.where) << p.obj;
    }
    for (std::size_t i = 0; i < l.buttons.size(); ++i) {
      Object& b = d.object(w, "@" + std::to_string(i + 1));
      EXPECT_EQ(b.name, l.buttons[i]);
      EXPECT_EQ(d.fullName(w, b), std::string(l.buttonsIn) + "." + l.buttons[i]);
      EXPECT_EQ(get(b.name, "Size"), "(405,405)");
    }
    // The sheet lists its lines in the fixed-pitch face of the window's font table.
    EXPECT_EQ(get("propertiesList#LIST", "Font.Typeface"), "Letter Gothic");
  }
}

// The window opens hidden, showing design mode and a form, with the focus on the sheet and the
// timer running at the configured interval.
TEST_F(WindowTest, StartUp) {
  openInspector();
  Window& w = desk.window(kInsp);
  EXPECT_FALSE(w.visible);
  EXPECT_TRUE(w.editMode);
  EXPECT_TRUE(w.persistFieldView);
  EXPECT_EQ(w.objects.at(w.focus).name, "propertiesField#FIELD");
  EXPECT_EQ(desk.statusMessages().back(), "The Property Inspector has been loaded.");
  EXPECT_EQ(timerInterval(), 500);
  for (const char* shown : {"designGraphic", "formGraphic"}) EXPECT_TRUE(pictureShown(shown)) << shown;
  for (const char* hidden : {"RunGraphic", "reportGraphic", "libraryGraphic"}) EXPECT_FALSE(pictureShown(hidden)) << hidden;
  // The inspector is a document window: it comes second among the desktop's windows.
  desk.close("Properties");
  desk.openDocument("form", "Orders");
  openInspector();
  EXPECT_EQ(desk.documentWindowTitles(), (Lines{"Orders", "Properties"}));
}

// Settings are compared exactly, the last record of a key wins, unknown keys are skipped.
TEST_F(WindowTest, SettingsTableEdgeCases) {
  setting("PollingFrequency", "700");
  setting("Polling", "1");
  setting("PollingFrequency", "900");
  setting("pollingfrequency", "50");
  openInspector();
  EXPECT_EQ(timerInterval(), 900);
  EXPECT_EQ(dialogTitles(), (Lines{"info Create Constants List"}));
  desk.openDocument("form", "Orders");
  desk.wait(900);
  EXPECT_EQ(header(), " #Form1  Form");
}

// UserMenu + 400 opens the highlights form with the timer stopped, and starts it again.
TEST_F(WindowTest, HighlightsMenuCommand) {
  openInspector();
  dialogTitles();
  desk.menu("Properties", UMHighlights);
  EXPECT_EQ(dialogTitles(), (Lines{"form :PROP:HILITE"}));
  EXPECT_EQ(timerInterval(), 500);
  EXPECT_EQ(desk.findWindow("Highlights"), nullptr);
  desk.menu("Properties", UMHighlights + 1);
  EXPECT_TRUE(dialogTitles().empty());
  // A highlights form that cannot be opened shows the error stack; polling goes on.
  desk.removedOutside().insert("HILITE");
  desk.menu("Properties", UMHighlights);
  EXPECT_EQ(dialogTitles(), (Lines{"error Error"}));
  EXPECT_EQ(timerInterval(), 500);
}

// Closing the window ends its polling; the inspector opens again afresh.
TEST_F(WindowTest, CloseAndReopen) {
  desk.openDocument("form", "Orders");
  openInspector();
  tick();
  desk.close("Properties");
  EXPECT_EQ(desk.findWindow(kInsp), nullptr);
  tick(2);
  openInspector();
  tick();
  EXPECT_EQ(header(), " #Form1  Form");
}

// All three layouts share the title "Properties": a deliverable already open is refused even
// when another inspector's window is the first of that title.
TEST_F(WindowTest, OpeningAnOpenLayoutAgainIsRefused) {
  openInspector();
  openInspector(InspectorLayout::insp800, "INSP800");
  EXPECT_THROW(openInspector(InspectorLayout::insp800, "INSP800"), DesktopError);
  EXPECT_THROW(openInspector(), DesktopError);
  desk.openDocument("form", "Orders");
  tick();
  EXPECT_EQ(text("INSP800", "currentObject#TEXT"), " #Form1  Form");
}

}  // namespace
}  // namespace deskside
