// The fuzz targets' private directories (tests/fuzz/FuzzDir.h): one per process, named for it,
// gone when it ends; the one of a process that died without removing it goes at the next
// start, while a living process's stays.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/fuzz/FuzzDir.h"
#include "tests/support/DesktopFixture.h"
#include "tests/support/Processes.h"

namespace deskside {
namespace {

namespace fs = std::filesystem;

using testing::deadProcess;

TEST(FuzzDir, EachProcessHasItsOwnDirectoryRemovedWhenItEnds) {
  fs::path made;
  {
    const fuzz::detail::OwnDir dir("settings");
    made = dir.path;
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_EQ(made.filename().string().rfind("deskside-fuzz-settings-" + std::to_string(::getpid()) + "-", 0), 0u)
        << made;
  }
  EXPECT_FALSE(fs::exists(made));
}

TEST(FuzzDir, TheDirectoryOfAProcessThatIsGoneIsRemovedAtTheNextStart) {
  testing::TempDir tmp;
  const fs::path gone = tmp.path() / ("deskside-fuzz-table-" + std::to_string(deadProcess()) + "-a1b2c3");
  const fs::path living = tmp.path() / ("deskside-fuzz-table-" + std::to_string(::getpid()) + "-d4e5f6");
  const fs::path other = tmp.path() / "deskside-fuzz-notes";
  for (const fs::path& d : {gone, living, other}) fs::create_directories(d / "inside");
  fuzz::detail::removeLeftovers(tmp.path(), "table");
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_TRUE(fs::exists(living));
  EXPECT_TRUE(fs::exists(other)) << "a name that is not one of ours";
}

}  // namespace
}  // namespace deskside
