#include "desktop/data/TableFile.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <set>
#include <system_error>

#include "desktop/data/DataFailure.h"
#include "desktop/data/TableNames.h"
#include "frame/HostError.h"

namespace deskside::data {

namespace fs = std::filesystem;

namespace {

const char* const kMissing = "Table does not exist";
const char* const kDamaged = "Table is damaged or is not a table";
const char* const kLocked = "Table is locked by another user";
const char* const kPassword = "Table is protected by a password";
const char* const kUnwritable = "Table cannot be written";

// How long a read or write waits for another connection's lock before it gives up. Short:
// whoever holds a table here is another program, and the developer is better told at once.
constexpr int kBusyMs = 100;

[[noreturn]] void tableFailure(int code, const char* reason, const std::string& label) {
  fail(code, std::string(reason) + ": " + label);
}

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

/// A prepared statement; SQL text here is always this file's own, values are bound.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) {
    rc_ = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &s_, nullptr);
  }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool prepared() const { return rc_ == SQLITE_OK; }
  int rc() const { return rc_; }
  void bind(int i, const std::string& v) {
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  void bind(int i, long long v) { sqlite3_bind_int64(s_, i, v); }
  /// SQLITE_ROW, SQLITE_DONE or the error.
  int step() { return rc_ = sqlite3_step(s_); }
  void reset() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  std::string text(int col) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, col))) : std::string();
  }
  long long integer(int col) const { return sqlite3_column_int64(s_, col); }

 private:
  sqlite3_stmt* s_ = nullptr;
  int rc_ = SQLITE_OK;
};

std::string column(std::size_t i) { return "c" + std::to_string(i + 1); }

std::string columnList(std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + column(i);
  return out;
}

std::string placeholders(std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += i ? ",?" : "?";
  return out;
}

/// What the first bytes of a file say it is.
enum class Looks { Plain, Opaque, Garbage };

Looks lookAt(const fs::path& file) {
  static const char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', 0};
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  if (ec || size == 0) return Looks::Plain;  // SQLite reads an empty file as an empty database
  char head[16] = {};
  std::ifstream in(file, std::ios::binary);
  in.read(head, sizeof head);
  if (in.gcount() == sizeof head && std::memcmp(head, kHeader, sizeof head) == 0) return Looks::Plain;
  // An encrypted file has no header to tell it by: it is whole pages of what looks like noise.
  // A file that is not whole pages cannot be one, so it is damaged rather than protected.
  return size % 512 == 0 ? Looks::Opaque : Looks::Garbage;
}

/// Opens a connection and reads the schema list once, which is where SQLite (and SQLCipher,
/// under a wrong key) first notices what kind of file it has.
sqlite3* connect(const fs::path& file, const std::string* key, bool writable, int& rc) {
  sqlite3* db = nullptr;
  // A writable connection may create files: the databases it attaches take its flags, and
  // protecting a table attaches the new encrypted copy. The table itself exists by now.
  int flags = (writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
  rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyMs);
    if (key) rc = sqlite3_key(db, key->data(), static_cast<int>(key->size()));
  }
  if (rc == SQLITE_OK) {
    Statement probe(db, "SELECT count(*) FROM sqlite_master");
    rc = probe.prepared() ? probe.step() : probe.rc();
    if (rc == SQLITE_ROW) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

std::string tempNameFor(const fs::path& file, const char* what) {
  return "." + file.filename().string() + "." + std::to_string(::getpid()) + "." + what;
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
  }
}

}  // namespace

int TableSnapshot::fieldIndex(const std::string& name) const {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == name) return static_cast<int>(i);
  return -1;
}

TableFile::TableFile(sqlite3* db, fs::path file, std::string label)
    : db_(db), file_(std::move(file)), label_(std::move(label)) {}

TableFile::TableFile(TableFile&& o) noexcept
    : db_(o.db_),
      file_(std::move(o.file_)),
      label_(std::move(o.label_)),
      fields_(std::move(o.fields_)),
      key_(std::move(o.key_)) {
  o.db_ = nullptr;
}

TableFile::~TableFile() { sqlite3_close(db_); }

TableFile TableFile::open(const fs::path& file, const std::string& label, const std::vector<std::string>& keys,
                          bool writable) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) tableFailure(err::peTableOpen, kMissing, label);
  int rc = SQLITE_OK;
  sqlite3* db = nullptr;
  const std::string* usedKey = nullptr;
  switch (lookAt(file)) {
    case Looks::Garbage:
      tableFailure(err::peTableOpen, kDamaged, label);
    case Looks::Plain:
      db = connect(file, nullptr, writable, rc);
      if (!db) tableFailure(err::peTableOpen, isBusy(rc) ? kLocked : kDamaged, label);
      break;
    case Looks::Opaque:
      for (const auto& key : keys) {
        if (key.empty()) continue;
        db = connect(file, &key, writable, rc);
        if (db) {
          usedKey = &key;
          break;
        }
        if (isBusy(rc)) tableFailure(err::peTableOpen, kLocked, label);
      }
      if (!db) tableFailure(err::pePassword, kPassword, label);
      break;
  }
  TableFile t(db, file, label);
  if (usedKey) t.key_ = *usedKey;
  t.loadFields();
  return t;
}

void TableFile::loadFields() {
  Statement s(db_, "SELECT name, iskey FROM fields ORDER BY pos");
  if (!s.prepared()) failWith(s.rc(), nullptr);
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) fields_.push_back({s.text(0), s.integer(1) != 0});
  if (rc != SQLITE_DONE) failWith(rc, nullptr);
  if (fields_.empty()) tableFailure(err::peTableOpen, kDamaged, label_);
  Statement records(db_, "SELECT " + columnList(fields_.size()) + " FROM records LIMIT 0");
  if (!records.prepared()) failWith(records.rc(), nullptr);
}

void TableFile::failWith(int rc, const char* writing) const {
  if (isBusy(rc)) tableFailure(err::peTableOpen, kLocked, label_);
  if (writing) tableFailure(err::peWrite, writing, label_);
  tableFailure(err::peTableOpen, kDamaged, label_);
}

void TableFile::exec(const char* sql) {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) failWith(rc, kUnwritable);
}

void TableFile::create(const fs::path& file, const std::string& label, const std::vector<FieldDef>& fields) {
  checkNewFields(fields, label);
  fs::path temp = file.parent_path() / tempNameFor(file, "new");
  std::error_code ec;
  fs::remove(temp, ec);

  std::string records = "CREATE TABLE records(seq INTEGER PRIMARY KEY";
  std::string keyColumns;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    records += "," + column(i) + " TEXT NOT NULL DEFAULT ''";
    if (fields[i].key) keyColumns += column(i) + ",";
  }
  records += ")";

  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  auto run = [&](const std::string& sql) {
    ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  };
  run("BEGIN");
  run("CREATE TABLE fields(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, iskey INTEGER NOT NULL)");
  run(records);
  if (!keyColumns.empty()) run("CREATE INDEX records_key ON records(" + keyColumns + "seq)");
  if (ok) {
    Statement ins(db, "INSERT INTO fields(pos, name, iskey) VALUES(?,?,?)");
    for (std::size_t i = 0; ok && i < fields.size(); ++i) {
      ins.bind(1, static_cast<long long>(i + 1));
      ins.bind(2, fields[i].name);
      ins.bind(3, fields[i].key ? 1LL : 0LL);
      ok = ins.step() == SQLITE_DONE;
      ins.reset();
    }
  }
  run("COMMIT");
  ok = sqlite3_close(db) == SQLITE_OK && ok;
  if (ok) fs::rename(temp, file, ec);
  if (!ok || ec) {
    fs::remove(temp, ec);
    tableFailure(err::peWrite, kUnwritable, label);
  }
}

TableSnapshot TableFile::read() {
  TableSnapshot snap;
  snap.fields = fields_;
  std::string order;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (!fields_[i].key) continue;
    if (snap.firstKey < 0) snap.firstKey = static_cast<int>(i);
    order += column(i) + " COLLATE BINARY,";
  }
  Statement s(db_, "SELECT " + columnList(fields_.size()) + " FROM records ORDER BY " + order + "seq");
  if (!s.prepared()) failWith(s.rc(), nullptr);
  int rc;
  const int n = static_cast<int>(fields_.size());
  while ((rc = s.step()) == SQLITE_ROW)
    for (int i = 0; i < n; ++i) snap.cells.push_back(s.text(i));
  if (rc != SQLITE_DONE) failWith(rc, nullptr);
  return snap;
}

long TableFile::count() {
  Statement s(db_, "SELECT count(*) FROM records");
  if (!s.prepared() || s.step() != SQLITE_ROW) failWith(s.rc(), nullptr);
  return static_cast<long>(s.integer(0));
}

void TableFile::checkArity(std::size_t n) const {
  if (n != fields_.size())
    fail(err::peInvalidParameter, "Table " + label_ + " has " + std::to_string(fields_.size()) +
                                      " fields, the record " + std::to_string(n));
}

void TableFile::insertAll(const std::vector<std::vector<std::string>>& records) {
  for (const auto& r : records) checkArity(r.size());
  Statement s(db_, "INSERT INTO records(" + columnList(fields_.size()) + ") VALUES(" +
                       placeholders(fields_.size()) + ")");
  if (!s.prepared()) failWith(s.rc(), kUnwritable);
  for (const auto& r : records) {
    for (std::size_t i = 0; i < r.size(); ++i) s.bind(static_cast<int>(i + 1), r[i]);
    if (s.step() != SQLITE_DONE) failWith(s.rc(), kUnwritable);
    s.reset();
  }
}

template <class F>
void TableFile::transaction(F&& body) {
  exec("BEGIN IMMEDIATE");
  try {
    body();
    exec("COMMIT");
  } catch (const DataFailure&) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void TableFile::append(const std::vector<std::string>& values) { insertAll({values}); }

void TableFile::appendAll(const std::vector<std::vector<std::string>>& records) {
  transaction([&] { insertAll(records); });
}

void TableFile::replaceFirst(const std::string& first, const std::vector<std::string>& rest) {
  std::vector<std::string> record{first};
  record.insert(record.end(), rest.begin(), rest.end());
  checkArity(record.size());
  transaction([&] {
    Statement del(db_, "DELETE FROM records WHERE c1 = ?");
    if (!del.prepared()) failWith(del.rc(), kUnwritable);
    del.bind(1, first);
    if (del.step() != SQLITE_DONE) failWith(del.rc(), kUnwritable);
    insertAll({record});
  });
}

void TableFile::rewriteEncrypted(const std::string& key) {
  fs::path temp = file_.parent_path() / tempNameFor(file_, "enc");
  std::error_code ec;
  fs::remove(temp, ec);
  // sqlcipher_export copies the whole database into an attached one, which is the way to
  // encrypt a plain file (a rekey only changes the key of an encrypted one).
  bool ok;
  {
    Statement attach(db_, "ATTACH DATABASE ? AS protected KEY ?");
    attach.bind(1, temp.string());
    attach.bind(2, key);
    ok = attach.prepared() && attach.step() == SQLITE_DONE;
  }
  if (ok) {
    Statement copy(db_, "SELECT sqlcipher_export('protected')");
    ok = copy.prepared() && copy.step() == SQLITE_ROW;
  }
  ok = sqlite3_exec(db_, "DETACH DATABASE protected", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
  sqlite3_close(db_);
  db_ = nullptr;
  if (ok) fs::rename(temp, file_, ec);
  if (!ok || ec) {
    fs::remove(temp, ec);
    tableFailure(err::peWrite, kUnwritable, label_);
  }
}

}  // namespace deskside::data
