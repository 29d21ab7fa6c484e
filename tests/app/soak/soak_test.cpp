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
