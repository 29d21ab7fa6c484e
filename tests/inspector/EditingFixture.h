// The inspector with a subject form to work on through the sheet: pick a line by its property,
// right-click it, queue what the developer answers, and see whether the polling timer was
// stopped whenever something waited on the developer.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/inspector/InspectorFixture.h"

namespace deskside::testing {

class EditingTest : public InspectorTest {
 protected:
  static constexpr const char* kForm = "Orders";
  static constexpr const char* kList = "propertiesList#LIST";

  EditingTest() {
    // Whichever layout is open: all three windows are titled "Properties".
    desk.onDialog = [this](const DialogRecord&) {
      if (desk.findWindow("Properties")) timerAtDialog.push_back(timerInterval("Properties").has_value());
    };
  }

  /// The subject form, in front, with the inspector open beside it and one tick gone.
  void openWith(const std::vector<std::string>& selection, InspectorLayout layout = InspectorLayout::insp1024,
                const char* deliverable = kInsp) {
    openInspector(layout, deliverable);
    desk.select(kForm, selection);
    tick();
    dialogTitles();
    timerAtDialog.clear();
  }
  /// Clicks the sheet line that shows this property; fails the test when there is none.
  void pick(const std::string& property) {
    long n = lineOf(property);
    ASSERT_NE(n, 0) << "no line for " << property;
    desk.click(kInsp, kList, n, false, false);
  }
  void rightClickSheet(bool ctrl = false, bool shift = false) { desk.rightClick(kInsp, kList, ctrl, shift); }
  void queue(const std::string& kind, std::vector<std::string> words) { desk.user().queue({kind, std::move(words)}); }
  std::string formProp(const std::string& obj, const std::string& p) { return prop(kForm, obj, p); }
  std::vector<std::string> selection() {
    Window& w = desk.window(kForm);
    std::vector<std::string> out;
    for (ObjId id : w.selection) out.push_back(w.objects.at(id).name);
    return out;
  }
  /// The value text the sheet stores for a property, from its line.
  std::string shownValue(const std::string& property) {
    long n = lineOf(property);
    std::string l = sheetLine(n);
    return n == 0 || l.size() < 27 ? "<none>" : l.substr(27);
  }
  /// True when the timer was stopped at every dialog since openWith, and runs again now.
  /// timerAtDialog holds, per dialog, whether the timer was running when it was shown.
  ::testing::AssertionResult pausedAtEveryDialog() {
    for (std::size_t i = 0; i < timerAtDialog.size(); ++i)
      if (timerAtDialog[i]) return ::testing::AssertionFailure() << "the timer ran at dialog " << i + 1;
    if (timerInterval("Properties") != 500) return ::testing::AssertionFailure() << "the timer was not started again";
    return ::testing::AssertionSuccess();
  }

  std::vector<bool> timerAtDialog;
};

}  // namespace deskside::testing
