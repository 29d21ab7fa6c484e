// Protected, damaged, missing, locked and unreadable tables, and alias directories that cannot
// be listed: each fails with a code of its own and a text that names the table (or alias) and
// says what to do, never the password, and never crashes.
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "tests/desktop/data_fixture.h"
#include "tests/support/PermissionsHonoured.h"

namespace deskside::testing_data {
namespace {

// Also searched for in error texts, so it must not be a word that those texts would hold anyway.
const std::string kPassword = "secretw";

class DataProtection : public DataStoreTest {
 protected:
  // The base SetUp has to run first, since it makes the root directory that the PROP alias is
  // placed under. Form is written before Field on purpose: a read in key order gives them the
  // other way round.
  void SetUp() override {
    DataStoreTest::SetUp();
    fs::create_directories(root / "prop");
    store.setAlias("PROP", root / "prop");
    makeTable(":PROP:COMMCLAS", {"ClassName*", "PropertyName*"}, {{"Form", "Title"}, {"Field", "Color"}});
  }

  // Opens a new session on each call and leaves it open, so its passwords stay available to later
  // writes on the store. The table is named without its alias, which is why the error texts of
  // these opens say COMMCLAS and not :PROP:COMMCLAS.
  CursorId openWith(const std::vector<std::string>& passwords) {
    SessionId s = store.openSession("inspector");
    for (const auto& p : passwords) store.addPassword(s, p);
    return store.openCursor("COMMCLAS", store.openDatabase(":PROP:", s));
  }

  std::string fileBytes(const std::string& name) {
    std::ifstream in(root / "prop" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(DataProtection, ProtectedTableOpensOnlyWithItsPassword) {
  store.protectTable(":PROP:COMMCLAS", kPassword);

  // No password at all, a wrong one, and the right one with a capital S, since passwords are
  // matched by case.
  const std::vector<std::vector<std::string>> refused = {{}, {"wrongpw"}, {"Secretw"}};
  for (const auto& passwords : refused) {
    HostError e = raised([&] { openWith(passwords); });
    EXPECT_EQ(e.code, err::pePassword);
    EXPECT_NE(e.text().find("Table is protected by a password"), std::string::npos) << e.text();
    EXPECT_NE(e.text().find("COMMCLAS"), std::string::npos) << e.text();
    EXPECT_EQ(e.text().find(kPassword), std::string::npos);
  }
  // Database 0 belongs to no session the test opened, and the sessions left open by the loop hold
  // only wrong passwords.
  EXPECT_EQ(raised([&] { store.openCursor(":PROP:COMMCLAS", 0); }).code, err::pePassword);

  // A wrong password held beside the right one does no harm, even when it was added first.
  CursorId c = openWith({"wrongpw", kPassword});
  EXPECT_EQ(column(c, "ClassName"), (std::vector<std::string>{"Field", "Form"}));
}

TEST_F(DataProtection, ProtectedTableIsEncryptedOnDisk) {
  store.protectTable(":PROP:COMMCLAS", kPassword);
  std::string bytes = fileBytes("COMMCLAS.DB");
  // Three layers are looked for: SQLite's own file header, a field name from the schema and a
  // value from a record. A plain table would show them as readable text.
  EXPECT_EQ(bytes.find("SQLite format 3"), std::string::npos);
  EXPECT_EQ(bytes.find("PropertyName"), std::string::npos);
  EXPECT_EQ(bytes.find("Title"), std::string::npos);
}

TEST_F(DataProtection, WritesToAProtectedTableUseTheOpenSessionsPasswords) {
  store.protectTable(":PROP:COMMCLAS", kPassword);
  // No session holds the password yet. appendRecord takes no session argument, so the same call
  // succeeds below only once openWith has left one open that does.
  EXPECT_EQ(raised([&] { store.appendRecord(":PROP:COMMCLAS", {"Box", "Color"}); }).code, err::pePassword);

  CursorId c = openWith({kPassword});
  store.appendRecord(":PROP:COMMCLAS", {"Box", "Color"});
  // The cursor was opened before the append and still shows the new record, in its place by key.
  EXPECT_EQ(column(c, "ClassName"), (std::vector<std::string>{"Box", "Field", "Form"}));

  store.protectTable(":PROP:COMMCLAS", "");  // plain again: any session opens it
  EXPECT_EQ(store.records(store.openCursor(":PROP:COMMCLAS", 0)), 3);
}

TEST_F(DataProtection, DamagedTablesFailToOpen) {
  // The literal has 15 characters and a NUL, and the length 16 keeps that NUL, which is part of
  // SQLite's header. With the 4080 bytes of noise below the file comes to 4096 bytes, so it begins
  // like a database but has no valid content.
  const std::string header("SQLite format 3\0", 16);
  struct Case {
    const char* what;
    std::function<void()> damage;
  };
  auto overwrite = [&](const std::string& bytes) {
    std::ofstream(root / "prop" / "COMMCLAS.DB", std::ios::binary | std::ios::trunc) << bytes;
  };
  // A new SQLite database in the table's place, made by this SQL.
  auto remake = [&](const char* sql) {
    // Without the removal the SQL would run inside the existing table's database, and COMMCLAS
    // would still be there to be opened.
    fs::remove(root / "prop" / "COMMCLAS.DB");
    sqlite3* db = nullptr;
    sqlite3_open((root / "prop" / "COMMCLAS.DB").c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
  };
  // The two remade files are sound SQLite databases, but neither says which table is meant. With t
  // and u, no name matches the file; a single table would be accepted under any name. Creating and
  // dropping t leaves a real database file with no tables, unlike the empty file of zero bytes.
  const Case cases[] = {
      {"overwritten by corruptTable", [&] { store.corruptTable(":PROP:COMMCLAS"); }},
      {"header then noise", [&] { overwrite(header + std::string(4080, 'x')); }},
      {"empty file", [&] { overwrite(""); }},
      {"a database of several tables, none named as the file", [&] { remake("CREATE TABLE t(x); CREATE TABLE u(y)"); }},
      {"a database of no table", [&] { remake("CREATE TABLE t(x); DROP TABLE t"); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Replaces whatever the previous case left, so each damage starts from a readable table.
    makeTable(":PROP:COMMCLAS", {"ClassName*"}, {{"Form"}});
    k.damage();
    // Damage has to give the same code with and without a password, so that it is not mistaken for
    // a protected table.
    for (const auto& passwords : {std::vector<std::string>{}, std::vector<std::string>{kPassword}}) {
      HostError e = raised([&] { openWith(passwords); });
      EXPECT_EQ(e.code, err::peTableOpen);
      EXPECT_NE(e.text().find("COMMCLAS"), std::string::npos) << e.text();
      // The text names the table but must not give away the full path of its directory.
      EXPECT_EQ(e.text().find(root.string()), std::string::npos) << e.text();
    }
    EXPECT_EQ(raised([&] { store.appendRecord(":PROP:COMMCLAS", {"Form"}); }).code, err::peTableOpen);
  }
}

TEST_F(DataProtection, MissingTableFailsToOpenAndRemovingItTwiceIsFine) {
  store.removeTable(":PROP:COMMCLAS");
  store.removeTable(":PROP:COMMCLAS");
  HostError e = raised([&] { openWith({}); });
  EXPECT_EQ(e.code, err::peTableOpen);
  EXPECT_NE(e.text().find("does not exist"), std::string::npos) << e.text();
  // Counting the records of a missing table is an error too, not a count of zero.
  EXPECT_EQ(raised([&] { store.recordCount(":PROP:COMMCLAS"); }).code, err::peTableOpen);
}

TEST_F(DataProtection, TableLockedByAnotherProgramFailsToOpen) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((root / "prop" / "COMMCLAS.DB").c_str(), &other), SQLITE_OK);
  // BEGIN EXCLUSIVE keeps other connections from reading as well as writing. The DELETE stays
  // uncommitted, so a reader that got past the lock would risk seeing an emptied table.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM COMMCLAS;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  HostError e = raised([&] { openWith({}); });
  EXPECT_EQ(e.code, err::peTableLocked);
  EXPECT_EQ(e.text(), "Table is locked by another program: COMMCLAS (close it there or wait until that program is "
                    "done with it, then try again)");
  EXPECT_EQ(raised([&] { store.appendRecord(":PROP:COMMCLAS", {"Box", "Color"}); }).code, err::peTableLocked);
  // The rollback brings both records back, and the close is needed as well: in exclusive locking
  // mode a connection keeps its file lock after the transaction ends. Only then can the last open
  // find 2 records.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(store.records(openWith({})), 2);
}

// Modes the file system refuses us by; whoever runs the tests, root included, is held to them.
TEST_F(DataProtection, ATableOrDirectoryThatMayNotBeReadSaysPermissionDenied) {
  const fs::path dir = root / "prop", file = dir / "COMMCLAS.DB";
  struct Case {
    const char* what;
    fs::path path;
    fs::perms mode;
    bool tableOpens, listed;
  };
  // Opening a table needs to enter the directory and read the file; listing needs to read the
  // directory. Write and execute without read therefore lets the table open by name while fileList
  // fails, and a write-only file does the reverse.
  const Case cases[] = {
      {"file without read permission", file, fs::perms::owner_write, false, true},
      {"directory that can be entered, not listed", dir, fs::perms::owner_write | fs::perms::owner_exec, true, false},
      {"directory without any permission", dir, fs::perms::none, false, false},
  };
  const std::string unreadable = "Table cannot be read, permission denied: :PROP:COMMCLAS (give read permission on the "
                                 "file and its directory, or ask their owner to)";
  const std::string unlisted = "The directory of alias :PROP: cannot be read, permission denied (give read permission "
                               "on it, or point the alias at another directory)";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Put back on every way out of the case, or the next case would start from the wrong mode and
    // TearDown could not empty the directory.
    const fs::perms before = fs::status(k.path).permissions();
    fs::permissions(k.path, k.mode);
    HostError opened(0, ""), listed(0, "");
    {
      // Lives only for the two calls under test; the results are kept outside its block so that
      // the modes are restored after it has ended.
      testing::PermissionsHonoured honoured;
      if (!honoured.holds()) {
        // GTEST_SKIP returns from the test at once, so the mode has to be restored before it.
        fs::permissions(k.path, before);
        GTEST_SKIP() << "permissions cannot be made to hold here";
      }
      opened = raised([&] { store.openCursor(":PROP:COMMCLAS", 0); });
      listed = raised([&] { store.fileList(":PROP:*.db"); });
    }
    fs::permissions(k.path, before);
    EXPECT_EQ(opened.code, k.tableOpens ? 0 : err::peNoAccess);
    if (!k.tableOpens) EXPECT_EQ(opened.text(), unreadable);
    EXPECT_EQ(listed.code, k.listed ? 0 : err::peNoAccess);
    if (!k.listed) EXPECT_EQ(listed.text(), unlisted);
  }
}

TEST_F(DataProtection, AnAliasWhoseDirectoryIsGoneSaysSo) {
  // setAlias accepts a directory that does not exist; the error comes only when the alias is used.
  // It has the code of an unknown alias, so the text has to tell the two apart.
  store.setAlias("GONE", root / "nowhere");
  HostError e = raised([&] { store.fileList(":GONE:*.db"); });
  EXPECT_EQ(e.code, err::peNoAlias);
  EXPECT_EQ(e.text().rfind("The directory of alias :GONE: cannot be read: ", 0), 0u) << e.text();
  EXPECT_NE(e.text().find("(point the alias at a directory that exists)"), std::string::npos) << e.text();
}

TEST_F(DataProtection, ClosedSessionOrDatabaseOpensNothing) {
  SessionId s = store.openSession("s");
  DatabaseId d = store.openDatabase("PROP", s);
  store.closeSession(s);
  // Closing the session also ends the database opened under it, though d itself was never closed.
  EXPECT_EQ(raised([&] { store.openCursor("COMMCLAS", d); }).code, err::peSession);
  EXPECT_EQ(raised([&] { store.addPassword(s, kPassword); }).code, err::peSession);
  EXPECT_EQ(raised([&] { store.openDatabase("PROP", s); }).code, err::peSession);
  // Session 0 needs no openSession, so this database is ended by its own closeDatabase alone.
  DatabaseId d2 = store.openDatabase("PROP", 0);
  store.closeDatabase(d2);
  EXPECT_EQ(raised([&] { store.openCursor("COMMCLAS", d2); }).code, err::peSession);
}

}  // namespace
}  // namespace deskside::testing_data
