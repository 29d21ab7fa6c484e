// The shipped samples keep working: the demo scenario passes and every sample form file loads.
#include <sstream>

#include "app/scenario/ScenarioRunner.h"
#include "desktop/windows/FormFile.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

// Runs the demo scenario and opens each JSON form from the source tree's samples, each test on its
// fixture's desktop.
const std::filesystem::path kSamples = std::filesystem::path(DESKSIDE_SOURCE_DIR) / "samples";

class SamplesTest : public testing::DesktopTest {};

TEST_F(SamplesTest, DemoScenarioPasses) {
  std::ostringstream out;
  app::Tally tally;
  app::ScenarioRunner runner(desk, out, kSamples, tally);
  runner.runFile(kSamples / "demo.scn", "demo.scn");
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(tally.failed, 0);
  // An empty or gutted demo would also print nothing and fail nothing, so at least 11 expectations
  // must hold.
  EXPECT_GT(tally.passed, 10);
}

TEST_F(SamplesTest, EverySampleFormFileLoads) {
  int loaded = 0;
  for (auto& e : std::filesystem::directory_iterator(kSamples)) {
    if (e.path().extension() != ".json") continue;
    EXPECT_NO_THROW(desk.closeWindow(loadFormFile(desk, e.path()))) << e.path();
    ++loaded;
  }
  // Counts files tried, even ones that threw; without it a directory with no forms would pass.
  EXPECT_GE(loaded, 2);
}

}  // namespace
}  // namespace deskside
