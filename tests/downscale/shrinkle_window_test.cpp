// Shrinkle's window driven through the embedded desktop: its objects, start-up, the factor
// field and the resolution choice, the subject it follows, and its timer around a run.
#include <gtest/gtest.h>

#include "tests/downscale/ShrinkleFixture.h"

namespace deskside {
namespace {

using testing::ShrinkleTest;

TEST_F(ShrinkleTest, StartsHiddenWithItsMessageTicksAndTheFirstStepChosen) {
  open();
  Window& w = desk.window(kTool);
  EXPECT_EQ(w.title, "Shrinkle");
  EXPECT_TRUE(w.dialog);
  EXPECT_FALSE(w.visible);
  EXPECT_TRUE(w.persistFieldView);
  EXPECT_EQ(status(), "Shrinkle loaded.");
  EXPECT_EQ(desk.now(), 1000) << "the start-up pause";
  EXPECT_EQ(timer(), 500);
  EXPECT_EQ(prop(kTool, "SkipFontField", "Value"), "True");
  EXPECT_EQ(prop(kTool, "resolutionChoice", "Value"), "1024x768 -> 800x600");
  EXPECT_EQ(factorShown(), "0.78125");
  EXPECT_TRUE(takeDialogs().empty());
}

TEST_F(ShrinkleTest, ObjectsStandAtTheirPlaces) {
  open();
  expectPlaces(kTool, {
      {"FirstPage#PAGE", "FirstPage#PAGE", "(0,0)", "(3225,3225)", ""},
      {"#Text3", "FirstPage#PAGE.#Text3", "(60,60)", "(2985,195)", "Resizing form"},
      {"SearchText", "FirstPage#PAGE.SearchText", "(60,315)", "(2985,195)", ""},
      {"#Box5", "FirstPage#PAGE.#Box5", "(60,600)", "(3030,1680)", ""},
      {"resolutionChoice", "FirstPage#PAGE.#Box5.resolutionChoice", "(315,90)", "(2335,1480)",
       "1024x768 -> 800x600"},
      {"posimarkField", "FirstPage#PAGE.posimarkField", "(60,2340)", "(915,330)", "0.78125"},
      {"Change Resolution", "FirstPage#PAGE.#Button8", "(1335,2340)", "(1755,345)", "Change Resolution"},
      {"SkipFontField", "FirstPage#PAGE.SkipFontField", "(60,2760)", "(2610,405)", "True"},
  });
  Window& w = desk.window(kTool);
  Object& choice = desk.object(w, "resolutionChoice");
  EXPECT_EQ(choice.kind, FieldKind::radio);
  EXPECT_EQ(choice.options,
            (std::vector<std::string>{"1024x768 -> 800x600", "1024x768 -> 640x480", "800x600 -> 640x480"}));
  EXPECT_EQ(desk.object(w, "posimarkField").kind, FieldKind::number);
  Object& skip = desk.object(w, "SkipFontField");
  EXPECT_EQ(skip.kind, FieldKind::checkBox);
  EXPECT_EQ(skip.options, std::vector<std::string>{"Skip Font Confirmation"});
}

// Each choice puts its factor into the field, shown with all its decimals but never fewer
// than two.
TEST_F(ShrinkleTest, ChoicesSetTheFactorShownWithTwoOrMoreDecimals) {
  open();
  const struct {
    const char* choice;
    const char* shown;
  } cases[] = {
      {"800x600 -> 640x480", "0.80"},
      {"1024x768 -> 640x480", "0.625"},
      {"1024x768 -> 800x600", "0.78125"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.choice);
    desk.choose(kTool, "resolutionChoice", c.choice);
    EXPECT_EQ(factorShown(), c.shown);
  }
}

TEST_F(ShrinkleTest, TypedFactorsAreShownOrRefusedWithTheirTexts) {
  open();
  const struct {
    const char* typed;
    const char* status;  ///< "" when accepted
    const char* shown;
  } cases[] = {
      {"1", "", "1.00"},
      {"0.5", "", "0.50"},
      {"0.125", "", "0.125"},
      {"0.123456789", "", "0.123457"},
      {"1.01", "Value cannot be greater than 1.", "1.01"},
      {"0.7", "", "0.70"},
      {"abc", "Invalid character. Number expected", "0.70"},
      {"", "Invalid character. Number expected", "0.70"},
      {"0", "Value must be greater than 0.", "0.00"},
      {"0.9", "", "0.90"},
      {"-0.5", "Value must be greater than 0.", "-0.50"},
      {"0.9", "", "0.90"},
      // Numbers past what the field holds, refused for what they are, not as no number.
      {"1e-308", "Value cannot be less than 0.000001.", "0.90"},
      {"1e400", "Value cannot be greater than 1.", "0.90"},
      {"-1e400", "Value must be greater than 0.", "0.90"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::size_t before = desk.statusMessages().size();
    factor(c.typed);
    if (*c.status) {
      EXPECT_EQ(status(), c.status);
    } else {
      EXPECT_EQ(desk.statusMessages().size(), before) << "an accepted value says nothing";
    }
    EXPECT_EQ(factorShown(), c.shown);
    EXPECT_TRUE(takeDialogs().empty());
  }
}

TEST_F(ShrinkleTest, ARefusedFactorKeepsTheCursorInTheField) {
  open();
  desk.openDocument("form", "Orders");
  factor("1.01");
  Window& w = desk.window(kTool);
  EXPECT_EQ(w.objects.at(w.focus).name, "posimarkField");
}

// After a refusal the earlier value is still judged: a text that is no number, typed after a
// refused 1.5, is refused for the 1.5 the field still holds.
TEST_F(ShrinkleTest, ANumberlessTextAfterARefusedValueIsJudgedByThatValue) {
  open();
  factor("1.5");
  factor("abc");
  EXPECT_EQ(status(), "Value cannot be greater than 1.");
}

TEST_F(ShrinkleTest, ARunRefusesAFactorTheFieldRefused) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Box", "b", "", {{"Size", "(1000,1000)"}});
  openAndTick();
  for (const char* typed : {"1.5", "0", "-1"}) {
    SCOPED_TRACE(typed);
    factor(typed);
    const std::string refusal = status();
    change();
    EXPECT_EQ(status(), refusal);
    EXPECT_EQ(prop("Orders", "b", "Size"), "(1000,1000)");
    EXPECT_EQ(timer(), 500);
  }
}

// The cursor leaves the field for the button: the field refuses the text and keeps its earlier
// factor, and the run must not go ahead with that one as if nothing had been said.
TEST_F(ShrinkleTest, ARunRefusesWhileTheFieldHoldsATextItRefusedAndRescalesNothing) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Box", "b", "", {{"Size", "(1000,1000)"}});
  openAndTick();
  factor("0.5");
  const struct {
    const char* typed;
    const char* status;
  } cases[] = {{"abc", "Invalid character. Number expected"},
               {"1e-308", "Value cannot be less than 0.000001."},
               {"1e400", "Value cannot be greater than 1."},
               {"0.0000001", "Value cannot be less than 0.000001."}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.typed);
    desk.type(kTool, "posimarkField", c.typed);
    change();
    EXPECT_EQ(status(), c.status);
    EXPECT_EQ(prop("Orders", "b", "Size"), "(1000,1000)");
    EXPECT_EQ(timer(), 500);
  }
  // A factor the field takes lets the run go ahead again.
  desk.type(kTool, "posimarkField", "0.5");
  change();
  EXPECT_EQ(prop("Orders", "b", "Size"), "(500,500)");
}

// Typed text reaches the field's rules only when the cursor leaves the field; a run pressed
// before that finds no number and says so.
TEST_F(ShrinkleTest, ARunWithNoNumberInTheFieldSaysSo) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Box", "b", "", {{"Size", "(1000,1000)"}});
  openAndTick();
  desk.type(kTool, "posimarkField", "abc");
  change();
  EXPECT_EQ(status(), "Invalid character. Number expected");
  EXPECT_EQ(prop("Orders", "b", "Size"), "(1000,1000)");
  EXPECT_EQ(timer(), 500);
  EXPECT_TRUE(takeDialogs().empty());
}

TEST_F(ShrinkleTest, FollowsTheFrontFormAndShowsItsTitle) {
  desk.openDocument("form", "Orders");
  openAndTick();
  EXPECT_TRUE(visible());
  EXPECT_EQ(text(kTool, "SearchText"), "Orders");
  desk.openDocument("report", "Invoice");
  desk.wait(500);
  EXPECT_EQ(text(kTool, "SearchText"), "Invoice");
}

TEST_F(ShrinkleTest, WithOnlyItsOwnWindowOpenItStaysHidden) {
  openAndTick();
  desk.wait(2000);
  EXPECT_FALSE(visible());
}

TEST_F(ShrinkleTest, BehindATableWindowTheSubjectIsTheFirstOpenForm) {
  desk.openDocument("form", "Orders");
  desk.openDocument("window", "Table : CUSTOMER.DB");
  openAndTick();
  EXPECT_TRUE(visible());
  EXPECT_EQ(text(kTool, "SearchText"), "Orders");
  desk.addObject("Orders", "Box", "b", "", {{"Size", "(1000,1000)"}});
  rescale("0.5");
  EXPECT_EQ(prop("Orders", "b", "Size"), "(500,500)");
}

TEST_F(ShrinkleTest, ADialogFormIsReachedThroughTheFormList) {
  desk.openDocument("dialogform", "Pick a date");
  openAndTick();
  EXPECT_TRUE(visible());
  EXPECT_EQ(text(kTool, "SearchText"), "Pick a date");
}

TEST_F(ShrinkleTest, MinimizingHidesTheWindowAndRestoringShowsItAgain) {
  desk.openDocument("form", "Orders");
  openAndTick();
  desk.minimize(true);
  desk.wait(500);
  EXPECT_FALSE(visible());
  desk.minimize(false);
  desk.wait(500);
  EXPECT_TRUE(visible());
}

TEST_F(ShrinkleTest, AnIdleTickRepaintsNothing) {
  desk.openDocument("form", "Orders");
  openAndTick();
  const long before = desk.displayUpdates();
  desk.wait(2000);
  EXPECT_EQ(desk.displayUpdates(), before);
}

TEST_F(ShrinkleTest, NoTickRunsDuringARun) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Text", "t", "", {{"Font.Typeface", "MS Sans Serif"}});
  openAndTick();
  notices(true);
  std::vector<std::optional<long>> timers;
  desk.onDialog = [&](const DialogRecord&) { timers.push_back(timer()); };
  change();
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0], std::nullopt) << "stopped while the notice is up";
  EXPECT_EQ(timer(), 500) << "started again after the run";
}

// The subject closed after the last tick: the host reports the failure, nothing changes, and
// the tool goes on polling.
TEST_F(ShrinkleTest, ARunOnAClosedSubjectIsReportedAndPollingGoesOn) {
  desk.openDocument("form", "Orders");
  openAndTick();
  desk.close("Orders");
  change();
  auto dialogs = takeDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].rfind("error ", 0), 0u) << dialogs[0];
  EXPECT_EQ(timer(), 500);
  desk.wait(500);
  EXPECT_FALSE(visible());
}

TEST_F(ShrinkleTest, ClosingAfterItsSubjectHasGoneIsQuiet) {
  desk.openDocument("form", "Orders", "run");
  desk.addObject("Orders", "Field", "f", "", {});
  desk.arrive("Orders", "f");
  openAndTick();
  desk.close(kTool);
  EXPECT_EQ(desk.findWindow("Shrinkle"), nullptr);
  open();
  desk.wait(500);
  desk.close("Orders");
  desk.close(kTool);
  EXPECT_TRUE(takeDialogs().empty());
}

}  // namespace
}  // namespace deskside
