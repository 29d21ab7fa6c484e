// Files as a careful user finds them: links, things that are no regular file, a file another
// program saves meanwhile, a disk that fills. Each is told with what happened and what to do,
// never reported as success, and the file is left whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "app/batch/ShrinkCommand.h"
#include "app/setup/RunEnvironment.h"
#include "desktop/windows/FormFile.h"
#include "tests/app/CommandRun.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

namespace fs = std::filesystem;
using testing::deskside;
using testing::readAll;
using testing::TempDir;

const fs::path kOrders = fs::path(DESKSIDE_TEST_DATA) / ".." / "samples" / "orders.form.json";

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class FilesTest : public testing::DesktopTest {
 protected:
  fs::path file(const std::string& name) { return dir.path() / name; }
  fs::path orders(const std::string& name) {
    fs::copy_file(kOrders, file(name));
    return file(name);
  }
};

TEST_F(FilesTest, AFormFileThatIsNoRegularFileIsRefusedForThatBeforeItIsRead) {
  ASSERT_EQ(::mkfifo(file("fifo.json").c_str(), 0600), 0);
  fs::create_directories(file("folder.json"));
  fs::create_symlink("/dev/zero", file("zero.json"));
  const struct {
    fs::path path;
    const char* says;
  } cases[] = {{file("fifo.json"), "is a FIFO, not a regular file; give the path of a form file"},
               {"/dev/zero", "is a character device, not a regular file"},
               {file("zero.json"), "is a character device, not a regular file"},
               {file("folder.json"), "is a directory, not a regular file"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      loadFormFile(desk, c.path);
      ADD_FAILURE() << "loaded";
    } catch (const FormFileError& e) {
      EXPECT_TRUE(holds(e.what(), c.says)) << e.what();
    }
    EXPECT_TRUE(desk.windowNames().empty());
  }
}

// The form's file written by another program while it was open here (an editor's save) is
// not written over unasked; forced, it is. The desktop's own saves follow one another freely.
TEST_F(FilesTest, ASaveRefusesAFileAnotherProgramWroteSinceItWasReadUnlessForced) {
  const fs::path f = orders("orders.json");
  const WinId id = loadFormFile(desk, f);
  saveFormFile(desk, id, f);
  saveFormFile(desk, id, f);
  const std::string theirs = readAll(f) + "\n";
  std::ofstream(f, std::ios::app) << "\n";
  try {
    saveFormFile(desk, id, f);
    ADD_FAILURE() << "written over";
  } catch (const FormFileChanged& e) {
    EXPECT_TRUE(holds(e.what(), "has been written since it was read, by another program: nothing was written")) << e.what();
  }
  EXPECT_EQ(readAll(f), theirs);
  saveFormFile(desk, id, f, true);
  EXPECT_NE(readAll(f), theirs);
  saveFormFile(desk, id, f);
}

TEST_F(FilesTest, ShrinkInPlaceThroughALinkWritesItsTargetAndTheLinkStays) {
  fs::create_directories(file("real"));
  const fs::path real = orders("real/f.json");
  fs::create_symlink("real/f.json", file("link.json"));
  const std::string before = readAll(real);
  app::ShrinkOptions o;
  o.files = {file("link.json")};
  o.factor = "0.8";
  o.inPlace = true;
  std::ostringstream out, err;
  EXPECT_EQ(app::runShrink(o, out, err), 0) << err.str();
  EXPECT_TRUE(fs::is_symlink(file("link.json")));
  EXPECT_NE(readAll(real), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(file("real")), fs::directory_iterator()), 1);
}

// The file to write may follow the file to read, as in a copy, or come after -o.
TEST_F(FilesTest, ConvertTakesTheFileToWriteSecondOrAfterO) {
  const fs::path in = orders("in.json");
  EXPECT_EQ(deskside({"convert", in.string(), file("second.json").string()}).first, 0);
  EXPECT_EQ(deskside({"convert", in.string(), "-o", file("named.json").string()}).first, 0);
  EXPECT_FALSE(readAll(file("second.json")).empty());
  EXPECT_EQ(readAll(file("second.json")), readAll(file("named.json")));
}

TEST_F(FilesTest, RenderSaysWhyItCannotWrite) {
  fs::create_directories(file("out"));
  // A device would do as well, but a fault here must not replace one of the machine's.
  ASSERT_EQ(::mkfifo(file("fifo.svg").c_str(), 0600), 0);
  const struct {
    std::string out;
    int status;
    const char* says;
  } cases[] = {
      {file("out").string(), 1, "out: is a directory, not a regular file: nothing was written; name a file to write"},
      {file("fifo.svg").string(), 1, "fifo.svg: is a FIFO, not a regular file"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.out);
    auto [status, said] = deskside({"render", kOrders.string(), "-o", c.out});
    EXPECT_EQ(status, c.status);
    EXPECT_TRUE(holds(said, c.says)) << said;
  }
  EXPECT_TRUE(fs::is_empty(file("out")));
}

TEST_F(FilesTest, ASoakWhoseWalkCannotBeWrittenFailsWithTheReason) {
  auto [status, said] = deskside({"soak", "--seed", "1", "--ticks", "20", "--scenario", "/dev/full"});
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(holds(said, "deskside soak: /dev/full cannot be written: No space left on device")) << said;
  EXPECT_FALSE(holds(said, "soak: passed")) << said;
}

TEST_F(FilesTest, ScenarioRunOfAFileThatCannotBeReadFails) {
  auto [status, said] = deskside({"run", "/dev/zero"});
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(holds(said, "ERROR /dev/zero:1: a line is longer than")) << said;
  EXPECT_TRUE(holds(said, "0 passed, 1 failed")) << said;
}

// A command's report on a full standard output (`deskside sheet FILE > /dev/full`) fails.
TEST_F(FilesTest, ACommandWhoseStandardOutputIsFullFails) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int full = ::open("/dev/full", O_WRONLY);
    ::dup2(full, 1);
    std::string a0 = "deskside", a1 = "sheet", a2 = kOrders.string();
    char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
    ::_exit(runCli(3, argv));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

/// The configuration read with DESKSIDE_CONFIG naming path.
std::string configRefusal(const fs::path& path) {
  setenv("DESKSIDE_CONFIG", path.c_str(), 1);
  std::string why;
  try {
    app::loadSuiteConfig();
  } catch (const app::SetupError& e) {
    why = e.what();
  }
  unsetenv("DESKSIDE_CONFIG");
  return why;
}

TEST_F(FilesTest, AConfigurationThatIsADirectoryOrGivesAKeyTwiceIsRefusedSayingSo) {
  fs::create_directories(file("config.d"));
  std::ofstream(file("twice.json")) << "{\n  \"toolsPassword\": \"pw-first\",\n  \"toolsPassword\": \"pw-second\"\n}\n";
  fs::create_directories(file("work"));
  std::ofstream(file("aliases.json")) << "{\"aliases\": {\n\"A\": \"work\",\n\"A\": \"work\"}}\n";
  const struct {
    fs::path path;
    std::string says;
  } cases[] = {
      {file("config.d"), file("config.d").string() + " is a directory, not a regular file"},
      {file("twice.json"), file("twice.json").string() + ":3: \"toolsPassword\" is given twice in the configuration; keep one"},
      {file("aliases.json"), file("aliases.json").string() + ":3: \"A\" is given twice"},
  };
  for (auto& c : cases) {
    const std::string why = configRefusal(c.path);
    EXPECT_TRUE(holds(why, c.says)) << why;
    EXPECT_FALSE(holds(why, "pw-")) << "a password is never quoted: " << why;
  }
}

}  // namespace
}  // namespace deskside
