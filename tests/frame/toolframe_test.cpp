// The frame every tool window shares: polling, and hiding while the host is minimized.
#include <gtest/gtest.h>

#include "frame/ToolFrame.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

using testing::DesktopTest;

// Takes one tool window through no document, a document open, the host minimized and the host
// restored, and checks after each whether it is visible.
class FrameTest : public DesktopTest {};

TEST_F(FrameTest, MinimizedHostHidesAtTheNextTick) {
  struct Poller : ToolFrame {
    Form f;
    Array<String> desks, forms;
    ToolWindow build() override {
      ToolWindow w;
      w.layout.title = "Poller";
      FrameConfig cfg;
      cfg.startupMessage = "Poller loaded.";
      installFrame(w, cfg);
      w.on(firstPageName, EventKind::timer, [this](Event&) {
        // Ends the tick while the host is minimized, so that the poll below can't show the window
        // again.
        if (minimizedHide()) return;
        pollSubject(f, desks, forms, "Poller", [this] { showIfHidden(); });
      });
      return w;
    }
  };
  desk.openTool("POLL", std::make_unique<Poller>());
  // The window hides and shows from its timer handler, so each change needs time for a tick before
  // it is checked.
  desk.wait(500);
  EXPECT_FALSE(desk.window("Poller").visible);  // only the tool is open
  desk.openDocument("dialogform", "Dialog");
  desk.wait(500);
  EXPECT_TRUE(desk.window("Poller").visible);
  desk.minimize(true);
  desk.wait(500);
  EXPECT_FALSE(desk.window("Poller").visible);
  desk.minimize(false);
  desk.wait(500);
  EXPECT_TRUE(desk.window("Poller").visible);
}

}  // namespace
}  // namespace deskside
