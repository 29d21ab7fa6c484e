// The inspector's tables when they cannot be read or written: corrupt, encrypted under another
// password, locked by another program, the catalogues' place taken, :PROP: read-only or full.
// Each is answered with the host's error stack at start-up; the inspector then polls and
// shows its subject, no error escapes, and no table is lost or left half-written.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include "tests/app/FaultsFixture.h"

namespace deskside {
namespace {

using testing::Lines;

constexpr const char* kInsp = "INSP1024";

class TableFaults : public testing::FaultsTest {
 protected:
  void SetUp() override {
    desk.openDocument("form", "Orders");
    desk.addObject("Orders", "Field", "custNo", "", {});
  }
  std::filesystem::path propFile(const std::string& name) { return desk.options().propDir / name; }
  long records(const std::string& table) { return desk.data().recordCount(table); }
  /// Opens the inspector and lets it poll; the kinds of the dialogs its start showed.
  Lines start() {
    openTool(kInsp);
    Lines kinds;
    for (auto& d : desk.dialogs()) kinds.push_back(d.kind);
    tick(2);
    return kinds;
  }
  /// What every fault must leave: nothing escaped, polling, the subject shown.
  void expectStillWorking() {
    EXPECT_EQ(escaped(), Lines{});
    EXPECT_TRUE(timer(kInsp).has_value());
    EXPECT_TRUE(visible(kInsp));
    EXPECT_EQ(text(kInsp, "currentObject#TEXT"), " #Form1  Form");
  }
  static bool has(const Lines& l, const std::string& s) { return std::find(l.begin(), l.end(), s) != l.end(); }
};

TEST_F(TableFaults, UnreadableTablesShowTheErrorStackAndTheInspectorGoesOn) {
  struct Case {
    const char* table;
    const char* fault;
  };
  const Case cases[] = {
      {":PROP:SAVEOPT.DB", "corrupt"},  {":PROP:SAVEOPT.DB", "protect"},  {":PROP:SAVEOPT.DB", "lock"},
      {":PROP:COMMCLAS.DB", "corrupt"}, {":PROP:COMMCLAS.DB", "protect"}, {":PROP:COMMCLAS.DB", "lock"},
      {":PROP:EXCLUS50.DB", "corrupt"}, {":PROP:MATCHES.DB", "protect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fault) + " " + c.table);
    testing::TempDir d;
    long before = 0;
    {
      // Counted on a copy of its own: a table once read is not read again while it is unchanged.
      testing::TempDir scratch;
      Desktop counting(testing::testOptions(scratch));
      before = counting.data().recordCount(c.table);
    }
    Desktop other(testing::testOptions(d));
    other.openDocument("form", "Orders");
    sqlite3* locker = nullptr;
    const std::string f = c.fault;
    if (f == "corrupt") other.data().corruptTable(c.table);
    if (f == "protect") other.data().protectTable(c.table, "notthetoolspassword");
    if (f == "lock") {
      const std::string file = (other.options().propDir / (std::string(c.table).substr(6))).string();
      ASSERT_EQ(sqlite3_open(file.c_str(), &locker), SQLITE_OK);
      const std::string hold = "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM \"" +
                               std::filesystem::path(file).stem().string() + "\";";
      ASSERT_EQ(sqlite3_exec(locker, hold.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    other.openTool(kInsp, app::makeTool(kInsp));
    other.wait(1000);
    bool shownError = false, escapedError = false;
    for (auto& dlg : other.dialogs()) {
      shownError = shownError || dlg.kind == "error";
      escapedError = escapedError || dlg.escaped;
    }
    EXPECT_TRUE(shownError);
    EXPECT_FALSE(escapedError);
    Window& w = other.window(kInsp);
    EXPECT_TRUE(w.visible);
    EXPECT_TRUE(other.timerInterval(w.id, other.objectByName(w.id, "FirstPage#PAGE")).has_value());
    EXPECT_EQ(other.displayedText(w, other.object(w, "currentObject#TEXT")), " #Form1  Form");
    if (locker) {
      // The other program lets go: its change is undone and the table is whole again.
      sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(locker);
      EXPECT_EQ(other.data().recordCount(c.table), before);
    }
  }
}

// A directory where a catalogue's file goes cannot be written over, whoever runs the tests.
TEST_F(TableFaults, ACatalogueThatCannotBeWrittenShowsTheErrorStackAndIsWrittenNextTime) {
  std::filesystem::create_directories(propFile("UICLASS.DB"));
  const long commclas = records(":PROP:COMMCLAS.DB");
  Lines kinds = start();
  EXPECT_TRUE(has(kinds, "error"));
  expectStillWorking();
  EXPECT_EQ(records(":PROP:COMMCLAS.DB"), commclas);
  desk.close("Properties");
  std::filesystem::remove(propFile("UICLASS.DB"));
  openTool(kInsp);
  EXPECT_EQ(records(":PROP:UICLASS.DB"), long(desk.model().classes().size()));
}

TEST_F(TableFaults, AReadOnlyPropDirectoryShowsTheErrorStack) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only directory";
  std::filesystem::permissions(desk.options().propDir, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  Lines kinds = start();
  std::filesystem::permissions(desk.options().propDir, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  EXPECT_TRUE(has(kinds, "error"));
  expectStillWorking();
  EXPECT_FALSE(desk.data().isFile(":PROP:UICONST.DB"));
}

// The disk is full when the catalogues are written: a file size limit below the size of an
// empty table stops the host's writes. The start shows the error stack, no catalogue file is
// left behind (a partial one would pass for written at every later start), the shipped tables
// are untouched, and the next start with room writes both whole.
TEST_F(TableFaults, AFullDiskLeavesNoHalfWrittenCatalogue) {
  desk.data().createTable(":WORK:EMPTY.DB", {{"ClassName", true}});
  const auto emptySize = std::filesystem::file_size(desk.options().workDir / "EMPTY.DB");
  const long commclas = records(":PROP:COMMCLAS.DB");
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldSignal = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = emptySize / 2;
  setrlimit(RLIMIT_FSIZE, &small);
  openTool(kInsp);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldSignal);
  Lines kinds;
  for (auto& d : desk.dialogs()) kinds.push_back(d.kind);
  EXPECT_TRUE(has(kinds, "error"));
  tick(2);
  expectStillWorking();
  EXPECT_FALSE(desk.data().isFile(":PROP:UICONST.DB"));
  EXPECT_FALSE(desk.data().isFile(":PROP:UICLASS.DB"));
  Lines left;
  for (auto& e : std::filesystem::directory_iterator(desk.options().propDir)) left.push_back(e.path().filename().string());
  for (const std::string& f : left) EXPECT_EQ(f.find("tmp"), std::string::npos) << f << " left behind";
  EXPECT_EQ(records(":PROP:COMMCLAS.DB"), commclas);
  desk.close("Properties");
  openTool(kInsp);
  EXPECT_EQ(records(":PROP:UICONST.DB"), long(desk.model().constants().size()));
  EXPECT_EQ(records(":PROP:UICLASS.DB"), long(desk.model().classes().size()));
}

// Bindlet clicks a table that another program holds locked: the host's error saying so (not the
// box of a corrupt or encrypted table), empty field lists, and the table whole again once the
// other program lets go.
TEST(TableFaultsBindlet, ALockedTableGivesTheBoxAndIsWholeAfterwards) {
  testing::TempDir d;
  Desktop desk(testing::testOptions(d));
  desk.data().createTable(":WORK:CUSTOMER", {{"Cust No", true}, {"Name", false}});
  desk.data().appendRecord(":WORK:CUSTOMER", {"1", "Ada"});
  sqlite3* locker = nullptr;
  ASSERT_EQ(sqlite3_open((desk.options().workDir / "CUSTOMER.DB").c_str(), &locker), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(locker, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM CUSTOMER;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  desk.openDocument("form", "Orders");
  desk.openTool("BIND800", app::makeTool("BIND800"));
  desk.wait(500);
  desk.click("BIND800", "fileField", 1, false, false);
  ASSERT_FALSE(desk.dialogs().empty());
  EXPECT_EQ(desk.dialogs().back().kind, "error");
  EXPECT_EQ(desk.dialogs().back().text.rfind("Table is locked by another program: :WORK:", 0), 0u)
      << desk.dialogs().back().text;
  Window& w = desk.window("BIND800");
  EXPECT_TRUE(desk.listOf(w, desk.object(w, "sourceField"))->items.empty());
  for (auto& dlg : desk.dialogs()) EXPECT_FALSE(dlg.escaped) << dlg.text;
  sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(locker);
  EXPECT_EQ(desk.data().recordCount(":WORK:CUSTOMER"), 1);
  desk.click("BIND800", "fileField", 1, false, false);
  EXPECT_EQ(desk.listOf(w, desk.object(w, "sourceField"))->items, (Lines{"Cust No", "Name"}));
}

}  // namespace
}  // namespace deskside
