/*
 * Turns low-level failures into the errors the host reports. The problemOf functions sort an
 * SQLite result code or a file system error into a TableProblem; tableFailure looks up the host's
 * code and wording for that problem, adds the table's label and hands both to fail. Nothing is
 * kept between calls.
 */
#include "desktop/data/TableFailure.h"

#include <sqlite3.h>

#include "desktop/data/DataFailure.h"
#include "frame/HostError.h"

namespace deskside::data {

namespace {

struct Told {
  int code;
  const char* what;    ///< what happened, before the table's name
  const char* advice;  ///< what to do, after it; "" when the text says it all
};

// Several problems share a host code: Missing, Damaged and Several all give peTableOpen, so only
// the text tells them apart. The switch has no default, which lets a compiler warn of an
// enumerator left out; the return after it takes any value not listed.
Told toldOf(TableProblem p) {
  switch (p) {
    case TableProblem::Missing:
      return {err::peTableOpen, "Table does not exist", ""};
    case TableProblem::Damaged:
      return {err::peTableOpen, "Table is damaged or is not a table", "restore it from a copy, or create it again"};
    case TableProblem::Several:
      return {err::peTableOpen, "Table file holds several tables and none is named as the file",
              "keep one table in the file, or name one of them as the file"};
    case TableProblem::Locked:
      return {err::peTableLocked, "Table is locked by another program",
              "close it there or wait until that program is done with it, then try again"};
    case TableProblem::Unreadable:
      return {err::peNoAccess, "Table cannot be read, permission denied",
              "give read permission on the file and its directory, or ask their owner to"};
    case TableProblem::Password:
      return {err::pePassword, "Table is protected by a password",
              "none of the session's passwords opens it; add its password to the session"};
    case TableProblem::Unwritable:
      return {err::peWrite, "Table cannot be written", "check that its disk has room and its directory exists"};
    case TableProblem::ReadOnly:
      return {err::peWrite, "Table cannot be written, permission denied",
              "give write permission on the file and its directory"};
    case TableProblem::KeyTaken:
      return {err::peWrite, "Table holds a record with that key already",
              "change the key of the new record, or replace the record that is there"};
    case TableProblem::Refused:
      return {err::peWrite, "Table refuses the record, which breaks one of the table's own rules",
              "see the table's definition for what its fields must hold"};
  }
  return {err::peInternalError, "Table failed", ""};
}

}  // namespace

void tableFailure(TableProblem problem, const std::string& label) {
  const Told t = toldOf(problem);
  std::string text = std::string(t.what) + ": " + label;
  // Damaged for a table T reads "Table is damaged or is not a table: T (restore it from a copy, or
  // create it again)"; Missing has no advice and ends after the label.
  if (*t.advice) text += " (" + std::string(t.advice) + ")";
  fail(t.code, text);
}

TableProblem problemOf(int rc, bool writing) {
  // An extended code keeps its primary code in the low byte: SQLITE_BUSY_SNAPSHOT, 517, gives 5,
  // SQLITE_BUSY, and so counts as Locked.
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return TableProblem::Locked;
    case SQLITE_PERM:
      return writing ? TableProblem::ReadOnly : TableProblem::Unreadable;
    case SQLITE_READONLY:
      return TableProblem::ReadOnly;
    case SQLITE_CONSTRAINT:
      // Needs the whole rc, since the low byte is 19 for every constraint. 1555 (primary key) and
      // 2067 (unique) become KeyTaken; 1299 (not null), or a bare 19, becomes Refused.
      return rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE ? TableProblem::KeyTaken
                                                                                   : TableProblem::Refused;
    case SQLITE_MISMATCH:  // a text where an INTEGER PRIMARY KEY takes only whole numbers
      return TableProblem::Refused;
    default:
      // The same code can mean different things by direction, so the caller's writing flag
      // decides. SQLITE_NOTADB while reading gives Damaged, SQLITE_FULL while writing gives
      // Unwritable.
      return writing ? TableProblem::Unwritable : TableProblem::Damaged;
  }
}

TableProblem problemOf(const std::error_code& ec) {
  // Anything but a permission error counts as Missing, even an ec that holds no error, so call
  // this only after a failure.
  return ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ? TableProblem::Unreadable
                                                                                        : TableProblem::Missing;
}

}  // namespace deskside::data
