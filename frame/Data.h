// Data access handles: Session, Database, TCursor, Library, FileSystem.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/Host.h"
#include "frame/HostArray.h"
#include "frame/Ids.h"
#include "frame/Value.h"

namespace deskside {

class Session {
 public:
  /// Result-reporting: false and an error entry on failure.
  bool open(const std::string& name);
  bool addPassword(const std::string& password) const;
  void close();
  bool isAssigned() const { return id_ != 0; }
  SessionId id() const { return id_; }

 private:
  SessionId id_ = 0;
};

class Database {
 public:
  /// Opens an alias (":PROP:" or "PROP") in a session. Result-reporting.
  bool open(const std::string& alias, const Session& s);
  void close();
  bool isAssigned() const { return id_ != 0; }
  DatabaseId id() const { return id_; }

 private:
  DatabaseId id_ = 0;
};

class TCursor {
 public:
  TCursor() = default;
  TCursor(const TCursor&) = delete;
  TCursor& operator=(const TCursor&) = delete;
  TCursor(TCursor&& o) noexcept : id_(o.id_) { o.id_ = 0; }
  TCursor& operator=(TCursor&& o) noexcept;
  ~TCursor();

  /// False (and an error entry) when the table is missing, corrupt, locked or protected by a
  /// password the session lacks. An alias-qualified name (":PROP:COMMCLAS") or, with db, a
  /// name inside that database.
  bool open(const std::string& table);
  bool open(const std::string& table, const Database& db);
  void close();
  bool isAssigned() const { return id_ != 0; }

  /// Visits the records of the range in key order; the body may read fields. A template, so
  /// that a step of a scan costs the host's step and no call through a std::function.
  template <class Body>
  void scan(Body&& body) {
    for (bool more = home(); more; more = nextRecord()) body();
  }
  bool home();
  /// Inline, with textView: a scan's every step makes these two calls.
  bool nextRecord() {
    check();
    return host().cursorNext(id_);
  }
  /// `tc.(n)`, `tc."Name"`, `tc.(name)`. Raises when the field is unknown or no record.
  Value field(int pos) const;
  Value field(const std::string& name) const;
  std::string text(int pos) const;
  std::string text(const std::string& name) const;
  /// The same text without a string made: good until the cursor moves, starts a walk or
  /// closes, so a scan that only looks at a field, or copies it into a buffer it keeps,
  /// allocates nothing.
  std::string_view textView(std::string_view name) const { return fieldText(name); }
  /// The same as the record holds it, good as long.
  const std::string& fieldText(std::string_view name) const {
    check();
    return host().cursorText(id_, name);
  }
  /// Limits the cursor to records whose first key field lies between low and high.
  /// Result-reporting.
  bool setRange(const std::string& low, const std::string& high);
  /// Moves to the first record whose field equals value (within the range); false if none.
  bool locate(const std::string& field, const std::string& value);
  long nRecords() const;
  std::string fieldName(int n) const;
  /// Raises when no table is open.
  void enumFieldNames(Array<String>& out) const;
  void setBatchOn();
  void setBatchOff();

 private:
  /// Inline, the error made out of line: a scan checks at every step and field.
  void check() const {
    if (id_ == 0) noTable();
  }
  [[noreturn]] static void noTable();
  CursorId id_ = 0;
};

class Library {
 public:
  /// Result-reporting.
  bool open(const std::string& name);
  bool isAssigned() const { return id_ != 0; }
  /// Calls a method by name; texts passed by reference. Raises on failure.
  std::string call(const std::string& method, std::vector<std::string>& args) const;
  void close();

 private:
  LibraryId id_ = 0;
};

class FileSystem {
 public:
  /// Names of the files matching the pattern; ":ALIAS:" at its start stands for the alias's
  /// directory, and names come back without it. Result-reporting.
  bool enumFileList(const std::string& pattern, Array<String>& out) const;
};

bool isFile(const std::string& name);
bool enumAliasNames(Array<String>& out);
/// Writes the host's named constants (GroupName, ConstantName, Type, Value). Result-reporting.
bool enumRTLConstants(const std::string& table);
/// Writes the host's class names (ClassName). Result-reporting.
bool enumRTLClassNames(const std::string& table);

}  // namespace deskside
