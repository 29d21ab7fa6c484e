// Shrinkle's run when what it is given is bad: a factor typed but not yet left, a subject that
// went after the last tick. Each is answered in the tool's own words or with the error stack
// it shows; no error escapes the button, nothing is changed and polling goes on.
#include <gtest/gtest.h>

#include "tests/downscale/ShrinkleFixture.h"

namespace deskside {
namespace {

using testing::ShrinkleTest;

bool anyEscaped(Desktop& desk) {
  for (auto& d : desk.dialogs())
    if (d.escaped) return true;
  return false;
}

// The push comes while the cursor is still in the field with the typed text: the field's
// rules have not seen it yet, so the run itself refuses it as the field would.
TEST_F(ShrinkleTest, ATypedFactorThatIsNoNumberIsRefusedByTheRun) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Box", "b", "", {{"Size", "(1000,1000)"}});
  openAndTick();
  for (const char* typed : {"abc", "a \"quoted\" word", "Größe", ""}) {
    desk.type(kTool, "posimarkField", typed);
    change();
    EXPECT_EQ(status(), "Invalid character. Number expected") << typed;
    EXPECT_EQ(prop("Orders", "b", "Size"), "(1000,1000)") << typed;
    EXPECT_EQ(timer(), 500) << typed;
  }
  EXPECT_FALSE(anyEscaped(desk));
}

TEST_F(ShrinkleTest, ARunOnASubjectClosedSinceTheLastTickShowsTheErrorStack) {
  desk.openDocument("form", "Orders");
  openAndTick();
  desk.close("Orders");
  change();
  ASSERT_EQ(desk.dialogs().size(), 1u);
  EXPECT_EQ(desk.dialogs()[0].kind, "error");
  EXPECT_FALSE(desk.dialogs()[0].escaped) << "shown by the tool, not escaped from it";
  EXPECT_EQ(timer(), 500);
}

}  // namespace
}  // namespace deskside
