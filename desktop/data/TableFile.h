// One table file: a SQLite database (SQLCipher when the table is protected) holding the
// table's fields and records, in the ordinary layout or the earlier one (TableLayout.h).
//
// Names from the file or the developer reach SQL only quoted; values are always bound.
//
// Every failure is a DataFailure made by tableFailure (TableFailure.h): its code and text say
// which problem it is and name the table by the label it was opened with.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/data/FieldDef.h"
#include "desktop/data/TableLayout.h"
#include "desktop/data/TableSnapshot.h"

struct sqlite3;

namespace deskside::data {

class TableFile {
 public:
  /// Opens an existing table. A plain file is opened as it is; any other is tried under each
  /// key in turn. Fails with Missing, Unreadable, Damaged, Several, Locked, or Password when the
  /// file is encrypted and no key fits.
  static TableFile open(const std::filesystem::path& file, const std::string& label,
                        const std::vector<std::string>& keys, bool writable);
  /// Writes an empty table with these fields, in the ordinary layout, into a temporary file and
  /// renames it over file. Fails as checkNewFields does, and with Unwritable when the directory
  /// cannot be written.
  static void create(const std::filesystem::path& file, const std::string& label,
                     const std::vector<FieldDef>& fields);

  TableFile(TableFile&& o) noexcept;
  TableFile& operator=(TableFile&&) = delete;
  ~TableFile();

  const std::vector<FieldDef>& fields() const { return layout_.fields; }
  /// The key that opened the file; empty for a plain one.
  const std::string& key() const { return key_; }
  TableSnapshot read();
  long count();
  /// Fails with peInvalidParameter when the number of values is not the number of fields.
  void append(const std::vector<std::string>& values);
  /// Appends every record or, when one fails, none. A record whose key is taken fails with
  /// KeyTaken.
  void appendAll(const std::vector<std::vector<std::string>>& records);
  /// Deletes the records whose first field is first and appends (first, rest...), at once.
  void replaceFirst(const std::string& first, const std::vector<std::string>& rest);
  /// Rewrites the file encrypted under key ("" writes it plain), through a temporary copy
  /// renamed over it. The TableFile is closed afterwards.
  void rewriteEncrypted(const std::string& key);

 private:
  TableFile(sqlite3* db, std::filesystem::path file, std::string label);
  void checkArity(std::size_t n) const;
  void insertAll(const std::vector<std::vector<std::string>>& records);
  void exec(const char* sql);
  /// Runs body in one write transaction, rolled back when body fails.
  template <class F>
  void transaction(F&& body);
  [[noreturn]] void failWith(int rc, bool writing) const;

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  std::string label_;
  TableLayout layout_;
  std::string key_;
};

}  // namespace deskside::data
