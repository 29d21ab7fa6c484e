// What the desktop's three window lists hold, and the class a form object reports per view.
#include <gtest/gtest.h>

#include "frame/Form.h"
#include "frame/Interaction.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

using testing::DesktopTest;
using Titles = std::vector<std::string>;

Titles titles(void (*enumerate)(Array<String>&)) {
  Array<String> a;
  enumerate(a);
  return a.items();
}

// Documents live inside the host's window; dialog forms and other programs' windows are
// Windows' top-level windows.
TEST_F(DesktopTest, EachListHoldsItsKindOfWindowFrontMostFirst) {
  desk.openDocument("form", "Orders");
  desk.openDocument("dialogform", "Picker");
  desk.openDocument("toplevel", "Calculator");
  desk.openDocument("window", "Project Viewer");
  desk.openDocument("library", "Tools");
  EXPECT_EQ(titles(enumDesktopWindowNames), (Titles{"Tools", "Project Viewer", "Orders"}));
  EXPECT_EQ(titles(enumFormNames), (Titles{"Tools", "Picker", "Orders"}));
  EXPECT_EQ(titles(enumWindowNames), (Titles{"Calculator", "Picker"}));
}

// The form object's Class is what Form.className() gives: it follows the window's view.
TEST_F(DesktopTest, FormObjectClassFollowsTheView) {
  struct Row {
    const char* kind;
    const char* mode;
    const char* cls;
  };
  const Row rows[] = {{"form", "design", "Form"},       {"form", "run", "FormData"},
                      {"report", "design", "Report"},   {"report", "print", "ReportPrint"},
                      {"report", "data", "ReportData"}, {"library", "", "Library"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.kind) + " " + r.mode);
    desk.openDocument(r.kind, "Doc", r.mode);
    Form f;
    ASSERT_TRUE(f.attach("Doc"));
    UIObject formObject;
    ASSERT_TRUE(formObject.attach(f));
    EXPECT_EQ(formObject.className(), r.cls);
    EXPECT_EQ(f.className(), r.cls);
    desk.close("Doc");
  }
  desk.openDocument("form", "Orders");
  desk.setMode("Orders", "run");
  EXPECT_EQ(prop("Orders", "#Form1", "Class"), "FormData");
}

}  // namespace
}  // namespace deskside
