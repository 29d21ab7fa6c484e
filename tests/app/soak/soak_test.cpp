// The soak walks clean over every tool, and what it writes out is a scenario
// that replays the same walk: the same desktop at the end, every expectation holding.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/scenario/ScenarioRunner.h"
#include "app/soak/Soak.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

using testing::TempDir;
using testing::testOptions;

/// What a desktop shows at the end of a walk, to compare a replay with.
std::string endState(Desktop& desk) {
  std::string s = "t=" + std::to_string(desk.now()) + (desk.isMinimized() ? " minimized" : "");
  for (WinId id : desk.windowOrder()) {
    Window& w = desk.window(id);
    s += "\n" + w.title + (w.visible ? "" : " (hidden)") + " objects=" + std::to_string(w.objects.size());
  }
  return s;
}

TEST(Soak, AShortWalkPassesAndReplaysAsAScenario) {
  TempDir walkDir, replayDir;
  const std::filesystem::path scenario = walkDir.path() / "walk.scn";
  std::string walked;
  {
    Desktop desk(testOptions(walkDir));
    std::ofstream out(scenario, std::ios::binary);
    app::SoakOptions o;
    o.seed = 7;
    o.ticks = 400;
    o.scenario = &out;
    app::SoakReport r = app::runSoak(desk, o);
    EXPECT_FALSE(r.failed) << r.failure;
    EXPECT_GE(r.ticks, 400);
    EXPECT_GT(r.gestures["tool"], 0);
    walked = endState(desk);
  }
  Desktop desk(testOptions(replayDir));
  std::ostringstream said;
  app::Tally tally;
  app::ScenarioRunner runner(desk, said, walkDir.path(), tally);
  runner.runFile(scenario, "walk.scn");
  EXPECT_EQ(said.str(), "");
  EXPECT_EQ(tally.failed, 0);
  EXPECT_GT(tally.passed, 400) << "the checks of every step are expectations in the scenario";
  EXPECT_EQ(endState(desk), walked);
}

// Rows go into the walk's keyed tables with keys drawn at random; a table refuses a key it
// holds, so the walk must never draw one twice. These seeds drew a taken key within their
// first thousand ticks.
TEST(Soak, RowsNeverTakeAKeyTheirTableHolds) {
  for (std::uint64_t seed : {1048u, 1214u, 1244u}) {
    TempDir dir;
    Desktop desk(testOptions(dir));
    app::SoakOptions o;
    o.seed = seed;
    o.ticks = 1100;
    app::SoakReport r = app::runSoak(desk, o);
    EXPECT_FALSE(r.failed) << "seed " << seed << ": " << r.failure;
    EXPECT_GT(r.gestures["row"], 0) << "seed " << seed;
  }
}

// A form retitled in the inspector can take the title of a form behind it, which no line can
// name then: the walk leaves that one alone. Seed 1262 deleted an object of the form behind,
// by the title that named the one in front.
TEST(Soak, AFormWhoseTitleAFormInFrontHasTakenIsLeftAlone) {
  TempDir dir;
  Desktop desk(testOptions(dir));
  app::SoakOptions o;
  o.seed = 1262;
  o.ticks = 3400;
  app::SoakReport r = app::runSoak(desk, o);
  EXPECT_FALSE(r.failed) << r.failure;
}

// A walk at host version 4.5 replays only at 4.5: its first line says so, and so replayed it
// holds. The line named the seed and the ticks alone, and a replay at the default 5.0 went
// its own way (a popup without the entry the walk had picked).
TEST(Soak, AWalkNamesTheHostVersionItReplaysAt) {
  TempDir walkDir, replayDir;
  std::ostringstream out;
  {
    Desktop desk(testOptions(walkDir, "4.5"));
    app::SoakOptions o;
    o.seed = 5;
    o.ticks = 300;
    o.scenario = &out;
    EXPECT_FALSE(app::runSoak(desk, o).failed);
  }
  const std::string walk = out.str();
  EXPECT_EQ(walk.substr(0, walk.find('\n')),
            "# deskside soak --seed 5 --ticks 300 --version 4.5; replay with deskside run --version 4.5 FILE");
  std::ofstream(walkDir.path() / "walk.scn", std::ios::binary) << walk;
  Desktop desk(testOptions(replayDir, "4.5"));
  std::ostringstream said;
  app::Tally tally;
  app::ScenarioRunner runner(desk, said, walkDir.path(), tally);
  runner.runFile(walkDir.path() / "walk.scn", "walk.scn");
  EXPECT_EQ(said.str(), "");
  EXPECT_EQ(tally.failed, 0);
}

// Two walks from one seed are the same walk, so a printed seed is enough to find a fault again.
TEST(Soak, ASeedWalksTheSameWayEveryTime) {
  std::string first, second;
  for (std::string* text : {&first, &second}) {
    TempDir dir;
    Desktop desk(testOptions(dir));
    std::ostringstream out;
    app::SoakOptions o;
    o.seed = 11;
    o.ticks = 150;
    o.scenario = &out;
    app::runSoak(desk, o);
    *text = out.str();
  }
  EXPECT_EQ(first, second);
  EXPECT_GT(first.size(), 1000u);
}

}  // namespace
}  // namespace deskside
