// The inspector given what it was not laid out for: a class needing more lines than the sheet
// holds, property names longer than the name column, values in other scripts, polling
// intervals from the options form that are no interval. Every gesture on such a sheet is
// answered by the sheet's own rules; no error escapes and the timer runs again after it.
#include <gtest/gtest.h>

#include "tests/inspector/EditingFixture.h"

namespace deskside {
namespace {

using testing::ClassRow;
using testing::EditingTest;
using testing::Lines;

class InspectorFaults : public EditingTest {
 protected:
  void SetUp() override {
    desk.openDocument("form", kForm);
    desk.addObject(kForm, "Field", "#Field3", "", {{"Color", "Red"}});
  }
  Lines escaped() {
    Lines out;
    for (auto& d : desk.dialogs())
      if (d.escaped) out.push_back(d.text);
    return out;
  }
  /// The value a property line shows: after its name, the access code and the blanks.
  static std::string valueOf(const std::string& line) {
    for (const char* code : {" RW  ", " R   ", " ?   ", "RW  ", "R   ", "?   "})
      if (auto at = line.find(code, 1); at != std::string::npos) return line.substr(at + std::string(code).size());
    return "";
  }
  void answerAnything() {
    desk.user().responder = [this](const std::string& kind, const std::string&) -> std::optional<Lines> {
      if (kind == "answer") return Lines{"Yes"};
      if (kind == "popup") {
        for (auto it = desk.dialogs().rbegin(); it != desk.dialogs().rend(); ++it)
          if (it->kind == "popup") return Lines{it->entries.empty() ? "none" : it->entries.back()};
        return Lines{"none"};
      }
      if (kind == "colors") return Lines{"Save", "1=255"};
      if (kind == "font") return Lines{"Arial", "12", "0", "700", "0", "0"};
      if (kind == "pickone") return Lines{"1"};
      if (kind == "control") return Lines{};
      return std::nullopt;
    };
  }
};

// 232 properties for a field, among them names of 24 and 40 characters, the real Color near
// the top and the real Position, which sorts past line 200. The build stops at line 200 with the error stack;
// then every line, the long-named ones included, takes a click (its value in the value field),
// a right-click (its picker) and a typed value, and the refresh of a property listed past
// the end never fails a tick.
TEST_F(InspectorFaults, EveryGestureOnAnOverfullSheetWithLongNames) {
  std::vector<ClassRow> rows = madeUp("Field", 228);
  rows.push_back({"Field", "AVeryLongPropertyNameX24", "B"});
  rows.push_back({"Field", "APropertyNameOfFortyCharactersInAllXXXXX", "B"});
  rows.push_back({"Field", "Color", "B"});
  rows.push_back({"Field", "Position", "B"});  // after P228 in character-code order
  classTables(rows);
  answerAnything();
  openWith({"#Field3"});
  Lines s = sheet();
  ASSERT_EQ(s.size(), 200u);
  EXPECT_EQ(s[0], " APropertyNameOfFortyCharactersInAllXXXXX RW  Invalid Property for Object!");
  EXPECT_EQ(s[1], " AVeryLongPropertyNameX24 RW  Invalid Property for Object!");
  for (long line : {1L, 2L, 3L, 199L, 200L}) {
    SCOPED_TRACE("line " + std::to_string(line));
    desk.click(kInsp, kList, line, false, false);
    EXPECT_EQ(valueField(), valueOf(sheetLine(line)));
    rightClickSheet();
    desk.type(kInsp, "displayProperty#FIELD", "Größe");
    desk.focus(kInsp, "propertiesField#FIELD");
    desk.focus(kInsp, "propertiesField#FIELD");
    tick();
    EXPECT_EQ(sheet().size(), 200u);
    EXPECT_EQ(escaped(), Lines{});
    EXPECT_EQ(timerInterval(), 500);
  }
  dialogTitles();
  desk.setProp(kForm, "#Field3", "Color", "Blue");
  desk.setProp(kForm, "#Field3", "Position", "(10,20)");
  tick(3);
  EXPECT_EQ(dialogTitles(), Lines{}) << "a refresh past the last line shows nothing";
  EXPECT_EQ(escaped(), Lines{});
}

// Values in other scripts are written, shown and read back whole.
TEST_F(InspectorFaults, NonAsciiValuesAreWrittenAndShownWhole) {
  desk.addObject(kForm, "Text", "名前", "", {});
  openWith({"名前"});
  EXPECT_EQ(header(), " 名前  Text");
  pick("Text");
  desk.type(kInsp, "displayProperty#FIELD", "Grüße – 日本語 🎉");
  desk.focus(kInsp, "propertiesField#FIELD");
  EXPECT_EQ(formProp("名前", "Text"), "Grüße – 日本語 🎉");
  tick();
  EXPECT_EQ(shownValue("Text"), "Grüße – 日本語 🎉");
  EXPECT_EQ(escaped(), Lines{});
}

// The options form stores a polling interval that is no interval: the timer restarts with the
// one it had, as it would with a settings table that held it from the start.
TEST_F(InspectorFaults, TheOptionsFormStoringABadPollingFrequencyKeepsTheInterval) {
  setting("PollingFrequency", "800");
  openWith({"#Field3"});
  ASSERT_EQ(timerInterval(), 800);
  for (const char* bad : {"abc", "0", "-5", "70000", ""}) {
    SCOPED_TRACE(bad);
    queue("control", {std::string("PollingFrequency=") + bad});
    desk.rightClick(kInsp, "currentObject#TEXT", false, false);
    EXPECT_EQ(timerInterval(), 800);
    tick(2);
    EXPECT_TRUE(inspectorVisible());
  }
  queue("control", {"PollingFrequency=300"});
  desk.rightClick(kInsp, "currentObject#TEXT", false, false);
  EXPECT_EQ(timerInterval(), 300);
  EXPECT_EQ(escaped(), Lines{});
}

}  // namespace
}  // namespace deskside
