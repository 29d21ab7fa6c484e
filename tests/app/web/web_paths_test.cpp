// Only form files under the directories serve was given can be opened or saved: paths are
// resolved (links, "..") before they are compared, component by component.
#include <gtest/gtest.h>

#include <fstream>

#include "app/web/AllowedDirs.h"
#include "tests/support/DesktopFixture.h"

namespace deskside::web {
namespace {

namespace fs = std::filesystem;

// Builds a fresh tree for each test: forms is the directory the tests allow, and forms-old and
// secret lie beside it.
class AllowedDirsTest : public ::testing::Test {
 protected:
  AllowedDirsTest() {
    fs::create_directories(root() / "forms" / "sub");
    // Its name begins with "forms", so comparing paths as plain strings would take it for a part
    // of that directory.
    fs::create_directories(root() / "forms-old");
    fs::create_directories(root() / "secret");
    touch(root() / "forms" / "orders.form.json");
    touch(root() / "forms" / "notes.txt");
    touch(root() / "forms" / "sub" / "deep.json");
    touch(root() / "forms-old" / "old.json");
    touch(root() / "secret" / "keys.json");
    // Both links lie inside forms but lead to secret, which shows only once they are resolved.
    fs::create_symlink(root() / "secret" / "keys.json", root() / "forms" / "link-out.json");
    fs::create_directory_symlink(root() / "secret", root() / "forms" / "linkdir");
    // A directory named like a form file, which a check of the extension alone would pass.
    fs::create_directories(root() / "forms" / "folder.json");
  }
  fs::path root() const { return tmp.path(); }
  // The temporary stream closes at the end of the statement, so the file is written by then. It
  // creates no directories, hence the order in the constructor.
  static void touch(const fs::path& p) { std::ofstream(p) << "{}"; }
  testing::TempDir tmp;
};

TEST_F(AllowedDirsTest, LetsThroughOnlyFormFilesInsideTheDirectories) {
  AllowedDirs dirs({root() / "forms"});
  // Resolved as well, since the temporary directory may itself be reached through a link and the
  // results would then begin differently.
  const fs::path forms = fs::weakly_canonical(root() / "forms");
  struct Case {
    std::string path;
    bool allowed;
  };
  // A path need not exist to be allowed, as new.json shows, but an extension with no name before
  // it is refused. The row with a NUL gives its length, 6 + 1 + 5 = 12, or the string would end at
  // "orders".
  const Case cases[] = {
      {(root() / "forms" / "orders.form.json").string(), true},
      {(root() / "forms" / "new.json").string(), true},  // saving a new file is fine
      {(root() / "forms" / "orders.lfm").string(), true},  // a Lazarus form file
      {(root() / "forms" / ".lfm").string(), false},
      {(root() / "forms" / "sub" / "deep.json").string(), true},
      {(root() / "forms" / "sub" / ".." / "orders.form.json").string(), true},
      {(root() / "forms" / ".." / "secret" / "keys.json").string(), false},
      {(root() / "forms-old" / "old.json").string(), false},  // a name that only begins alike
      {(root() / "secret" / "keys.json").string(), false},
      {(root() / "forms" / "link-out.json").string(), false},  // a link that points out
      {(root() / "forms" / "linkdir" / "keys.json").string(), false},
      {(root() / "forms" / "notes.txt").string(), false},
      {(root() / "forms" / "folder.json").string(), false},  // a directory
      {(root() / "forms").string(), false},
      {(root() / "forms" / ".json").string(), false},
      {"", false},
      {"/etc/passwd", false},
      {std::string("orders\0.json", 12), false},
  };
  for (const Case& c : cases) {
    auto r = dirs.resolve(c.path);
    EXPECT_EQ(r.has_value(), c.allowed) << c.path;
    // The added slash keeps forms-old from matching; rfind from position 0 tests the beginning
    // alone.
    if (r) EXPECT_EQ(r->string().rfind(forms.string() + "/", 0), 0u) << *r;
  }
}

TEST_F(AllowedDirsTest, ListsTheFormFilesOfEachDirectoryButNotLinksLeadingOut) {
  // forms is given twice, yet its file is expected once.
  AllowedDirs dirs({root() / "forms", root() / "forms-old", root() / "forms"});
  std::vector<std::string> names;
  for (const fs::path& p : dirs.formFiles()) names.push_back(p.filename().string());
  // deep.json is not expected, so subdirectories are not searched. The order counts too.
  EXPECT_EQ(names, (std::vector<std::string>{"orders.form.json", "old.json"}));
}

TEST_F(AllowedDirsTest, RelativePathsAreResolvedFromTheWorkingDirectory) {
  AllowedDirs dirs({root() / "forms"});
  // The working directory belongs to the whole process, so it is put back at the end. EXPECT
  // rather than ASSERT lets a failed check still reach that line.
  fs::path cwd = fs::current_path();
  fs::current_path(root() / "forms" / "sub");
  EXPECT_TRUE(dirs.resolve("../orders.form.json").has_value());
  EXPECT_FALSE(dirs.resolve("../../secret/keys.json").has_value());
  fs::current_path(cwd);
}

}  // namespace
}  // namespace deskside::web
