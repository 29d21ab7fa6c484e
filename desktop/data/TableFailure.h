// Why a table file could not be opened, read or written, as the host tells it.
//
// Each problem has its own code and a text saying what happened and what to do, naming the
// table by the label it was opened with (the name as the caller gave it), never by its full
// path and never by a password. A developer can so tell a table another program holds from
// one the file system will not let us read, from a damaged one, from an encrypted one.
#pragma once
#include <string>
#include <system_error>

namespace deskside::data {

enum class TableProblem {
  Missing,     ///< no file of that name
  Damaged,     ///< not a SQLite database, or not one that holds a table
  Several,     ///< several tables, none named as the file
  Locked,      ///< another connection holds a lock
  Unreadable,  ///< the file system refuses to let the file be read
  Password,    ///< encrypted, and no key of the session opens it
  Unwritable,  ///< a write failed
  ReadOnly,    ///< the file system refuses to let the file be written
  KeyTaken,    ///< a record with that key is in the table already
  Refused,     ///< the record breaks another rule of the table (NOT NULL, CHECK, ...)
};

[[noreturn]] void tableFailure(TableProblem problem, const std::string& label);

/// The problem a SQLite result stands for; writing tells a failed write from a damaged file.
TableProblem problemOf(int rc, bool writing);

/// The problem a failed look at the file stands for: Unreadable for a refused permission,
/// Missing for anything else.
TableProblem problemOf(const std::error_code& ec);

}  // namespace deskside::data
