#include "desktop/data/TableLayout.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "desktop/data/DataFailure.h"
#include "desktop/data/Statement.h"
#include "desktop/data/TableFailure.h"
#include "desktop/data/TableNames.h"
#include "frame/HostError.h"

namespace deskside::data {

namespace {

std::string joined(const std::vector<std::string>& parts, const char* sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
  return out;
}

/// The names of the file's tables, SQLite's own left out.
std::vector<std::string> tableNames(sqlite3* db, const std::string& label) {
  Statement s(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  if (!s.prepared()) tableFailure(problemOf(s.rc(), false), label);
  std::vector<std::string> out;
  while (s.step() == SQLITE_ROW) {
    std::string name = s.text(0);
    if (upperCase(name.substr(0, 7)) != "SQLITE_") out.push_back(std::move(name));
  }
  if (s.rc() != SQLITE_DONE) tableFailure(problemOf(s.rc(), false), label);
  return out;
}

bool has(const std::vector<std::string>& names, const char* name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

/// True when the statement compiles against the file as it is.
bool compiles(sqlite3* db, const std::string& sql) { return Statement(db, sql).prepared(); }

TableLayout earlierLayout(sqlite3* db, const std::string& label) {
  TableLayout t;
  t.table = quoted("records");
  t.added = quoted("seq");
  Statement s(db, "SELECT name, iskey FROM fields ORDER BY pos");
  if (!s.prepared()) tableFailure(problemOf(s.rc(), false), label);
  while (s.step() == SQLITE_ROW) {
    if (s.integer(1) != 0) t.key.push_back(t.fields.size());
    t.fields.push_back({s.text(0), s.integer(1) != 0});
    t.columns.push_back(quoted("c" + std::to_string(t.fields.size())));
  }
  if (s.rc() != SQLITE_DONE) tableFailure(problemOf(s.rc(), false), label);
  return t;
}

TableLayout ordinaryLayout(sqlite3* db, const std::string& table, const std::string& label) {
  TableLayout t;
  t.table = quoted(table);
  // The SQLite underneath SQLCipher predates pragma_table_info(?), where the name would be
  // bound; a pragma takes no bound values, so the name goes in as a quoted identifier.
  Statement s(db, "PRAGMA table_info(" + t.table + ")");
  if (!s.prepared()) tableFailure(problemOf(s.rc(), false), label);
  std::vector<std::pair<long long, std::size_t>> keyed;  // (place in the key, field)
  // table_info's columns: cid, name, type, notnull, dflt_value, pk (the place in the key).
  while (s.step() == SQLITE_ROW) {
    if (s.integer(5) > 0) keyed.emplace_back(s.integer(5), t.fields.size());
    t.fields.push_back({s.text(1), s.integer(5) > 0, s.text(2)});
    t.columns.push_back(quoted(s.text(1)));
  }
  if (s.rc() != SQLITE_DONE) tableFailure(problemOf(s.rc(), false), label);
  std::sort(keyed.begin(), keyed.end());
  for (const auto& k : keyed) t.key.push_back(k.second);
  // The order of adding is the rowid's, which a table WITHOUT ROWID lacks and a field of the
  // same name hides.
  for (const char* rowid : {"rowid", "_rowid_", "oid"}) {
    const bool hidden = std::any_of(t.fields.begin(), t.fields.end(),
                                    [&](const FieldDef& f) { return equalsNoCase(f.name, rowid); });
    if (!hidden && compiles(db, "SELECT " + std::string(rowid) + " FROM " + t.table + " LIMIT 0")) {
      t.added = rowid;
      break;
    }
  }
  return t;
}

/// A declared type as SQL writes one: words, then at most a parenthesised pair of numbers.
bool plainType(const std::string& type) {
  std::size_t i = 0;
  while (i < type.size() && (std::isalnum(static_cast<unsigned char>(type[i])) || type[i] == ' ' || type[i] == '_')) ++i;
  if (i == 0 || !std::isalpha(static_cast<unsigned char>(type[0]))) return false;
  if (i == type.size()) return true;
  if (type[i] != '(' || type.back() != ')') return false;
  const std::string args = type.substr(i + 1, type.size() - i - 2);
  return !args.empty() && std::all_of(args.begin(), args.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == ' ';
  });
}

}  // namespace

std::string TableLayout::selectAll() const {
  return "SELECT " + joined(columns, ",") + " FROM " + table + (added.empty() ? "" : " ORDER BY " + added);
}

std::string TableLayout::insert() const {
  std::vector<std::string> marks(columns.size(), "?");
  return "INSERT INTO " + table + "(" + joined(columns, ",") + ") VALUES(" + joined(marks, ",") + ")";
}

std::string TableLayout::deleteByFirst() const { return "DELETE FROM " + table + " WHERE " + columns.at(0) + " = ?"; }

std::string TableLayout::countAll() const { return "SELECT count(*) FROM " + table; }

TableLayout readLayout(sqlite3* db, const std::string& stem, const std::string& label) {
  const std::vector<std::string> names = tableNames(db, label);
  TableLayout t;
  if (has(names, "fields") && has(names, "records")) {
    t = earlierLayout(db, label);
  } else if (names.size() == 1) {
    t = ordinaryLayout(db, names.front(), label);
  } else if (names.empty()) {
    tableFailure(TableProblem::Damaged, label);
  } else {
    auto named = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return equalsNoCase(n, stem); });
    if (named == names.end()) tableFailure(TableProblem::Several, label);
    t = ordinaryLayout(db, *named, label);
  }
  // A table whose columns cannot be read as described (a virtual table of a module this
  // program lacks, a records table short of columns) is no table to us.
  if (t.fields.empty() || !compiles(db, t.selectAll() + " LIMIT 0")) tableFailure(TableProblem::Damaged, label);
  return t;
}

std::string createStatement(const std::string& name, const std::vector<FieldDef>& fields) {
  std::vector<std::string> columns, key;
  for (const FieldDef& f : fields) {
    columns.push_back(quoted(f.name) + (f.type.empty() ? "" : " " + f.type));
    if (f.key) key.push_back(quoted(f.name));
  }
  if (!key.empty()) columns.push_back("PRIMARY KEY(" + joined(key, ",") + ")");
  return "CREATE TABLE " + quoted(name) + "(" + joined(columns, ", ") + ")";
}

void checkNewFields(const std::vector<FieldDef>& fields, const std::string& label) {
  if (fields.empty()) fail(err::peInvalidParameter, "A table needs at least one field: " + label);
  std::set<std::string> seen;
  for (const auto& f : fields) {
    if (f.name.empty() || f.name.find('\0') != std::string::npos)
      fail(err::peInvalidParameter, "A field name is blank or malformed in table " + label);
    // The host tells field names apart whatever their case.
    if (!seen.insert(upperCase(f.name)).second)
      fail(err::peInvalidParameter, "The field \"" + f.name + "\" appears twice in table " + label);
    if (!f.type.empty() && !plainType(f.type))
      fail(err::peInvalidParameter, "The field \"" + f.name + "\" of table " + label +
                                        " has a type that is no plain SQL type name: " + f.type);
  }
}

}  // namespace deskside::data
