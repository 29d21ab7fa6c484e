// Table files in their two layouts: an ordinary SQLite table made by any program is a table,
// with its columns as fields, its primary key as the key and the host's key order; the tables
// deskside writes are such ordinary tables, whole by SQLite's own check; files in the earlier
// fields/records layout still read and write.
#include <sqlite3.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>

#include "desktop/data/TableFile.h"
#include "tests/desktop/data_fixture.h"
#include "tests/support/EarlierLayout.h"

namespace deskside::testing_data {
namespace {

using Rows = std::vector<std::string>;

class DataLayouts : public DataStoreTest {
 protected:
  /// Runs SQL on a plain SQLite file, as another program would; false when it fails.
  static bool sql(const fs::path& file, const std::string& statements) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    return sqlite3_close(db) == SQLITE_OK && ok;
  }
  /// The rows of a query on a plain SQLite file, cells joined by "|".
  static Rows query(const fs::path& file, const std::string& select) {
    sqlite3* db = nullptr;
    Rows out;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, select.c_str(), -1, &s, nullptr) == SQLITE_OK) {
      while (sqlite3_step(s) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
          auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
          row += (i ? "|" : "") + std::string(t ? t : "");
        }
        out.push_back(row);
      }
    } else {
      out.push_back(std::string("error: ") + sqlite3_errmsg(db));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
  }
  /// The fields of a table file as name:TYPE, a * after a key field.
  std::vector<std::string> fieldsOf(const std::string& file) {
    std::vector<std::string> out;
    const data::TableFile table = data::TableFile::open(work / file, file, {}, false);
    for (const FieldDef& f : table.fields())
      out.push_back(f.name + ":" + f.type + (f.key ? "*" : ""));
    return out;
  }
};

TEST_F(DataLayouts, AnOrdinaryTableMadeByAnotherProgramIsATableInTheHostsKeyOrder) {
  // The key's order is not the columns' order, and its first field holds numbers, which the
  // host orders by their texts ("10" before "9").
  ASSERT_TRUE(sql(work / "CUSTOMER.DB",
                  "CREATE TABLE t (name TEXT, num INTEGER, city VARCHAR(20), PRIMARY KEY (num, name));"
                  "INSERT INTO t VALUES ('Bo', 9, 'York'), ('ann', 10, 'Ely'), ('Cy', 9, 'Hull'), ('Ann', 10, 'Leeds');"));
  EXPECT_EQ(fieldsOf("CUSTOMER.DB"), (Rows{"name:TEXT*", "num:INTEGER*", "city:VARCHAR(20)"}));
  CursorId c = store.openCursor(":WORK:CUSTOMER", 0);
  EXPECT_EQ(store.fieldNames(c), (Rows{"name", "num", "city"}));
  EXPECT_EQ(column(c, "num"), (Rows{"10", "10", "9", "9"}));
  EXPECT_EQ(column(c, "name"), (Rows{"Ann", "ann", "Bo", "Cy"}));
  store.setRange(c, "9", "9");  // on the key's first field
  EXPECT_EQ(column(c, "city"), (Rows{"York", "Hull"}));
}

// A cursor keeps what it read of a table only while the file is as it was: a change another
// process makes (records added, one taken away, the file renamed over by a new table, even
// one whose fields stand in another order, another table of the directory written) shows at
// the cursor's next walk, however soon after the last one it comes.
TEST_F(DataLayouts, AChangeAnotherProcessMakesShowsAtTheNextWalk) {
  ASSERT_TRUE(sql(work / "CLASSES.DB",
                  "CREATE TABLE t (cls TEXT, prop TEXT, PRIMARY KEY (cls, prop));"
                  "INSERT INTO t VALUES ('Box', 'Color'), ('Field', 'Color');"));
  ASSERT_TRUE(sql(work / "OTHER.DB", "CREATE TABLE t (a TEXT PRIMARY KEY);"));
  CursorId c = store.openCursor(":WORK:CLASSES", 0);
  const auto inAnotherProcess = [](const std::function<bool()>& change) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(change() ? 0 : 1);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  const fs::path file = work / "CLASSES.DB", next = work / "NEXT.DB";
  const struct {
    const char* what;
    std::function<bool()> change;
    Rows props;
  } changes[] = {
      {"nothing", [] { return true; }, {"Color"}},
      {"a record added", [&] { return sql(file, "INSERT INTO t VALUES ('Box', 'Frame');"); }, {"Color", "Frame"}},
      {"another table written", [&] { return sql(work / "OTHER.DB", "INSERT INTO t VALUES ('x');"); }, {"Color", "Frame"}},
      {"a record taken away", [&] { return sql(file, "DELETE FROM t WHERE prop = 'Color';"); }, {"Frame"}},
      {"renamed over",
       [&] {
         return sql(next, "CREATE TABLE t (cls TEXT, prop TEXT, PRIMARY KEY (cls, prop));"
                          "INSERT INTO t VALUES ('Box', 'Size'), ('Box', 'Pattern');") &&
                ::rename(next.c_str(), file.c_str()) == 0;
       },
       {"Pattern", "Size"}},
      {"a record added again", [&] { return sql(file, "INSERT INTO t VALUES ('Box', 'Align');"); }, {"Align", "Pattern", "Size"}},
      {"made again, its fields in another order",
       [&] {
         return sql(next, "CREATE TABLE t (prop TEXT, cls TEXT, PRIMARY KEY (cls, prop));"
                          "INSERT INTO t VALUES ('Tone', 'Box');") &&
                ::rename(next.c_str(), file.c_str()) == 0;
       },
       {"Tone"}},
  };
  for (const auto& ch : changes) {
    SCOPED_TRACE(ch.what);
    store.setRange(c, "Box", "Box");  // a walk just before, so the next starts from what it kept
    ASSERT_TRUE(inAnotherProcess(ch.change));
    store.setRange(c, "Box", "Box");
    EXPECT_EQ(column(c, "prop"), ch.props);
  }

  // Tables that are other names of a file elsewhere (a link to it, a second hard link),
  // changed there.
  fs::create_directories(root / "elsewhere");
  const fs::path real = root / "elsewhere" / "REAL.DB";
  ASSERT_TRUE(sql(real, "CREATE TABLE t (a TEXT PRIMARY KEY); INSERT INTO t VALUES ('1');"));
  fs::create_symlink(real, work / "LINKED.DB");
  fs::create_hard_link(real, work / "SECOND.DB");
  CursorId linked = store.openCursor(":WORK:LINKED", 0), second = store.openCursor(":WORK:SECOND", 0);
  for (const char* added : {"2", "3"}) {
    SCOPED_TRACE(added);
    store.setRange(linked, "", "9");
    store.setRange(second, "", "9");
    ASSERT_TRUE(inAnotherProcess([&] { return sql(real, std::string("INSERT INTO t VALUES ('") + added + "');"); }));
    store.setRange(linked, "", "9");
    store.setRange(second, "", "9");
    EXPECT_EQ(column(linked, "a").back(), added);
    EXPECT_EQ(column(second, "a").back(), added);
  }
}

TEST_F(DataLayouts, OrdinaryTablesOfEveryShapeRead) {
  struct Case {
    const char* what;
    std::string sql;
    Rows fields;
    Rows firstColumn;
  };
  const Case cases[] = {
      {"no key: the order of adding", "CREATE TABLE t(x); INSERT INTO t VALUES ('b'), ('a'), ('c');", {"x:"}, {"b", "a", "c"}},
      {"a field named rowid", "CREATE TABLE t(rowid, x); INSERT INTO t VALUES (3, 'b'), (1, 'a');", {"rowid:", "x:"}, {"3", "1"}},
      {"without rowid", "CREATE TABLE t(k TEXT PRIMARY KEY, v) WITHOUT ROWID; INSERT INTO t VALUES ('b', 1), ('a', 2);",
       {"k:TEXT*", "v:"}, {"a", "b"}},
      {"an integer key, a number of another type in it",
       "CREATE TABLE t(id INTEGER PRIMARY KEY, v REAL); INSERT INTO t VALUES (20, 1.5), (3, NULL), (100, 2);",
       {"id:INTEGER*", "v:REAL"}, {"100", "20", "3"}},
      {"names that need quoting",
       "CREATE TABLE \"we\"\"ird\" (\"Cust \"\"No\"\"\" TEXT PRIMARY KEY, \"a;b) --\" TEXT);"
       "INSERT INTO \"we\"\"ird\" VALUES ('z', 'x'), ('y', 'w');",
       {"Cust \"No\":TEXT*", "a;b) --:TEXT"}, {"y", "z"}},
      {"several tables, one named as the file",
       "CREATE TABLE other(z); CREATE TABLE shapes(x TEXT); INSERT INTO shapes VALUES ('q');", {"x:TEXT"}, {"q"}},
      {"an index and a view beside it",
       "CREATE TABLE t(x TEXT, y TEXT); CREATE INDEX ty ON t(y); CREATE VIEW v AS SELECT x FROM t;"
       "INSERT INTO t VALUES ('p', 'q');",
       {"x:TEXT", "y:TEXT"}, {"p"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fs::remove(work / "SHAPES.DB");
    ASSERT_TRUE(sql(work / "SHAPES.DB", k.sql));
    EXPECT_EQ(fieldsOf("SHAPES.DB"), k.fields);
    CursorId c = store.openCursor(":WORK:SHAPES", 0);
    EXPECT_EQ(column(c, store.fieldNames(c).front()), k.firstColumn);
    store.closeCursor(c);
  }
}

TEST_F(DataLayouts, TablesDesksideWritesAreOrdinarySqliteTablesThatPassItsCheck) {
  store.createTable(":WORK:CUSTOMER", {{"Cust No", true}, {"Name", false}, {"Qty", false, "INTEGER"}});
  store.appendRecords(":WORK:CUSTOMER", {{"2", "Bo", "7"}, {"1", "Ada", "12"}});
  store.replaceRecords(":WORK:CUSTOMER", "2", {"Bo Jones", "8"});
  const fs::path file = work / "CUSTOMER.DB";
  EXPECT_EQ(query(file, "PRAGMA integrity_check"), Rows{"ok"});
  EXPECT_EQ(query(file, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_autoindex%'"),
            Rows{"table|CUSTOMER"});
  EXPECT_EQ(query(file, "PRAGMA table_info(CUSTOMER)"),
            (Rows{"0|Cust No|TEXT|0||1", "1|Name|TEXT|0||0", "2|Qty|INTEGER|0||0"}));
  EXPECT_EQ(query(file, "SELECT * FROM CUSTOMER ORDER BY 1"), (Rows{"1|Ada|12", "2|Bo Jones|8"}));
  EXPECT_EQ(query(file, "SELECT typeof(Qty) FROM CUSTOMER LIMIT 1"), Rows{"integer"});

  // Encrypted and written plain again, it is the same ordinary table.
  store.protectTable(":WORK:CUSTOMER", "hushhush");
  store.addPassword(store.openSession("s"), "hushhush");
  store.protectTable(":WORK:CUSTOMER", "");
  EXPECT_EQ(query(file, "PRAGMA integrity_check"), Rows{"ok"});
  EXPECT_EQ(query(file, "SELECT * FROM CUSTOMER ORDER BY 1"), (Rows{"1|Ada|12", "2|Bo Jones|8"}));
}

// The shell of SQLite, a program of its own, reads them as they are.
TEST_F(DataLayouts, TheSqliteShellReadsTablesDesksideWrites) {
  if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 shell (scripts/setup installs it)";
  makeTable(":WORK:CUSTOMER", {"Cust No*", "Name"}, {{"2", "Bo"}, {"1", "Ada"}});
  const std::string cmd = "sqlite3 -batch -readonly '" + (work / "CUSTOMER.DB").string() +
                          "' 'PRAGMA integrity_check;' 'SELECT * FROM CUSTOMER ORDER BY 1;' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> shell(::popen(cmd.c_str(), "r"), ::pclose);
  ASSERT_TRUE(shell);
  std::string said;
  std::array<char, 256> buf;
  while (std::fgets(buf.data(), buf.size(), shell.get())) said += buf.data();
  EXPECT_EQ(said, "ok\n1|Ada\n2|Bo\n");
}

TEST_F(DataLayouts, FieldTypesThatAreNoPlainTypeNameAreRefused) {
  for (const char* type : {"TEXT); DROP TABLE x; --", "TEXT DEFAULT 'a'", "9LIVES", "INT(1", "INT(a)"}) {
    SCOPED_TRACE(type);
    HostError e = raised([&] { store.createTable(":WORK:T", {{"Name", false, type}}); });
    EXPECT_EQ(e.code, err::peInvalidParameter);
    EXPECT_NE(e.text().find("no plain SQL type name"), std::string::npos) << e.text();
    EXPECT_FALSE(fs::exists(work / "T.DB"));
  }
  for (const char* type : {"TEXT", "", "VARCHAR(20)", "DECIMAL(10, 2)", "DOUBLE PRECISION"}) {
    SCOPED_TRACE(type);
    store.createTable(":WORK:T", {{"Name", false, type}});
    EXPECT_EQ(fieldsOf("T.DB"), Rows{"Name:" + std::string(type)});
  }
}

TEST_F(DataLayouts, ARecordWhoseKeyIsTakenIsRefusedAndABatchWithOneWritesNone) {
  makeTable(":WORK:CUSTOMER", {"Cust No*", "Name"}, {{"1", "Ada"}});
  HostError e = raised([&] { store.appendRecord(":WORK:CUSTOMER", {"1", "Bo"}); });
  EXPECT_EQ(e.code, err::peWrite);
  EXPECT_EQ(e.text().rfind("Table holds a record with that key already: :WORK:CUSTOMER (", 0), 0u) << e.text();
  EXPECT_EQ(raised([&] { store.appendRecords(":WORK:CUSTOMER", {{"2", "Cy"}, {"1", "Di"}}); }).code, err::peWrite);
  EXPECT_EQ(column(store.openCursor(":WORK:CUSTOMER", 0), "Name"), Rows{"Ada"});
}

TEST_F(DataLayouts, ARecordThatBreaksARuleOfATableMadeElsewhereIsRefusedSayingSo) {
  ASSERT_TRUE(sql(work / "RULES.DB", "CREATE TABLE t (id INTEGER PRIMARY KEY, n TEXT NOT NULL CHECK (n <> 'no'))"));
  for (const Rows& record : {Rows{"seven", "x"}, Rows{"7", "no"}}) {
    SCOPED_TRACE(record.front());
    HostError e = raised([&] { store.appendRecord(":WORK:RULES", record); });
    EXPECT_EQ(e.code, err::peWrite);
    EXPECT_EQ(e.text().rfind("Table refuses the record, which breaks one of the table's own rules: :WORK:RULES (", 0), 0u)
        << e.text();
  }
  store.appendRecord(":WORK:RULES", {"7", "yes"});
  EXPECT_EQ(store.recordCount(":WORK:RULES"), 1);
}

TEST_F(DataLayouts, EarlierLayoutFilesStillReadAndWriteInTheirOwnLayout) {
  for (const char* password : {"", "hushhush"}) {
    SCOPED_TRACE(*password ? "encrypted" : "plain");
    ASSERT_TRUE(testing::writeEarlierLayout(work / "OLD.DB", {{"ClassName", true}, {"PropertyName", true}, {"Note", false}},
                                            {{"Form", "Title", "a"}, {"Field", "Color", "b"}, {"Form", "Frame", "c"}}));
    ASSERT_TRUE(testing::writeEarlierLayout(work / "OPT.DB", {{"Setting"}, {"Value"}}, {{"B", "1"}, {"A", "2"}}));
    SessionId s = store.openSession("s");
    if (*password) {
      store.protectTable(":WORK:OLD", password);
      store.addPassword(s, password);
    }
    DatabaseId db = store.openDatabase("WORK", s);
    store.appendRecord(":WORK:OLD", {"Box", "Color", "d"});
    CursorId c = store.openCursor("OLD", db);
    EXPECT_EQ(store.fieldNames(c), (Rows{"ClassName", "PropertyName", "Note"}));
    EXPECT_EQ(column(c, "Note"), (Rows{"d", "b", "c", "a"}));
    store.setRange(c, "Form", "Form");
    EXPECT_EQ(column(c, "PropertyName"), (Rows{"Frame", "Title"}));

    store.replaceRecords(":WORK:OPT", "B", {"3"});
    EXPECT_EQ(column(store.openCursor(":WORK:OPT", 0), "Value"), (Rows{"2", "3"}));
    EXPECT_EQ(query(work / "OPT.DB", "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (Rows{"fields", "records"}));
    store.closeSession(s);
  }
}

// The table-file fuzzer's seeds (scripts/fuzz-seeds) are whole tables of both layouts, plain
// and encrypted under the password its session holds; a seed that no longer read would leave
// the fuzzer at the gate.
TEST_F(DataLayouts, TheFuzzSeedsAreTablesOfBothLayouts) {
  const fs::path seeds = fs::path(DESKSIDE_TEST_DATA) / "fuzz" / "corpus" / "table_file";
  int earlier = 0, ordinary = 0, encrypted = 0;
  for (const auto& e : fs::directory_iterator(seeds)) {
    if (e.path().extension() != ".DB") continue;
    SCOPED_TRACE(e.path().filename().string());
    const std::string name = e.path().stem().string();
    fs::copy_file(e.path(), work / "T.DB", fs::copy_options::overwrite_existing);
    DataStore fresh;  // of its own: the seeds' sizes repeat, and a store keeps what it read
    fresh.setAlias("WORK", work);
    SessionId s = fresh.openSession("fuzz");
    fresh.addPassword(s, "secret");
    EXPECT_GT(fresh.records(fresh.openCursor("T", fresh.openDatabase("WORK", s))), 0);
    earlier += name.rfind("earlier-", 0) == 0;
    ordinary += name.rfind("ordinary-", 0) == 0;
    encrypted += name.find("encrypted") != std::string::npos;
  }
  EXPECT_GE(earlier, 2);
  EXPECT_GE(ordinary, 2);
  EXPECT_GE(encrypted, 2);
}

}  // namespace
}  // namespace deskside::testing_data
