// The inspector's frame: its settings table, its start-up and the action filter it adds to.
#include <gtest/gtest.h>

#include "desktop/data/DataStore.h"
#include "inspector/InspectorFrame.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

using testing::DesktopTest;

// A tool with the inspector's frame and nothing else.
class SettingsTool : public inspector::InspectorFrame {
 public:
  // Counts timer events that reach the tool's own handler, so a test can tell that polling really
  // started and not just that the interval was stored.
  int ticks = 0;
  ToolWindow build() override {
    ToolWindow w;
    w.layout.title = "Settings";
    w.layout.dialog = false;
    w.layout.objects.push_back(LayoutObject::placed("Field", "propertiesField#FIELD", "", 100, 100, 1000, 300));
    // The second argument is the text that start-up leaves as the latest status message.
    installInspectorFrame(w, "loaded");
    w.on(firstPageName, EventKind::timer, [this](Event&) { ++ticks; });
    return w;
  }
};

class InspectorFrameTest : public DesktopTest {
 protected:
  // Rows are appended in the order given and neither column is flagged true, so a setting can
  // occur twice, as the last-record test needs.
  void settings(const std::vector<std::pair<std::string, std::string>>& rows) {
    desk.data().createTable(":PROP:SAVEOPT", {{"Setting", false}, {"Value", false}});
    for (auto& [k, v] : rows) desk.data().appendRecord(":PROP:SAVEOPT", {k, v});
  }
  // The desktop takes ownership of the tool; the returned pointer only observes it and must not be
  // deleted or used after the desktop is gone.
  SettingsTool* open() {
    auto t = std::make_unique<SettingsTool>();
    SettingsTool* p = t.get();
    desk.openTool("SET", std::move(t));
    return p;
  }
};

// PollingFrequency occurs as 700 and then 900, with an unknown key between them: 900 must win and
// the rows after the unknown key must still be read.
TEST_F(InspectorFrameTest, SettingsAreReadByPositionLastRecordWinsUnknownKeysSkipped) {
  settings({{"PollingFrequency", "700"},
            {"DisplayConstants", "name"},
            {"Unknown", "x"},
            {"PollingFrequency", "900"},
            {"ObjectPolled", "Selected"},
            {"ArrivedList", "Field"},
            {"Colors", "RGB"},
            {"PositionStatus", "Inactive"},
            {"LearningMode", "Active"}});
  SettingsTool* t = open();
  EXPECT_EQ(t->timer_FORM_SI, 900);
  EXPECT_FALSE(t->displayConstantName_FORM_LOGICAL);  // "name" is not "Name"
  EXPECT_TRUE(t->testSelect_FORM_LOGICAL);
  EXPECT_EQ(t->arrivedClass_FORM_STRING, "Field");
  EXPECT_EQ(t->RGB_FORM_STRING, "RGB");
  EXPECT_EQ(t->positionStatus_FORM_STRING, "Inactive");
  EXPECT_EQ(t->learningMode_FORM_STRING, "Active");
  // Checks the running timer as well as the field, since a stored 900 alone would not prove that
  // the page polls with it.
  EXPECT_EQ(*desk.timerInterval(desk.window("Settings").id, desk.objectByName(desk.window("Settings").id, "FirstPage#PAGE")), 900);
}

// Each bad value gets a fresh desktop, so the 500 expected is the default and not left over from
// an earlier round.
TEST_F(InspectorFrameTest, PollingFrequencyThatIsNoPositiveSmallIntegerIsIgnored) {
  for (const char* bad : {"abc", "0", "-5", "70000", "12.5"}) {
    // Declared before the desktop so that it is destroyed after it.
    testing::TempDir d;
    Desktop other(testing::testOptions(d));
    other.data().createTable(":PROP:SAVEOPT", {{"Setting", false}, {"Value", false}});
    other.data().appendRecord(":PROP:SAVEOPT", {"PollingFrequency", bad});
    auto t = std::make_unique<SettingsTool>();
    SettingsTool* p = t.get();
    other.openTool("SET", std::move(t));
    EXPECT_EQ(p->timer_FORM_SI, 500) << bad;
  }
}

TEST_F(InspectorFrameTest, MissingSettingsTableShowsTheErrorStackAndStartUpGoesOn) {
  desk.data().removeTable(":PROP:SAVEOPT");
  SettingsTool* t = open();
  ASSERT_FALSE(takeDialogs().empty());
  // One default interval, hence exactly one tick: the timer was started despite the error.
  desk.wait(500);
  EXPECT_EQ(t->ticks, 1);
}

TEST_F(InspectorFrameTest, StartUpOrderAndFocus) {
  // An empty table raises no error of its own, which leaves the missing library as the only source
  // of the single dialog counted below.
  settings({});
  desk.removedOutside().insert("UTILS");
  open();
  Window& w = desk.window("Settings");
  EXPECT_FALSE(w.visible);
  EXPECT_TRUE(w.persistFieldView);
  EXPECT_EQ(desk.statusMessages().back(), "loaded");
  // The focus holds an object id, so it is looked up to compare names.
  EXPECT_EQ(w.objects.at(w.focus).name, "propertiesField#FIELD");
  // The missing library shows the error stack once.
  auto d = takeDialogs();
  ASSERT_EQ(d.size(), 1u);
  // Finding the prefix at position 0 checks the dialog's kind and leaves its wording open.
  EXPECT_EQ(d[0].rfind("error", 0), 0u);
}

TEST_F(InspectorFrameTest, ActionFilterEndEditAndRecordChanges) {
  settings({});
  open();
  desk.action("Settings", "propertiesField#FIELD", "dataEndEdit");
  EXPECT_EQ(desk.statusMessages().back(), "Form must be in edit mode");
  EXPECT_TRUE(takeDialogs().empty());  // the tool window can always enter edit mode
}

}  // namespace
}  // namespace deskside
