// The kinds of window by name, as scenarios, form files and the page write them.
#include <gtest/gtest.h>

#include "desktop/windows/WindowKind.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

using testing::DesktopTest;

TEST(WindowKind, EveryKindIsNamedAndReadBack) {
  const std::pair<WindowKind, const char*> kinds[] = {
      {WindowKind::form, "form"},         {WindowKind::report, "report"},     {WindowKind::library, "library"},
      {WindowKind::window, "window"},     {WindowKind::dialogform, "dialogform"}, {WindowKind::toplevel, "toplevel"},
      {WindowKind::tool, "tool"},         {WindowKind::outside, "outside"},
  };
  for (const auto& [kind, name] : kinds) {
    EXPECT_EQ(kindName(kind), name);
    EXPECT_EQ(kindNamed(name), kind) << name;
  }
  EXPECT_EQ(kindNamed("Form"), std::nullopt);
  EXPECT_EQ(kindNamed(""), std::nullopt);
}

// Tool windows and outside forms open by themselves; a developer cannot open one as a document.
TEST_F(DesktopTest, ADocumentOfNoDeveloperKindIsRefusedAndNothingOpens) {
  for (const char* kind : {"tool", "outside", "dialog", ""}) {
    EXPECT_THROW(desk.openDocument(kind, "Odd"), DesktopError) << kind;
  }
  EXPECT_TRUE(desk.windowOrder().empty());
}

}  // namespace
}  // namespace deskside
