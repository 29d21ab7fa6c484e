// Writes the table files that seed the table-file fuzzer: both layouts, plain and encrypted
// under the password its session holds, and ordinary tables of the shapes other programs make.
//
//   ds_table_seeds OUTDIR      (scripts/fuzz-seeds runs it into tests/fuzz/corpus/table_file)
//
// Plain seeds are written with small pages, so that the fuzzer's inputs stay short; encrypted
// ones keep SQLCipher's own page size, the only one the fuzzer's session reads.
#include <sqlite3.h>

#include <filesystem>
#include <iostream>

#include "desktop/data/DataStore.h"
#include "frame/HostError.h"
#include "tests/support/EarlierLayout.h"

using namespace deskside;
namespace fs = std::filesystem;

namespace {

const char* const kPassword = "secret";  // the one fuzz_table_file's session holds

bool sql(const fs::path& file, const std::string& statements) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  return sqlite3_close(db) == SQLITE_OK && ok;
}

/// Rewrites a plain file with 512-byte pages.
bool shrink(const fs::path& file) { return sql(file, "PRAGMA page_size = 512; VACUUM;"); }

const std::vector<std::vector<std::string>> kCustomers = {
    {"3", "Cy", "York", "12"}, {"1", "Ada", "Leeds", "7"}, {"10", "Bo", "Ely", "0"}, {"2", "ann", "Hull", "1.5"}};
const std::vector<FieldDef> kCustomerFields = {{"Cust No", true}, {"Name"}, {"City"}, {"Qty", false, "INTEGER"}};

/// Ordinary tables as another program makes them, by SQL.
const std::pair<const char*, const char*> kMadeElsewhere[] = {
    {"ordinary-composite-key",
     "CREATE TABLE t (name TEXT, num INTEGER, city VARCHAR(20), PRIMARY KEY (num, name));"
     "INSERT INTO t VALUES ('Bo', 9, 'York'), ('ann', 10, 'Ely'), ('Cy', 9, NULL), ('Ann', 10, x'00ff');"},
    {"ordinary-without-rowid",
     "CREATE TABLE t (k TEXT PRIMARY KEY, v REAL) WITHOUT ROWID; INSERT INTO t VALUES ('b', 1.5), ('a', -2);"},
    {"ordinary-integer-key", "CREATE TABLE t (id INTEGER PRIMARY KEY, v); INSERT INTO t VALUES (20, 'x'), (3, 4);"},
    {"ordinary-rowid-field", "CREATE TABLE t (rowid, x); INSERT INTO t VALUES (3, 'b'), (1, 'a');"},
    {"ordinary-quoted-names",
     "CREATE TABLE \"we\"\"ird\" (\"Cust \"\"No\"\"\" TEXT PRIMARY KEY, \"a;b) --\" TEXT);"
     "INSERT INTO \"we\"\"ird\" VALUES ('z', 'x');"},
    {"ordinary-several-tables",
     "CREATE TABLE other (z); CREATE TABLE T (x TEXT, y TEXT, PRIMARY KEY (y)); CREATE INDEX tx ON T (x);"
     "CREATE VIEW v AS SELECT x FROM T; INSERT INTO T VALUES ('p', 'q'), ('r', 's');"},
};

bool write(const fs::path& out) {
  DataStore store;
  store.setAlias("OUT", out);
  store.createTable(":OUT:ordinary-keyed", kCustomerFields);
  store.appendRecords(":OUT:ordinary-keyed", kCustomers);
  store.createTable(":OUT:ordinary-no-key", {{"PropertyValue"}});
  store.appendRecords(":OUT:ordinary-no-key", {{"True"}, {"False"}, {"Maybe"}});
  store.createTable(":OUT:ordinary-encrypted", kCustomerFields);
  store.appendRecords(":OUT:ordinary-encrypted", kCustomers);
  store.protectTable(":OUT:ordinary-encrypted", kPassword);
  bool ok = testing::writeEarlierLayout(out / "earlier-keyed.DB", kCustomerFields, kCustomers) &&
            testing::writeEarlierLayout(out / "earlier-no-key.DB", {{"Setting"}, {"Value"}}, {{"B", "1"}, {"A", "2"}}) &&
            testing::writeEarlierLayout(out / "earlier-encrypted.DB", kCustomerFields, kCustomers);
  if (ok) store.protectTable(":OUT:earlier-encrypted", kPassword);
  for (const auto& [name, statements] : kMadeElsewhere) ok = ok && sql(out / (std::string(name) + ".DB"), statements);
  for (const char* plain : {"ordinary-keyed", "ordinary-no-key", "earlier-keyed", "earlier-no-key"})
    ok = ok && shrink(out / (std::string(plain) + ".DB"));
  for (const auto& [name, statements] : kMadeElsewhere) ok = ok && shrink(out / (std::string(name) + ".DB"));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: ds_table_seeds OUTDIR\n";
    return 2;
  }
  try {
    if (write(argv[1])) return 0;
    std::cerr << "ds_table_seeds: a seed could not be written in " << argv[1] << "\n";
  } catch (const HostError& e) {
    std::cerr << "ds_table_seeds: " << e.text() << "\n";
  }
  return 1;
}
