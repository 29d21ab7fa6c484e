// An error box the host shows for a HostError that escaped a handler is told apart from the
// error stack a tool shows on purpose: the soak and the fault tests count the first as a fault.
#include <gtest/gtest.h>

#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

using testing::DesktopTest;

class TwoButtons : public Tool {
 public:
  ToolWindow build() override {
    ToolWindow w;
    w.layout.title = "Two";
    w.layout.objects.push_back(LayoutObject::placed("Button", "shows", "", 100, 100, 1000, 300, "Shows"));
    w.layout.objects.push_back(LayoutObject::placed("Button", "escapes", "", 100, 500, 1000, 300, "Escapes"));
    w.on("shows", EventKind::pushButton, [](Event&) {
      host().pushError(err::peRefused, "shown on purpose");
      errorShow();
    });
    w.on("escapes", EventKind::pushButton, [](Event&) {
      host().pushError(err::peRefused, "nobody trapped this");
      throw HostError(err::peRefused, "nobody trapped this");
    });
    return w;
  }
};

TEST_F(DesktopTest, AnErrorThatEscapesAHandlerIsMarkedEscaped) {
  desk.openTool("TWO", std::make_unique<TwoButtons>());
  desk.press("Two", "Shows");
  desk.press("Two", "Escapes");
  ASSERT_EQ(desk.dialogs().size(), 2u);
  EXPECT_EQ(desk.dialogs()[0].kind, "error");
  EXPECT_FALSE(desk.dialogs()[0].escaped);
  EXPECT_EQ(desk.dialogs()[1].kind, "error");
  EXPECT_EQ(desk.dialogs()[1].title, "Error");
  EXPECT_EQ(desk.dialogs()[1].text, "nobody trapped this");
  EXPECT_TRUE(desk.dialogs()[1].escaped);
}

}  // namespace
}  // namespace deskside
