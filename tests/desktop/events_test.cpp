// How events end: what a posted action posts, a gesture left by an exception, a window that
// closes itself while it closes, and a wait told to stop.
#include <gtest/gtest.h>

#include "frame/Actions.h"
#include "frame/Interaction.h"
#include "frame/UIObject.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

using testing::DesktopTest;

class Poster : public Tool {
 public:
  int actions = 0;
  int closes = 0;
  int ticks = 0;
  ToolWindow build() override {
    ToolWindow w;
    w.layout.title = "Poster";
    w.layout.objects.push_back(LayoutObject::placed("Button", "again", "", 100, 100, 1000, 300, "Again"));
    w.layout.objects.push_back(LayoutObject::placed("Button", "ask", "", 100, 500, 1000, 300, "Ask"));
    w.on("again", EventKind::pushButton, [](Event& e) { UIObject(e.target()).postAction(UserAction + 1); });
    w.on("again", EventKind::action, [this](Event& e) {
      ++actions;
      UIObject(e.target()).postAction(UserAction + 1);
    });
    w.on("ask", EventKind::pushButton, [](Event&) { msgQuestion("Sure?", "No answer is queued"); });
    w.layout.objects.push_back(LayoutObject::placed("Button", "tick", "", 100, 900, 1000, 300, "Tick"));
    w.on("tick", EventKind::pushButton, [](Event& e) { UIObject(e.target()).setTimer(500); });
    w.on("tick", EventKind::timer, [this](Event&) { ++ticks; });
    w.on("", EventKind::close, [this](Event& e) {
      if (e.targetIsForm() && ++closes == 1) host().closeWindow(e.window());
    });
    return w;
  }
};

// An action that posts itself runs once a gesture: the desktop goes on with the next line
// instead of spinning, and the action runs again as time passes.
TEST_F(DesktopTest, AnActionThatPostsItselfRunsOnceAtEachSettle) {
  auto t = std::make_unique<Poster>();
  Poster* tool = t.get();
  desk.openTool("POST", std::move(t));
  desk.press("Poster", "Again");
  EXPECT_EQ(tool->actions, 1);
  desk.wait(0);
  EXPECT_EQ(tool->actions, 2);
}

// A wait told to stop (Ctrl-C in run or repl) ends where it has got to, however long it was
// to be: an interrupt had to wait for its end, up to 25 days of the terminal's real time.
TEST_F(DesktopTest, AWaitToldToStopEndsWhereItHasGotTo) {
  auto t = std::make_unique<Poster>();
  Poster* tool = t.get();
  desk.openTool("POST", std::move(t));
  desk.press("Poster", "Tick");
  const long from = desk.now();
  desk.stopWaitingWhen([&] { return tool->ticks >= 3; });
  desk.wait(2000000000);
  EXPECT_EQ(tool->ticks, 3);
  EXPECT_EQ(desk.now(), from + 1500);
  desk.stopWaitingWhen({});
  desk.wait(1000);
  EXPECT_EQ(tool->ticks, 5);
}

// A question with no answer leaves the gesture by an exception; the desktop must not think an
// event still runs, or posted actions would wait for ever.
TEST_F(DesktopTest, AGestureLeftByAnUnansweredQuestionLeavesNoEventRunning) {
  auto t = std::make_unique<Poster>();
  Poster* tool = t.get();
  desk.openTool("POST", std::move(t));
  EXPECT_THROW(desk.press("Poster", "Ask"), NoAnswer);
  EXPECT_EQ(desk.ownWindow(), 0);
  desk.press("Poster", "Again");
  EXPECT_EQ(tool->actions, 1);
}

// The form's close handler closes its own window again: the window goes once, and the close
// that was under way does not touch it after it has gone.
TEST_F(DesktopTest, AWindowClosedByItsOwnCloseHandlerGoesOnce) {
  auto t = std::make_unique<Poster>();
  desk.openTool("POST", std::move(t));
  desk.close("Poster");
  EXPECT_EQ(desk.findWindow("Poster"), nullptr);
  EXPECT_EQ(desk.openedTool("POST"), nullptr);
  EXPECT_TRUE(desk.windowOrder().empty());
}

}  // namespace
}  // namespace deskside

namespace deskside {
namespace {

/// Two fields, one that refuses "no" in its changeValue and one with no changeValue handler;
/// every event the first hears is logged.
class Typed : public Tool {
 public:
  std::vector<std::string> heard;
  ToolWindow build() override {
    ToolWindow w;
    w.layout.title = "Typed";
    w.layout.objects.push_back(LayoutObject::placed("Field", "checked", "", 100, 100, 1000, 300, ""));
    w.layout.objects.push_back(LayoutObject::placed("Field", "plain", "", 100, 500, 1000, 300, ""));
    w.on("checked", EventKind::changeValue, [this](Event& e) {
      heard.push_back("changeValue " + e.newValue());
      if (e.newValue() == "no") e.setErrorCode(CanNotDepart);
    });
    w.on("checked", EventKind::newValue, [this](Event& e) {
      heard.push_back(std::string("newValue") + (e.reason() == reason::editValue ? " editValue" : ""));
    });
    w.on("checked", EventKind::canDepart, [this](Event&) { heard.push_back("canDepart"); });
    return w;
  }
};

// Leaving a field whose value was typed hands the value over first: changeValue, then newValue
// for an edit, then the departure; a refusal keeps the focus and the text. A field without a
// changeValue handler takes the text as it stands.
TEST_F(DesktopTest, LeavingATypedFieldHandsTheValueOverBeforeItDeparts) {
  auto t = std::make_unique<Typed>();
  Typed* tool = t.get();
  desk.openTool("TYPED", std::move(t));
  desk.type("Typed", "checked", "no");
  desk.focus("Typed", "plain");
  EXPECT_EQ(tool->heard, std::vector<std::string>{"changeValue no"});
  Window& w = desk.window("Typed");
  EXPECT_EQ(desk.object(w, "checked").id, w.focus);
  EXPECT_EQ(desk.displayedText(w, desk.object(w, "checked")), "no");
  tool->heard.clear();
  desk.type("Typed", "checked", "yes");
  desk.focus("Typed", "plain");
  EXPECT_EQ(tool->heard, (std::vector<std::string>{"changeValue yes", "newValue editValue", "canDepart"}));
  EXPECT_EQ(desk.object(w, "plain").id, w.focus);
  desk.type("Typed", "plain", "anything");
  desk.focus("Typed", "checked");
  EXPECT_EQ(desk.displayedText(w, desk.object(w, "plain")), "anything");
  EXPECT_EQ(desk.object(w, "checked").id, w.focus);
}

}  // namespace
}  // namespace deskside
