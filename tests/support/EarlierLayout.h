// Writes a table file in the earlier layout, as deskside wrote every table before its tables
// became ordinary SQLite tables: fields(pos, name, iskey) and records(seq, c1, c2, ...), with
// an index on the key columns. Such files must still read; the tests and the fuzz seeds make
// them with this.
#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/data/DataStore.h"

namespace deskside::testing {

/// False when the file could not be written. Field names and values are bound, never SQL.
inline bool writeEarlierLayout(const std::filesystem::path& file, const std::vector<FieldDef>& fields,
                               const std::vector<std::vector<std::string>>& records) {
  std::filesystem::remove(file);
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
  std::string table = "CREATE TABLE records(seq INTEGER PRIMARY KEY", key, columns, marks;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string c = "c" + std::to_string(i + 1);
    table += "," + c + " TEXT NOT NULL DEFAULT ''";
    if (fields[i].key) key += c + ",";
    columns += (i ? "," : "") + c;
    marks += i ? ",?" : "?";
  }
  auto run = [&](const std::string& sql) { ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; };
  run("BEGIN");
  run("CREATE TABLE fields(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, iskey INTEGER NOT NULL)");
  run(table + ")");
  if (!key.empty()) run("CREATE INDEX records_key ON records(" + key + "seq)");
  auto insert = [&](const std::string& sql, const std::vector<std::string>& values) {
    sqlite3_stmt* s = nullptr;
    ok = ok && sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK;
    for (std::size_t i = 0; ok && i < values.size(); ++i)
      sqlite3_bind_text(s, int(i + 1), values[i].data(), int(values[i].size()), SQLITE_TRANSIENT);
    ok = ok && sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
  };
  for (std::size_t i = 0; i < fields.size(); ++i)
    insert("INSERT INTO fields(pos, name, iskey) VALUES(" + std::to_string(i + 1) + ", ?, " +
               (fields[i].key ? "1" : "0") + ")",
           {fields[i].name});
  for (const auto& r : records) insert("INSERT INTO records(" + columns + ") VALUES(" + marks + ")", r);
  run("COMMIT");
  return sqlite3_close(db) == SQLITE_OK && ok;
}

}  // namespace deskside::testing
