#include "desktop/data/TableFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "desktop/data/DataFailure.h"
#include "desktop/data/Statement.h"
#include "desktop/data/TableFailure.h"
#include "frame/HostError.h"

namespace deskside::data {

namespace fs = std::filesystem;

namespace {

// How long a read or write waits for another connection's lock before it gives up. Short:
// whoever holds a table here is another program, and the developer is better told at once.
constexpr int kBusyMs = 100;

bool isBusy(int rc) { return problemOf(rc, false) == TableProblem::Locked; }

/// What the first bytes of a file say it is.
enum class Looks { Plain, Opaque, Garbage, Unreadable };

Looks lookAt(const fs::path& file) {
  static const char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', 0};
  // Not blocking: should the file have turned into a FIFO since it was looked at, an open
  // must not wait for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == EACCES || errno == EPERM ? Looks::Unreadable : Looks::Garbage;
  struct stat st {};
  char head[16] = {};
  const bool statted = ::fstat(fd, &st) == 0;
  const ssize_t got = statted && st.st_size > 0 ? ::pread(fd, head, sizeof head, 0) : 0;
  ::close(fd);
  if (!statted || got < 0) return Looks::Garbage;
  if (st.st_size == 0) return Looks::Plain;  // SQLite reads an empty file as an empty database
  if (got == sizeof head && std::memcmp(head, kHeader, sizeof head) == 0) return Looks::Plain;
  // An encrypted file has no header to tell it by: it is whole pages of what looks like noise.
  // A file that is not whole pages cannot be one, so it is damaged rather than protected.
  return st.st_size % 512 == 0 ? Looks::Opaque : Looks::Garbage;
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
    sqlite3_extended_result_codes(db, 1);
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

/// Tries each key in turn on an encrypted file; nullptr (usedKey untouched) when none fits.
sqlite3* connectWithKeys(const fs::path& file, const std::string& label, const std::vector<std::string>& keys,
                         bool writable, const std::string*& usedKey) {
  for (const auto& key : keys) {
    if (key.empty()) continue;
    int rc = SQLITE_OK;
    if (sqlite3* db = connect(file, &key, writable, rc)) {
      usedKey = &key;
      return db;
    }
    if (isBusy(rc)) tableFailure(TableProblem::Locked, label);
  }
  return nullptr;
}

std::string tempNameFor(const fs::path& file, const char* what) {
  return "." + file.filename().string() + "." + std::to_string(::getpid()) + "." + what;
}

/// The records of a snapshot put in key order: by the key fields' texts, compared as plain
/// character codes (std::string compares its chars as unsigned, as SQLite's BINARY does); equal
/// keys keep the order they came in. The cursor's binary search relies on exactly this order.
void sortByKey(TableSnapshot& snap, const std::vector<std::size_t>& key) {
  const std::size_t n = snap.records(), width = snap.fields.size();
  if (key.empty() || n < 2) return;
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    for (std::size_t k : key) {
      const int c = snap.cell(a, k).compare(snap.cell(b, k));
      if (c != 0) return c < 0;
    }
    return false;
  });
  std::vector<std::string> sorted;
  sorted.reserve(snap.cells.size());
  for (std::size_t r : order)
    for (std::size_t f = 0; f < width; ++f) sorted.push_back(std::move(snap.cells[r * width + f]));
  snap.cells = std::move(sorted);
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
      layout_(std::move(o.layout_)),
      key_(std::move(o.key_)) {
  o.db_ = nullptr;
}

TableFile::~TableFile() { sqlite3_close(db_); }

TableFile TableFile::open(const fs::path& file, const std::string& label, const std::vector<std::string>& keys,
                          bool writable) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) tableFailure(problemOf(ec), label);
  int rc = SQLITE_OK;
  sqlite3* db = nullptr;
  const std::string* usedKey = nullptr;
  switch (lookAt(file)) {
    case Looks::Unreadable:
      tableFailure(TableProblem::Unreadable, label);
    case Looks::Garbage:
      tableFailure(TableProblem::Damaged, label);
    case Looks::Plain:
      db = connect(file, nullptr, writable, rc);
      if (!db) tableFailure(problemOf(rc, false), label);
      break;
    case Looks::Opaque:
      db = connectWithKeys(file, label, keys, writable, usedKey);
      if (!db) tableFailure(TableProblem::Password, label);
      break;
  }
  TableFile t(db, file, label);
  if (usedKey) t.key_ = *usedKey;
  t.layout_ = readLayout(db, file.stem().string(), label);
  return t;
}

void TableFile::failWith(int rc, bool writing) const { tableFailure(problemOf(rc, writing), label_); }

void TableFile::exec(const char* sql) {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) failWith(rc, true);
}

void TableFile::create(const fs::path& file, const std::string& label, const std::vector<FieldDef>& fields) {
  checkNewFields(fields, label);
  fs::path temp = file.parent_path() / tempNameFor(file, "new");
  std::error_code ec;
  fs::remove(temp, ec);
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  const std::string sql = createStatement(file.stem().string(), fields);
  ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  ok = sqlite3_close(db) == SQLITE_OK && ok;
  if (ok) fs::rename(temp, file, ec);
  if (!ok || ec) {
    fs::remove(temp, ec);
    tableFailure(TableProblem::Unwritable, label);
  }
}

TableSnapshot TableFile::read() {
  TableSnapshot snap;
  snap.fields = layout_.fields;
  if (!layout_.key.empty()) snap.firstKey = static_cast<int>(layout_.key.front());
  Statement s(db_, layout_.selectAll());
  if (!s.prepared()) failWith(s.rc(), false);
  const int n = static_cast<int>(snap.fields.size());
  while (s.step() == SQLITE_ROW)
    for (int i = 0; i < n; ++i) snap.cells.push_back(s.text(i));
  if (s.rc() != SQLITE_DONE) failWith(s.rc(), false);
  sortByKey(snap, layout_.key);
  return snap;
}

long TableFile::count() {
  Statement s(db_, layout_.countAll());
  if (!s.prepared() || s.step() != SQLITE_ROW) failWith(s.rc(), false);
  return static_cast<long>(s.integer(0));
}

void TableFile::checkArity(std::size_t n) const {
  const std::size_t want = layout_.fields.size();
  if (n != want)
    fail(err::peInvalidParameter,
         "Table " + label_ + " has " + std::to_string(want) + " fields, the record " + std::to_string(n));
}

void TableFile::insertAll(const std::vector<std::vector<std::string>>& records) {
  for (const auto& r : records) checkArity(r.size());
  Statement s(db_, layout_.insert());
  if (!s.prepared()) failWith(s.rc(), true);
  for (const auto& r : records) {
    for (std::size_t i = 0; i < r.size(); ++i) s.bind(static_cast<int>(i + 1), r[i]);
    if (s.step() != SQLITE_DONE) failWith(s.rc(), true);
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
    Statement del(db_, layout_.deleteByFirst());
    if (!del.prepared()) failWith(del.rc(), true);
    del.bind(1, first);
    if (del.step() != SQLITE_DONE) failWith(del.rc(), true);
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
    tableFailure(TableProblem::Unwritable, label_);
  }
}

}  // namespace deskside::data
