// Where a table's fields and records sit inside its file, in either of the two layouts a
// table file may have (docs/table-files.md describes both for the developer).
//
// The ordinary layout, which every table written from now on has: the file holds one SQLite
// table; its columns in order are the fields, its primary key the key fields (in the key's
// own order), each column's declared type the field's type. deskside names that table as the
// file without its extension (CUSTOMER in CUSTOMER.DB). A file of several tables is read when
// one of them is named so, whatever the case; SQLite's own tables (sqlite_*) do not count.
//
// The earlier layout, still read and written as it is:
//   fields(pos, name, iskey)   the fields in order; iskey marks the key fields
//   records(seq, c1, c2, ...)  one column per field, by position; seq keeps the order in which
//                              records were added
//
// Either way the records are read in the order they were added (where the file keeps one) and
// then put in the host's key order by the reader (TableFile::read).
#pragma once
#include <sqlite3.h>

#include <string>
#include <vector>

#include "desktop/data/FieldDef.h"

namespace deskside::data {

struct TableLayout {
  std::string table;                 ///< the SQLite table holding the records, quoted
  std::vector<std::string> columns;  ///< each field's column, quoted
  std::vector<FieldDef> fields;
  std::vector<std::size_t> key;      ///< the key fields, in the key's order
  std::string added;                 ///< a column in the order records were added, quoted; "" for none

  /// Every field of every record, in the order they were added where the file knows it.
  std::string selectAll() const;
  /// Takes one bound value per field.
  std::string insert() const;
  /// Takes the first field's value, bound.
  std::string deleteByFirst() const;
  std::string countAll() const;
};

/// Reads the layout of an open table file whose name without extension is stem. Fails with
/// TableProblem Damaged when the file holds no table (or an earlier layout missing a part),
/// Several when it holds several and none is named stem, or what a failed read stands for.
TableLayout readLayout(sqlite3* db, const std::string& stem, const std::string& label);

/// The statement that makes an empty table of these fields, named name, in the ordinary layout.
/// The fields have been checked (checkNewFields): names without NUL, plain declared types.
std::string createStatement(const std::string& name, const std::vector<FieldDef>& fields);

/// Fails with peInvalidParameter for no fields, a blank, malformed or repeated field name, or a
/// declared type that is not a plain SQL type name ("TEXT", "INTEGER", "VARCHAR(20)").
void checkNewFields(const std::vector<FieldDef>& fields, const std::string& label);

}  // namespace deskside::data
