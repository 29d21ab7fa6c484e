// Where an interactive desktop keeps its :PROP: tables between starts: the user's data
// directory by the base directory rules, seeded with the shipped tables it lacks and never
// copied over, so a catalogue the tools wrote on the first start is there on the second.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "app/setup/RunEnvironment.h"
#include "tests/support/DesktopFixture.h"

namespace deskside::app {
namespace {

namespace fs = std::filesystem;

/// Sets (or, given nullptr, unsets) an environment variable for the test's length.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvVar() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(KeptProp, TheUsersDataDirectoryFollowsTheBaseDirectoryRules) {
  struct Case {
    const char *xdg, *home;
    std::optional<fs::path> dir;
  };
  const Case cases[] = {
      {"/data/ann", "/home/ann", fs::path("/data/ann/deskside")},
      {nullptr, "/home/ann", fs::path("/home/ann/.local/share/deskside")},
      {"", "/home/ann", fs::path("/home/ann/.local/share/deskside")},
      {"relative/data", "/home/ann", fs::path("/home/ann/.local/share/deskside")},
      {nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    EnvVar xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(userDataDir(), c.dir) << (c.xdg ? c.xdg : "(unset)");
  }
  EnvVar xdg("XDG_DATA_HOME", "/data/ann");
  EXPECT_EQ(keptPropDir(std::nullopt), fs::path("/data/ann/deskside/PROP"));
  // A session kept whole (--keep) keeps its own copy, as before.
  EXPECT_EQ(keptPropDir(fs::path("/tmp/kept")), std::nullopt);
}

TEST(KeptProp, ASecondStartFindsWhatTheFirstWroteAndTheShippedTablesItLacked) {
  testing::TempDir tmp;
  const fs::path shipped = tmp.path() / "shipped", kept = tmp.path() / "data" / "PROP";
  fs::create_directories(shipped);
  std::ofstream(shipped / "COMMCLAS.DB") << "shipped classes";
  std::ofstream(shipped / "SAVEOPT.DB") << "shipped settings";
  {
    PrivateDirs first(shipped, std::nullopt, "serve", kept);
    EXPECT_EQ(first.prop(), kept);
    std::ofstream(kept / "UICONST.DB") << "written on the first start";
    std::ofstream(kept / "SAVEOPT.DB") << "the user's settings";
  }
  std::ofstream(shipped / "MATCHES.DB") << "shipped later";
  PrivateDirs second(shipped, std::nullopt, "serve", kept);
  EXPECT_EQ(testing::readAll(kept / "UICONST.DB"), "written on the first start");
  EXPECT_EQ(testing::readAll(kept / "SAVEOPT.DB"), "the user's settings");
  EXPECT_EQ(testing::readAll(kept / "COMMCLAS.DB"), "shipped classes");
  EXPECT_EQ(testing::readAll(kept / "MATCHES.DB"), "shipped later");
  // Nothing half-copied is left beside the tables, and WORK is still the session's own.
  for (auto& e : fs::directory_iterator(kept)) EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
  EXPECT_NE(second.work().parent_path(), kept.parent_path());
  EXPECT_TRUE(fs::is_empty(second.work()));
}

}  // namespace
}  // namespace deskside::app
