// Bindlet with table files that deskside did not write: an ordinary SQLite table shows its
// fields and binds; a table another program holds, or one the file system will not let us read,
// and an alias directory that cannot be listed each show the host's error saying which it is,
// not the box of a corrupt or encrypted table.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/binder/bindlet_fixture.h"
#include "tests/support/PermissionsHonoured.h"

namespace deskside {
namespace {

namespace fs = std::filesystem;
using testing::BindletTest;
using testing::Lines;

class BindletTableFilesTest : public BindletTest {
 protected:
  /// A table made as with the sqlite3 shell: one ordinary table, a primary key.
  void clients(const std::string& file = "CLIENTS.DB") {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((desk.options().workDir / file).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE clients (id INTEGER PRIMARY KEY, name TEXT NOT NULL, city TEXT);"
                           "INSERT INTO clients VALUES (1, 'Ada', 'Leeds');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  long lineOf(const std::string& obj, const std::string& item) {
    const Lines l = list(obj);
    for (std::size_t i = 0; i < l.size(); ++i)
      if (l[i] == item) return long(i + 1);
    return 0;
  }
};

TEST_F(BindletTableFilesTest, AnOrdinarySqliteTableShowsItsFieldsAndBinds) {
  clients();
  form({"f1", "f2"});
  desk.dataModel("Orders", {"CLIENTS.DB"});
  openBindlet();
  desk.select("Orders", {"f1", "f2"});
  desk.wait(500);
  click("fileField", lineOf("fileField", "CLIENTS.DB"));
  EXPECT_EQ(list("sourceField"), (Lines{"city", "id", "name"}));
  click("sourceField", 3);  // name
  click("sourceField", 1);  // city
  desk.press(kTool, "AssignButton");
  EXPECT_TRUE(takeDialogs().empty());
  EXPECT_EQ(subject("f1", "TableName") + "/" + subject("f1", "FieldName"), ":WORK:CLIENTS.DB/name");
  EXPECT_EQ(subject("f2", "TableName") + "/" + subject("f2", "FieldName"), ":WORK:CLIENTS.DB/city");
}

// Each table is clicked for the first time while the fault lasts: one read already, and
// unchanged since, would be served as it was read.
TEST_F(BindletTableFilesTest, ALockedOrUnreadableTableShowsTheHostsErrorAndNoFields) {
  struct Case {
    const char* file;
    const char* says;
  };
  const Case cases[] = {
      {"LOCKED.DB", "Table is locked by another program: :WORK:LOCKED.DB (close it there or wait until that program "
                    "is done with it, then try again)"},
      {"UNREAD.DB", "Table cannot be read, permission denied: :WORK:UNREAD.DB (give read permission on the file "
                    "and its directory, or ask their owner to)"},
  };
  for (const Case& k : cases) clients(k.file);
  clients();
  openBindlet();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    const fs::path file = desk.options().workDir / k.file;
    click("fileField", lineOf("fileField", "CLIENTS.DB"));
    ASSERT_EQ(list("sourceField"), (Lines{"city", "id", "name"}));
    sqlite3* locker = nullptr;
    if (std::string(k.file) == "LOCKED.DB") {
      ASSERT_EQ(sqlite3_open(file.c_str(), &locker), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(locker, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
                SQLITE_OK);
    } else {
      fs::permissions(file, fs::perms::owner_write);
    }
    {
      testing::PermissionsHonoured honoured;
      if (!honoured.holds()) GTEST_SKIP() << "permissions cannot be made to hold here";
      takeDialogs();
      click("fileField", lineOf("fileField", k.file));
    }
    EXPECT_EQ(takeDialogs(), Lines{"error Error: " + std::string(k.says)});
    EXPECT_TRUE(list("sourceField").empty());
    if (locker) sqlite3_close(locker);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    click("fileField", lineOf("fileField", k.file));
    EXPECT_EQ(list("sourceField"), (Lines{"city", "id", "name"})) << "readable again";
  }
}

TEST_F(BindletTableFilesTest, AnAliasDirectoryThatCannotBeListedShowsTheHostsErrorSayingSo) {
  testing::TempDir locked;
  desk.data().setAlias("MINE", locked.path());
  desk.data().createTable(":MINE:CUSTOMER", {{"Cust No", true}});
  fs::permissions(locked.path(), fs::perms::owner_exec);
  openBindlet();
  {
    testing::PermissionsHonoured honoured;
    if (!honoured.holds()) GTEST_SKIP() << "permissions cannot be made to hold here";
    desk.choose(kTool, "aliasField", "MINE");
  }
  fs::permissions(locked.path(), fs::perms::owner_all);
  EXPECT_EQ(takeDialogs(), (Lines{"error Error: The directory of alias :MINE: cannot be read, permission denied (give "
                                  "read permission on it, or point the alias at another directory)"}));
  EXPECT_TRUE(list("fileField").empty());
}

}  // namespace
}  // namespace deskside
