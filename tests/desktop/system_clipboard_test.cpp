// The system clipboard backend: which programs it picks for a session, and how it runs them.
// No display is needed: stand-in programs in a private directory play wl-copy and wl-paste.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <algorithm>
#include <map>
#include <sstream>

#include "desktop/platform/ClipboardPlatform.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

using testing::TempDir;

// Exercises the clipboard backend with shell scripts written into a temporary directory. The
// selection tests hand a made-up environment to the picking function and compare the command lines
// it returns, without running them. The command tests build a clipboard over scripts that share
// one store file, so a test can read or change that file behind the backend's back. The last test
// swaps real environment variables of the test process and puts them back before it judges the
// result.
std::filesystem::path script(const std::filesystem::path& dir, const std::string& name, const std::string& body) {
  auto p = dir / name;
  // The unnamed stream closes at the end of this statement, so the script is complete, and no
  // longer open for writing, before it is run.
  std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
  ::chmod(p.c_str(), 0755);
  return p;
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  // The empty braces make the end-of-stream iterator; a file that cannot be opened gives an empty
  // string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SystemClipboardSelection : public ::testing::Test {
 protected:
  TempDir bin;
  std::map<std::string, std::string> env;
  void program(const std::string& name) { script(bin.path(), name, "exit 0"); }
  std::optional<SystemClipboardCommands> pick() {
    // A name missing from env reads as an empty string, and the count test keeps the lookup from
    // inserting it. The map is read at each call, so a test may change env and pick again.
    return systemClipboardCommands([this](const std::string& k) { return env.count(k) ? env[k] : ""; });
  }
  std::string at(const std::string& name) { return (bin.path() / name).string(); }
};

TEST_F(SystemClipboardSelection, WaylandWhenItsDisplayAndBothProgramsAreThere) {
  program("wl-copy");
  program("wl-paste");
  program("xclip");
  // Both displays are set and xclip is there too, so this also settles the preference. The missing
  // first directory must not end the PATH search.
  env = {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"PATH", "/nonexistent:" + bin.path().string()}};
  auto c = pick();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->copy.at(0), at("wl-copy"));
  EXPECT_EQ(c->paste.at(0), at("wl-paste"));
  EXPECT_EQ(c->paste, (std::vector<std::string>{at("wl-paste"), "--no-newline", "--type", "text"}));
}

TEST_F(SystemClipboardSelection, XclipWhenOnlyAnXDisplayOrWaylandLacksItsPrograms) {
  program("wl-copy");  // no wl-paste: Wayland is not usable
  program("xclip");
  env = {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"PATH", bin.path().string()}};
  auto c = pick();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->copy, (std::vector<std::string>{at("xclip"), "-selection", "clipboard", "-in"}));
  env.erase("WAYLAND_DISPLAY");
  ASSERT_TRUE(pick());
  EXPECT_EQ(pick()->paste.at(0), at("xclip"));
}

TEST_F(SystemClipboardSelection, NothingWithoutADisplayOrWithoutThePrograms) {
  program("wl-copy");
  program("wl-paste");
  program("xclip");
  env = {{"PATH", bin.path().string()}};
  EXPECT_FALSE(pick()) << "no display";
  env = {{"DISPLAY", ":0"}, {"PATH", "/nonexistent"}};
  EXPECT_FALSE(pick()) << "xclip not on PATH";
}

TEST_F(SystemClipboardSelection, RelativePathEntriesAreNeverSearched) {
  program("xclip");
  // Run from the parent directory, the second entry would lead to xclip. The trailing colons add
  // empty entries, which by shell custom mean the current directory.
  env = {{"DISPLAY", ":0"}, {"PATH", ".:" + bin.path().filename().string() + "::"}};
  std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(bin.path().parent_path());
  auto c = pick();
  // The working directory belongs to the whole process, so it is restored before the check.
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(c);
}

TEST_F(SystemClipboardSelection, AProgramThatIsNotExecutableDoesNotCount) {
  // A file made by a stream gets no execute permission, and here no chmod follows.
  std::ofstream(bin.path() / "xclip") << "not a program\n";
  env = {{"DISPLAY", ":0"}, {"PATH", bin.path().string()}};
  EXPECT_FALSE(pick());
}

// Stand-ins for wl-copy/wl-paste keeping the clipboard in a file of the private directory.
class CommandClipboardTest : public ::testing::Test {
 protected:
  TempDir bin;
  std::filesystem::path store() const { return bin.path() / "store"; }
  SystemClipboardCommands commands() {
    const std::string s = store().string();
    auto copy = script(bin.path(), "copy", "cat > '" + s + "'");
    // The exit status tells an absent clipboard from an empty one: no store file gives 1, an empty
    // store gives 0 and no output.
    auto paste = script(bin.path(), "paste", "[ -f '" + s + "' ] || exit 1\ncat '" + s + "'");
    auto clear = script(bin.path(), "clear", "rm -f '" + s + "'");
    return {{copy.string()}, {paste.string()}, {clear.string()}};
  }
};

TEST_F(CommandClipboardTest, TextGoesOutAndComesBackByteForByte) {
  auto cb = makeCommandClipboard(commands());
  EXPECT_FALSE(cb->readText()) << "nothing copied yet";
  // Shell syntax in the text stays text: no shell ever sees it.
  const std::string t = "$(touch pwned) `id` \"quoted\" 'x' ; | > caf\xc3\xa9\n  trailing  ";
  cb->writeText(t);
  EXPECT_EQ(slurp(store()), t);
  EXPECT_EQ(cb->readText(), t);
  EXPECT_FALSE(std::filesystem::exists(bin.path() / "pwned"));
  // A touch run by a shell would leave its file in the working directory, which may be the test's
  // own rather than the scripts'.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(CommandClipboardTest, EmptyTextAndClear) {
  auto cb = makeCommandClipboard(commands());
  cb->writeText("");
  // An empty string, not an absent one: the copy script still creates the store. Only the clear
  // below removes it.
  EXPECT_EQ(cb->readText(), std::string());
  cb->clear();
  EXPECT_FALSE(cb->readText());
  EXPECT_FALSE(cb->hasPicture());
}

TEST_F(CommandClipboardTest, ClearWithoutAClearProgramCopiesAnEmptyText) {
  auto c = commands();
  // Empties the clear command's argument list, which stands for having no such program.
  c.clear.clear();
  auto cb = makeCommandClipboard(c);
  cb->writeText("old");
  cb->clear();
  EXPECT_EQ(cb->readText(), std::string());
}

TEST_F(CommandClipboardTest, ACopyProgramThatExitsWithoutReadingDoesNotEndTheDesktop) {
  auto quits = script(bin.path(), "quits", "exit 3");
  auto cb = makeCommandClipboard({{quits.string()}, {quits.string()}, {}});
  // The script never reads its input, so this write meets a closed pipe. The signal that raises
  // would by default end the process; reaching the next line is the real check.
  cb->writeText(std::string(1 << 20, 'x'));  // far more than a pipe holds
  EXPECT_FALSE(cb->readText()) << "a failing paste reads as no text";
}

TEST_F(CommandClipboardTest, AProgramThatHangsIsKilledAtTheDeadline) {
  // With exec the sleeper takes the shell's place, so killing the started process leaves no child
  // holding the output pipe open.
  auto hangs = script(bin.path(), "hangs", "exec sleep 30");
  auto cb = makeCommandClipboard({{hangs.string()}, {hangs.string()}, {}}, 200);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(cb->readText());
  cb->writeText("x");
  auto took = std::chrono::steady_clock::now() - start;
  // Two undisturbed runs would take 30 seconds each; the limit leaves a slow machine ample room
  // above two short deadlines.
  EXPECT_LT(took, std::chrono::seconds(5));
}

TEST_F(CommandClipboardTest, AMissingProgramReadsAsNoText) {
  auto cb = makeCommandClipboard({{(bin.path() / "gone").string()}, {(bin.path() / "gone").string()}, {}});
  cb->writeText("x");
  EXPECT_FALSE(cb->readText());
}

TEST_F(CommandClipboardTest, ThePlatformFunctionsRunOverIt) {
  ClipboardPlatform p(makeCommandClipboard(commands()));
  // Five letters and the terminating zero make 6 bytes.
  HANDLE16 mem = p.GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 6);
  p.lstrcpy(p.GlobalLock(mem), std::string("hello"));
  p.GlobalUnlock(mem);
  ASSERT_NE(p.OpenClipboard(1), 0);
  p.EmptyClipboard();
  // As in the Windows API, the clipboard takes over the memory here, so the test does not free it.
  p.SetClipboardData(CF_TEXT, mem);
  p.CloseClipboard();
  EXPECT_EQ(slurp(store()), "hello");
  // Another program changes the clipboard: the next read follows it.
  std::ofstream(store()) << "from elsewhere";
  ASSERT_NE(p.OpenClipboard(1), 0);
  HANDLE16 h = p.GetClipboardData(CF_TEXT);
  ASSERT_NE(h, 0);
  FARPTR a = p.GlobalLock(h);
  // One more than the length, for the zero that lstrcpy adds: 14 characters need 15. The
  // comparison below cuts the text at that zero.
  std::string buf(p.lstrlen(a) + 1u, ' ');
  p.lstrcpy(buf, a);
  p.GlobalUnlock(h);
  p.CloseClipboard();
  EXPECT_EQ(buf.substr(0, buf.find('\0')), "from elsewhere");
}

// A clipboard program may serve the selection long after the desktop is gone: it gets what
// reaches the display and nothing of the desktop's own, the password above all.
TEST(CommandClipboardEnvironment, AProgramGetsOnlyWhatReachesTheDisplay) {
  const std::map<std::string, std::string> set = {
      {"DISPLAY", ":7"},           {"WAYLAND_DISPLAY", "wayland-7"}, {"XAUTHORITY", "/run/x/auth"},
      {"XDG_RUNTIME_DIR", "/run/u"}, {"DESKSIDE_TOOLS_PASSWORD", "hunter2"}, {"DESKSIDE_CONFIG", "/c.json"},
      {"SOME_TOKEN", "t"}};
  std::map<std::string, std::optional<std::string>> saved;
  for (auto& [k, v] : set) {
    const char* old = std::getenv(k.c_str());
    // The old value is copied at once, since setenv may invalidate the pointer getenv gave. An
    // unset variable is kept as nullopt, apart from an empty one.
    saved[k] = old ? std::optional<std::string>(old) : std::nullopt;
    setenv(k.c_str(), v.c_str(), 1);
  }
  // The paste program is env, so the text read back is the very environment the backend gave its
  // child.
  auto cb = makeCommandClipboard({{"/bin/true"}, {"/usr/bin/env"}, {}});
  const std::optional<std::string> seen = cb->readText();
  // Restored before the assertion, which would leave the test on failure and let the changed
  // variables reach later tests.
  for (auto& [k, v] : saved) v ? setenv(k.c_str(), v->c_str(), 1) : unsetenv(k.c_str());
  ASSERT_TRUE(seen);
  std::vector<std::string> names;
  std::istringstream lines(*seen);
  for (std::string line; std::getline(lines, line);) names.push_back(line.substr(0, line.find('=')));
  std::sort(names.begin(), names.end());
  // Exact equality also catches an unexpected extra name. PATH is expected although this test does
  // not set it.
  EXPECT_EQ(names, (std::vector<std::string>{"DISPLAY", "PATH", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR"}));
  EXPECT_EQ(seen->find("hunter2"), std::string::npos);
}

}  // namespace
}  // namespace deskside
