// Names from outside: aliases, table names that would leave their directory, file lists and
// names matched whatever their case.
#include <fstream>

#include "tests/desktop/data_fixture.h"

namespace deskside::testing_data {
namespace {

using DataPaths = DataStoreTest;

TEST_F(DataPaths, NamesThatLeaveTheAliasDirectoryAreRefused) {
  makeTable(":WORK:X", {"A"});
  // Each name would reach outside the alias directory or names no table inside it: parent and
  // absolute paths, either slash, an empty name, an alias with no table after it. The explicit
  // length 7 keeps the NUL in the string; without it the constructor would stop at "X", a good
  // name.
  const std::string names[] = {
      "../x", "/etc/passwd", "a/b", "a\\b", ":WORK:../x", ":WORK:/etc/passwd", ":WORK:sub/x",
      "..",   ".",           "",    ":WORK:", std::string("X\0/../y", 7), "C:x", ":WORK", "x\n",
  };
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const std::function<void()> ops[] = {
        [&] { store.openCursor(name, 0); },
        [&] { store.createTable(name, {{"A", false}}); },
        [&] { store.appendRecord(name, {"a"}); },
        [&] { store.removeTable(name); },
        [&] { store.corruptTable(name); },
        [&] { store.protectTable(name, "pw"); },
        [&] { store.resolve(name); },
    };
    for (const auto& op : ops) EXPECT_EQ(raised(op).code, err::peBadPath);
    // Called outside raised(), so isFile has to answer false for such a name; an exception here
    // would fail the test.
    EXPECT_FALSE(store.isFile(name));
  }
  EXPECT_EQ(raised([&] { store.fileList(":WORK:../*"); }).code, err::peBadPath);
  // Nothing was written beside the alias directory, and its table is untouched.
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
  // Still zero because none of the refused appends fell through to the one real table.
  EXPECT_EQ(store.recordCount(":WORK:X"), 0);
}

TEST_F(DataPaths, UnknownAliasIsReported) {
  const std::function<void()> ops[] = {
      [&] { store.openCursor(":NOPE:X", 0); },
      [&] { store.openDatabase(":NOPE:", 0); },
      [&] { store.fileList(":NOPE:*.db"); },
      [&] { store.aliasDir("NOPE"); },
      [&] { store.createTable(":NOPE:X", {{"A", false}}); },
  };
  for (const auto& op : ops) {
    HostError e = raised(op);
    EXPECT_EQ(e.code, err::peNoAlias);
    EXPECT_NE(e.text().find("NOPE"), std::string::npos) << e.text();
  }
  // Asking about a file under an unknown alias is a plain no, unlike the operations above, which
  // raise.
  EXPECT_FALSE(store.isFile(":NOPE:X.DB"));
}

TEST_F(DataPaths, DatabaseTakesItsAliasInEveryWrittenForm) {
  fs::create_directories(root / "prop");
  store.setAlias("Prop", root / "prop");
  // The alias was set as "Prop" and is used here as PROP, so this call already relies on aliases
  // matching whatever their case.
  makeTable(":PROP:TRUEFALS", {"PropertyValue"}, {{"True"}, {"False"}});
  for (const char* alias : {"PROP", ":PROP:", ":PROP", "prop"}) {
    SCOPED_TRACE(alias);
    CursorId c = store.openCursor("TRUEFALS", store.openDatabase(alias, 0));
    EXPECT_EQ(store.records(c), 2);
  }
  // Names come back in the spelling they were set with, and sorted: WORK was set first, in SetUp,
  // yet stands last.
  EXPECT_EQ(store.aliasNames(), (std::vector<std::string>{"Prop", "WORK"}));
}

TEST_F(DataPaths, TableNamesFindTheirFileWhateverItsCase) {
  makeTable(":WORK:commclas.db", {"ClassName*"}, {{"Form"}});
  // The last two names carry no alias and no database is given, yet they are found in WORK.
  for (const char* name : {":WORK:COMMCLAS", ":work:CommClas.DB", "COMMCLAS", "commclas.db"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(store.records(store.openCursor(name, 0)), 1);
    EXPECT_EQ(store.resolve(name), work / "commclas.db");
  }
  EXPECT_TRUE(store.isFile(":WORK:COMMCLAS.DB"));
  EXPECT_FALSE(store.isFile(":WORK:COMMCLAS"));  // isFile names a file, extension and all
  // Writing under another spelling replaces the file rather than adding one beside it.
  makeTable(":WORK:COMMCLAS", {"ClassName*"}, {{"Form"}, {"Field"}});
  EXPECT_EQ(store.fileList(":WORK:*"), (std::vector<std::string>{"commclas.db"}));
  // Two records, not three: the second makeTable started the table afresh instead of adding to the
  // first one's record.
  EXPECT_EQ(store.recordCount("commclas"), 2);
}

TEST_F(DataPaths, FileListMatchesWhateverTheCaseAndGivesNamesAsOnDisk) {
  for (const char* name : {"b.db", "A.DB", "c.Db", "notes.txt", "x.db.bak", "ab.db"}) std::ofstream(work / name) << "x";
  // A directory whose name fits *.db; it must stay out of the lists below.
  fs::create_directories(work / "d.db");
  struct Case {
    std::string pattern;
    std::vector<std::string> names;
  };
  // A pattern has to cover the whole name: *.db leaves out x.db.bak, and ? stands for exactly one
  // character, so ?.DB takes b.db but not ab.db. A pattern that fits nothing gives an empty list,
  // not an error.
  const Case cases[] = {
      {":WORK:*.db", {"A.DB", "ab.db", "b.db", "c.Db"}},
      {":work:?.DB", {"A.DB", "b.db", "c.Db"}},
      {":WORK:a*", {"A.DB", "ab.db"}},
      {":WORK:*.txt", {"notes.txt"}},
      {"*.bak", {"x.db.bak"}},
      {":WORK:*.xyz", {}},
  };
  for (const auto& k : cases) EXPECT_EQ(store.fileList(k.pattern), k.names) << k.pattern;
}

}  // namespace
}  // namespace deskside::testing_data
