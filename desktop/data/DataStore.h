// Sessions, aliases and tables of the embedded desktop, on SQLite (SQLCipher for protected
// tables).
//
// One table per file, named as the host names it (COMMCLAS.DB), each file a SQLite database
// holding one ordinary table (TableLayout.h; docs/table-files.md); an alias is a directory. Key order is the table's key in plain character-code order; tables
// without a key keep the order their records were added. Table and alias names from outside
// never escape the alias directory and never reach SQL as text: identifiers are quoted,
// values bound.
//
// Every failing method pushes onto the host's error stack and throws HostError, as the Host
// interface's convention says (raiseHostError in frame/HostArray.h does both).
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/data/FieldDef.h"
#include "desktop/data/TableCursor.h"
#include "frame/Ids.h"
#include "frame/Value.h"

namespace deskside {

class DataStore {
 public:
  DataStore();
  ~DataStore();

  // --- aliases
  /// Adds or replaces an alias (name without colons, case-insensitive) for a directory.
  void setAlias(const std::string& name, const std::filesystem::path& dir);
  std::vector<std::string> aliasNames() const;
  /// The directory of an alias; throws when unknown.
  std::filesystem::path aliasDir(const std::string& name) const;
  /// Resolves ":ALIAS:NAME" (or "NAME" inside the given default alias) to a file path, adding
  /// ".DB" when the name has no extension. Throws peBadPath for a name that would leave the
  /// alias directory (separators, "..", NUL) and peNoAlias for an unknown alias.
  std::filesystem::path resolve(const std::string& table, const std::string& defaultAlias = "") const;

  // --- sessions and databases
  SessionId openSession(const std::string& name);
  void addPassword(SessionId s, const std::string& password);
  void closeSession(SessionId s);
  DatabaseId openDatabase(const std::string& alias, SessionId s);
  void closeDatabase(DatabaseId d);

  // --- cursors
  /// db 0 means the default session (no passwords). Throws peTableOpen for a missing or
  /// corrupt table, peTableLocked for one another program holds, peNoAccess for one the file
  /// system will not let us read, pePassword for an encrypted one the session holds no password
  /// for; each with a text that says what to do (TableFailure.h).
  CursorId openCursor(const std::string& table, DatabaseId db);
  void closeCursor(CursorId c);
  bool home(CursorId c);
  /// A scan steps the cursor it used last and reads the field it read last, at every
  /// record: those two are answered inline, the rest out of line.
  bool next(CursorId c) { return c == lastId_ && lastWalk_ ? lastWalk_->next() : nextFound(c); }
  Value field(CursorId c, int pos);
  Value field(CursorId c, const std::string& name);
  /// The field's text (every field of a table is text): field's, without a Value or a string
  /// made. Good until the cursor moves, starts a walk or closes.
  const std::string& text(CursorId c, std::string_view name) {
    if (c == lastId_ && lastWalk_)
      if (const std::string* t = lastWalk_->textAtHand(name)) return *t;
    return textFound(c, name);
  }
  void setRange(CursorId c, const std::string& low, const std::string& high);
  bool locate(CursorId c, const std::string& field, const std::string& value);
  long records(CursorId c);
  std::vector<std::string> fieldNames(CursorId c);
  void batch(CursorId c, bool on);
  /// While an event of the desktop runs (on), a table's file is found changed or not once
  /// for the whole event rather than at every walk a cursor starts: a change another
  /// program makes meanwhile is seen from the next event on. Writes through this store are
  /// seen at once either way.
  void withinEvent(bool on);

  // --- files
  bool isFile(const std::string& name) const;
  /// Names matching the pattern (":WORK:*.db"), whatever their case, as they are on disk,
  /// without the alias directory, sorted by name. Throws peNoAccess when the alias's directory
  /// may not be read, peNoAlias when it is missing or no directory.
  std::vector<std::string> fileList(const std::string& pattern) const;

  // --- writing tables (the developer's commands, catalogues, the options form)
  /// Creates a table, replacing a file of that name. Fields marked key form the key.
  void createTable(const std::string& table, const std::vector<FieldDef>& fields);
  /// Throws peInvalidParameter, naming the table, when the values do not match the fields.
  void appendRecord(const std::string& table, const std::vector<std::string>& values);
  /// Appends many records at once, all or none.
  void appendRecords(const std::string& table, const std::vector<std::vector<std::string>>& records);
  /// Replaces every record whose first field equals key with one record (key, value...).
  void replaceRecords(const std::string& table, const std::string& key,
                      const std::vector<std::string>& values);
  long recordCount(const std::string& table);
  void removeTable(const std::string& table);
  void corruptTable(const std::string& table);
  /// Encrypts a table at rest under a password (an empty one writes it plain again). A table
  /// that is protected already is read with the passwords of the open sessions.
  void protectTable(const std::string& table, const std::string& password);

 private:
  bool nextFound(CursorId c);
  const std::string& textFound(CursorId c, std::string_view name);
  /// The walk of the cursor stepped or read last, 0 and nullptr for none; the walk lives in
  /// the cursor's map node, which stays where it is until the cursor closes.
  CursorId lastId_ = 0;
  data::TableCursor* lastWalk_ = nullptr;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace deskside
