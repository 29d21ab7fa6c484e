// A file written whole or not at all: the new text in place of the old with the old file's
// permissions, or on failure the old file as it was and no temporary file left beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <system_error>

#include "desktop/windows/AtomicFile.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

namespace fs = std::filesystem;
using testing::readAll;

unsigned modeOf(const fs::path& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

/// True when name is all the directory holds: no temporary file was left beside it.
bool holdsOnly(const fs::path& dir, const std::string& name) {
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != name) return false;
  return true;
}

TEST(WriteAtomically, WritesANewFileWithTheUsualPermissionsOrReplacesAnOldOneKeepingItsOwn) {
  struct Case {
    const char* old;  ///< nullptr: no file there before
    unsigned oldMode;
    unsigned mode;
  };
  for (const Case& c : {Case{nullptr, 0, 0644}, Case{"a much longer old text than the new one", 0640, 0640}}) {
    testing::TempDir d;
    const fs::path f = d.path() / "file.txt";
    if (c.old) {
      std::ofstream(f) << c.old;
      ::chmod(f.c_str(), c.oldMode);
    }
    writeAtomically(f, "new\n");
    EXPECT_EQ(readAll(f), "new\n");
    EXPECT_EQ(modeOf(f), c.mode);
    EXPECT_TRUE(holdsOnly(d.path(), "file.txt"));
  }
}

TEST(WriteAtomically, AFailureLeavesWhatWasThereAndNoTemporaryFile) {
  testing::TempDir d;
  // No directory to write into, and a directory standing where the file should go.
  fs::create_directories(d.path() / "taken" / "inside");
  for (const fs::path& f : {d.path() / "missing" / "x.txt", d.path() / "taken"}) {
    EXPECT_THROW(writeAtomically(f, "text"), std::system_error) << f;
    EXPECT_TRUE(fs::is_directory(d.path() / "taken" / "inside"));
    EXPECT_TRUE(holdsOnly(d.path(), "taken"));
  }
}

}  // namespace
}  // namespace deskside
