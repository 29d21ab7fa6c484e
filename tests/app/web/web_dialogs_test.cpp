// The page's answers are checked before the desktop sees them: a malformed one would end the
// handler that waits on it as a broken script would.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/web/Dialogs.h"
#include "tests/support/DesktopFixture.h"

namespace deskside::web {
namespace {

using Texts = std::vector<std::string>;

PageDialog dialog(const std::string& kind, Texts fields = {}, Texts entries = {}) {
  PageDialog d;
  d.id = 1;
  d.kind = kind;
  d.fields = std::move(fields);
  d.entries = std::move(entries);
  return d;
}

TEST(WebDialogs, AnswersAreCheckedAgainstTheirDialog) {
  struct Case {
    PageDialog d;
    std::vector<std::string> words;
    bool ok;
  };
  const Case cases[] = {
      {dialog("answer"), {"Yes"}, true},
      {dialog("answer"), {"No"}, true},
      {dialog("answer"), {"yes"}, false},
      {dialog("answer"), {}, false},
      {dialog("popup", {}, {"Red", "Blue"}), {"Blue"}, true},
      {dialog("popup", {}, {"Red", "Blue"}), {"none"}, true},
      {dialog("popup", {}, {"Red", "Blue"}), {"Green"}, false},
      {dialog("pickone", {"#Field3", "#Field4"}), {"2"}, true},
      {dialog("pickone", {"#Field3", "#Field4"}), {"0"}, true},
      {dialog("pickone", {"#Field3", "#Field4"}), {"3"}, false},
      {dialog("pickone", {"#Field3", "#Field4"}), {"1.5"}, false},
      {dialog("pickone", {"#Field3", "#Field4"}), {"x"}, false},
      {dialog("colors", {"1", "2"}), {"Save", "3=255", "16=0"}, true},
      {dialog("colors", {"1", "2"}), {"Cancel"}, true},
      {dialog("colors", {"1", "2"}), {}, false},
      {dialog("colors", {"1", "2"}), {"Save", "65=1"}, false},
      {dialog("colors", {"1", "2"}), {"Save", "red"}, false},
      {dialog("control"), {"TimerInterval=250"}, true},
      {dialog("control"), {}, true},
      {dialog("control"), {"=3"}, false},
      {dialog("control"), {"TimerInterval"}, false},
      {dialog("font", {"Arial", "10", "0", "0", "0", "0"}), {"Courier", "12", "1", "0", "0", "0"}, true},
      {dialog("font", {"Arial", "10", "0", "0", "0", "0"}), {"Courier"}, false},
      {dialog("info"), {}, true},
      {dialog("nonsense"), {}, false},
  };
  for (const Case& c : cases) {
    auto why = checkAnswer(c.d, c.words);
    EXPECT_EQ(!why.has_value(), c.ok) << c.d.kind << " " << (c.words.empty() ? "" : c.words[0]) << ": "
                                      << why.value_or("accepted");
  }
}

TEST(WebDialogs, DismissingLeavesThingsAsTheyWere) {
  EXPECT_EQ(dismissAnswer(dialog("answer")), std::vector<std::string>{"No"});
  EXPECT_EQ(dismissAnswer(dialog("popup", {}, {"Red"})), std::vector<std::string>{"none"});
  EXPECT_EQ(dismissAnswer(dialog("pickone", {"a", "b"})), std::vector<std::string>{"0"});
  EXPECT_EQ(dismissAnswer(dialog("colors", {"1", "2"})), std::vector<std::string>{"Cancel"});
  EXPECT_EQ(dismissAnswer(dialog("control")), std::vector<std::string>{});
  // The font dialog gives back what it was handed, a missing text as empty, bold as the
  // weight that keeps it bold.
  EXPECT_EQ(dismissAnswer(dialog("font", {"Arial", "10", "", "1"})), (std::vector<std::string>{"Arial", "10", "", "700", "", ""}));
  EXPECT_EQ(dismissAnswer(dialog("font", {"Arial", "10", "1", "0", "1", "0"})),
            (std::vector<std::string>{"Arial", "10", "1", "0", "1", "0"}));
  // Every dismissal is itself an acceptable answer.
  for (const char* k : {"answer", "popup", "pickone", "colors", "control", "font"}) {
    PageDialog d = dialog(k, {"Arial", "10", "0", "0", "0", "0"}, {"Red"});
    EXPECT_FALSE(checkAnswer(d, dismissAnswer(d)).has_value()) << k;
  }
}

// The colour mixer offers the host's named colours and the options form its classes; the
// page draws them as the palette and the choices, and they come from the desktop's tables.
TEST(WebDialogs, PickersGetTheHostsNamedColoursAndClasses) {
  testing::TempDir dir;
  Desktop desk(testing::testOptions(dir));
  nlohmann::json colours = pickerData(desk, "colors");
  ASSERT_TRUE(colours["palette"].is_array());
  auto named = [&](const std::string& name) {
    for (const auto& c : colours["palette"])
      if (c["name"] == name) return c["value"].get<std::int64_t>();
    return std::int64_t{-1};
  };
  EXPECT_EQ(named("Red"), 255);
  EXPECT_EQ(named("Blue"), 16711680);
  EXPECT_EQ(named("Transparent"), 536870912);
  const nlohmann::json control = pickerData(desk, "control");
  const auto& classes = control["classes"];
  EXPECT_NE(std::find(classes.begin(), classes.end(), "Field"), classes.end());
  EXPECT_TRUE(pickerData(desk, "pickone").empty());
}

TEST(WebDialogs, TheRecordOfAnAnswerIsTheNewestOfItsKind) {
  std::vector<DialogRecord> log{{"question", "First", "a", {}, false},
                                {"form", ":PROP:PICKONE", "", {}, false, false, {"x", "y"}},
                                {"question", "Second", "b", {}, false},
                                {"info", "Box", "c", {}, false}};
  ASSERT_NE(recordFor(log, "answer"), nullptr);
  EXPECT_EQ(recordFor(log, "answer")->title, "Second");
  EXPECT_EQ(recordFor(log, "pickone")->title, ":PROP:PICKONE");
  EXPECT_EQ(recordFor(log, "popup"), nullptr);
}

// An outside form's texts reach the page as the list they were handed, empty ones included.
TEST(WebDialogs, AFormsFieldsGoToThePageAsAList) {
  const nlohmann::json j = dialogJson(dialog("colors", {"255", "", "Orders"}));
  EXPECT_EQ(j["fields"], nlohmann::json({"255", "", "Orders"}));
  EXPECT_EQ(j["text"], "");
}

}  // namespace
}  // namespace deskside::web
