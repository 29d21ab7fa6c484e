#include "desktop/data/DataStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <system_error>

#include "desktop/data/DataFailure.h"
#include "desktop/data/FileWatch.h"
#include "desktop/data/TableCursor.h"
#include "desktop/data/TableFile.h"
#include "desktop/data/TableNames.h"
#include "frame/HostArray.h"
#include "frame/HostError.h"

namespace deskside {

namespace fs = std::filesystem;
using data::DataFailure;
using data::fail;
using data::TableCursor;
using data::TableFile;
using data::TableSnapshot;

namespace {

/// Plain names ("CUSTOMER") live in the working directory, which is the alias WORK.
const char* const kWorkAlias = "WORK";

/// Runs an inner step; its failure becomes a host error (pushed onto the error stack, thrown).
template <class F>
auto raising(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const DataFailure& e) {
    raiseHostError(e.code, e.text);
  }
}

[[noreturn]] void directoryFailure(const std::string& alias, const std::error_code& ec) {
  const bool refused = ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted;
  if (refused)
    fail(err::peNoAccess, "The directory of alias :" + alias +
                              ": cannot be read, permission denied (give read permission on it, or point the alias "
                              "at another directory)");
  fail(err::peNoAlias, "The directory of alias :" + alias + ": cannot be read: " + ec.message() +
                           " (point the alias at a directory that exists)");
}

/// What corruptTable leaves: text, and not whole pages, so it cannot pass for encrypted.
std::string garbage() {
  std::string out;
  while (out.size() < 1000) out += "This file was overwritten and holds no table. ";
  return out;
}

}  // namespace

struct DataStore::Impl {
  struct Alias {
    std::string name;  ///< as it was given
    fs::path dir;
  };
  struct Session {
    std::string name;
    std::vector<std::string> passwords;
  };
  struct Database {
    std::string alias;
    SessionId session = 0;
  };
  struct Cursor {
    fs::path file;
    SessionId session = 0;
    bool batch = false;
    TableCursor walk;
  };
  /// A table as last read, kept while the file stays as it was.
  struct Cached {
    std::shared_ptr<const TableSnapshot> snap;
    std::string key;
    std::int64_t writtenSec = 0, writtenNsec = 0;
    std::int64_t size = 0;
    /// When the file's time and size were last found as they are here.
    data::FileWatch::Stamp looked;
  };

  std::map<std::string, Alias> aliases;  ///< by upper-case name
  std::map<SessionId, Session> sessions;
  std::map<DatabaseId, Database> databases;
  std::map<CursorId, Cursor> cursors;
  std::map<std::string, Cached> cache;  ///< by the file's path
  data::FileWatch watch;
  std::int64_t lastId = 0;

  const Alias& alias(const std::string& name) const {
    auto it = aliases.find(data::upperCase(data::bareAlias(name)));
    if (it == aliases.end()) fail(err::peNoAlias, "Unknown alias: :" + data::bareAlias(name) + ":");
    return it->second;
  }

  /// The file a name stands for; addExtension gives tables their ".DB".
  fs::path resolve(const std::string& name, const std::string& defaultAlias, bool addExtension) const {
    auto parts = data::splitAlias(name);
    if (!parts) fail(err::peBadPath, "The name is malformed: " + name);
    const std::string& a = !parts->alias.empty() ? parts->alias : defaultAlias.empty() ? kWorkAlias : defaultAlias;
    const fs::path& dir = alias(a).dir;
    if (!data::isSafeFileName(parts->rest))
      fail(err::peBadPath, "The name leaves its alias's directory or is malformed: " + name);
    std::string file = addExtension ? data::withTableExtension(parts->rest) : parts->rest;
    return data::findNoCase(dir, file).value_or(dir / file);
  }

  const std::vector<std::string>& passwordsOf(SessionId s) const {
    static const std::vector<std::string> none;
    auto it = sessions.find(s);
    return it == sessions.end() ? none : it->second.passwords;
  }

  /// Writing happens for the developer and the desktop's own forms, not for one session; a
  /// protected table is written with whichever password the open sessions hold for it.
  std::vector<std::string> allPasswords() const {
    std::vector<std::string> out;
    for (const auto& [id, s] : sessions)
      for (const auto& p : s.passwords)
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    return out;
  }

  /// The table's records, read again only when the file has changed since.
  std::shared_ptr<const TableSnapshot> load(const fs::path& file, const std::string& label,
                                            const std::vector<std::string>& keys) {
    auto it = cache.find(file.native());
    const bool keyHeld = it != cache.end() && (it->second.key.empty() ||
                                               std::find(keys.begin(), keys.end(), it->second.key) != keys.end());
    // A sheet build asks six times: while no one has touched the directory since the file
    // was last looked at, it is as it was, and no stat is needed to say so.
    if (keyHeld && watch.unchanged(it->second.looked)) return it->second.snap;
    const data::FileWatch::Stamp looked = watch.stamp(file);
    // One stat for the time and the size.
    struct stat st {};
    const bool known = ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const std::int64_t sec = st.st_mtim.tv_sec, nsec = st.st_mtim.tv_nsec, size = st.st_size;
    if (keyHeld && known && it->second.writtenSec == sec && it->second.writtenNsec == nsec && it->second.size == size) {
      it->second.looked = looked;
      return it->second.snap;
    }
    TableFile t = TableFile::open(file, label, keys, false);
    auto snap = std::make_shared<const TableSnapshot>(t.read());
    if (known) cache[file.native()] = Cached{snap, t.key(), sec, nsec, size, looked};
    return snap;
  }

  /// Every write through this store forgets what it had read of the file.
  template <class F>
  void write(const std::string& table, F&& change) {
    fs::path file = resolve(table, "", true);
    cache.erase(file.native());
    TableFile t = TableFile::open(file, table, allPasswords(), true);
    change(t);
  }

  /// The cursor found last: a scan asks for the same one at every step and field.
  CursorId lastCursorId = 0;
  Cursor* lastCursor = nullptr;

  Cursor& cursor(CursorId c) {
    if (lastCursor && lastCursorId == c) return *lastCursor;
    auto it = cursors.find(c);
    if (it == cursors.end()) fail(err::peNoTable, "The cursor holds no open table");
    lastCursorId = c;
    return *(lastCursor = &it->second);
  }

  /// A cursor that starts a walk (home, setRange, locate) sees the table as it is now, unless
  /// batch mode holds it to what it read. A table that can no longer be read leaves the cursor
  /// with what it had: a table open in the host cannot be taken away under it either.
  Cursor& fresh(CursorId c) {
    Cursor& cur = cursor(c);
    if (cur.batch) return cur;
    try {
      auto snap = load(cur.file, "", passwordsOf(cur.session));
      if (snap.get() != &cur.walk.snapshot()) cur.walk.replaceSnapshot(std::move(snap));
    } catch (const DataFailure&) {
    }
    return cur;
  }
};

DataStore::DataStore() : impl_(std::make_unique<Impl>()) {}
DataStore::~DataStore() = default;

// --- aliases

void DataStore::setAlias(const std::string& name, const fs::path& dir) {
  raising([&] {
    std::string bare = data::bareAlias(name);
    if (bare.empty() || bare.find(':') != std::string::npos)
      fail(err::peInvalidParameter, "The alias name is malformed: " + name);
    impl_->aliases[data::upperCase(bare)] = Impl::Alias{bare, dir};
  });
}

std::vector<std::string> DataStore::aliasNames() const {
  std::vector<std::string> out;
  for (const auto& [upper, a] : impl_->aliases) out.push_back(a.name);
  return out;
}

fs::path DataStore::aliasDir(const std::string& name) const {
  return raising([&] { return impl_->alias(name).dir; });
}

fs::path DataStore::resolve(const std::string& table, const std::string& defaultAlias) const {
  return raising([&] { return impl_->resolve(table, defaultAlias, true); });
}

// --- sessions and databases

SessionId DataStore::openSession(const std::string& name) {
  SessionId id = ++impl_->lastId;
  impl_->sessions[id] = Impl::Session{name, {}};
  return id;
}

void DataStore::addPassword(SessionId s, const std::string& password) {
  raising([&] {
    auto it = impl_->sessions.find(s);
    if (it == impl_->sessions.end()) fail(err::peSession, "The session is not open");
    it->second.passwords.push_back(password);
  });
}

void DataStore::closeSession(SessionId s) {
  auto it = impl_->sessions.find(s);
  if (it == impl_->sessions.end()) return;
  for (auto& p : it->second.passwords) std::fill(p.begin(), p.end(), '\0');
  impl_->sessions.erase(it);
}

DatabaseId DataStore::openDatabase(const std::string& alias, SessionId s) {
  return raising([&] {
    if (s != 0 && !impl_->sessions.count(s)) fail(err::peSession, "The session is not open");
    std::string name = impl_->alias(alias).name;
    DatabaseId id = ++impl_->lastId;
    impl_->databases[id] = Impl::Database{name, s};
    return id;
  });
}

void DataStore::closeDatabase(DatabaseId d) { impl_->databases.erase(d); }

// --- cursors

CursorId DataStore::openCursor(const std::string& table, DatabaseId db) {
  return raising([&] {
    std::string alias;
    SessionId session = 0;
    if (db != 0) {
      auto it = impl_->databases.find(db);
      if (it == impl_->databases.end()) fail(err::peSession, "The database is not open");
      if (it->second.session != 0 && !impl_->sessions.count(it->second.session))
        fail(err::peSession, "The session of the database is closed");
      alias = it->second.alias;
      session = it->second.session;
    }
    fs::path file = impl_->resolve(table, alias, true);
    auto snap = impl_->load(file, table, impl_->passwordsOf(session));
    CursorId id = ++impl_->lastId;
    impl_->cursors.emplace(id, Impl::Cursor{file, session, false, TableCursor(std::move(snap), table)});
    return id;
  });
}

void DataStore::closeCursor(CursorId c) {
  if (impl_->lastCursorId == c) impl_->lastCursor = nullptr;
  if (lastId_ == c) lastWalk_ = nullptr;
  impl_->cursors.erase(c);
}

bool DataStore::home(CursorId c) {
  return raising([&] { return impl_->fresh(c).walk.home(); });
}

bool DataStore::nextFound(CursorId c) {
  return raising([&] {
    data::TableCursor& walk = impl_->cursor(c).walk;
    lastId_ = c;
    lastWalk_ = &walk;
    return walk.next();
  });
}

Value DataStore::field(CursorId c, int pos) {
  return raising([&] { return impl_->cursor(c).walk.field(pos); });
}

Value DataStore::field(CursorId c, const std::string& name) {
  return raising([&] { return impl_->cursor(c).walk.field(name); });
}

const std::string& DataStore::textFound(CursorId c, std::string_view name) {
  // The cell itself: returned by value, the lambda would hand back a copy gone before the
  // caller looks at it.
  return raising([&]() -> const std::string& {
    data::TableCursor& walk = impl_->cursor(c).walk;
    lastId_ = c;
    lastWalk_ = &walk;
    return walk.text(name);
  });
}

void DataStore::setRange(CursorId c, const std::string& low, const std::string& high) {
  raising([&] { impl_->fresh(c).walk.setRange(low, high); });
}

bool DataStore::locate(CursorId c, const std::string& field, const std::string& value) {
  return raising([&] { return impl_->fresh(c).walk.locate(field, value); });
}

long DataStore::records(CursorId c) {
  return raising([&] { return impl_->cursor(c).walk.records(); });
}

std::vector<std::string> DataStore::fieldNames(CursorId c) {
  return raising([&] {
    std::vector<std::string> out;
    for (const auto& f : impl_->cursor(c).walk.snapshot().fields) out.push_back(f.name);
    return out;
  });
}

void DataStore::batch(CursorId c, bool on) {
  raising([&] {
    impl_->fresh(c).batch = on;
  });
}

void DataStore::withinEvent(bool on) { impl_->watch.holdWithinEvent(on); }

// --- files

bool DataStore::isFile(const std::string& name) const {
  try {
    std::error_code ec;
    return fs::is_regular_file(impl_->resolve(name, "", false), ec);
  } catch (const DataFailure&) {
    return false;  // a name that cannot be a file names no file
  }
}

std::vector<std::string> DataStore::fileList(const std::string& pattern) const {
  return raising([&] {
    auto parts = data::splitAlias(pattern);
    if (!parts) fail(err::peBadPath, "The file pattern is malformed: " + pattern);
    const Impl::Alias& alias = impl_->alias(parts->alias.empty() ? kWorkAlias : parts->alias);
    const fs::path& dir = alias.dir;
    if (!data::isSafeFileName(parts->rest))
      fail(err::peBadPath, "The file pattern leaves its alias's directory or is malformed: " + pattern);
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      std::string name = it->path().filename().string();
      std::error_code fec;
      if (it->is_regular_file(fec) && data::globMatchNoCase(parts->rest, name)) out.push_back(name);
    }
    // A directory that cannot be listed is not one without files: say why, lest the developer
    // look for tables that are there.
    if (ec) directoryFailure(alias.name, ec);
    std::sort(out.begin(), out.end());
    return out;
  });
}

// --- writing tables

void DataStore::createTable(const std::string& table, const std::vector<FieldDef>& fields) {
  raising([&] {
    fs::path file = impl_->resolve(table, "", true);
    impl_->cache.erase(file.native());
    TableFile::create(file, table, fields);
  });
}

void DataStore::appendRecord(const std::string& table, const std::vector<std::string>& values) {
  raising([&] { impl_->write(table, [&](TableFile& t) { t.append(values); }); });
}

void DataStore::appendRecords(const std::string& table, const std::vector<std::vector<std::string>>& records) {
  raising([&] { impl_->write(table, [&](TableFile& t) { t.appendAll(records); }); });
}

void DataStore::replaceRecords(const std::string& table, const std::string& key,
                               const std::vector<std::string>& values) {
  raising([&] { impl_->write(table, [&](TableFile& t) { t.replaceFirst(key, values); }); });
}

long DataStore::recordCount(const std::string& table) {
  return raising([&] {
    fs::path file = impl_->resolve(table, "", true);
    return static_cast<long>(impl_->load(file, table, impl_->allPasswords())->records());
  });
}

void DataStore::removeTable(const std::string& table) {
  raising([&] {
    fs::path file = impl_->resolve(table, "", true);
    impl_->cache.erase(file.native());
    std::error_code ec;
    fs::remove(file, ec);
    if (ec) fail(err::peWrite, "Table cannot be removed: " + table);
  });
}

void DataStore::corruptTable(const std::string& table) {
  raising([&] {
    fs::path file = impl_->resolve(table, "", true);
    impl_->cache.erase(file.native());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << garbage();
    if (!out) fail(err::peWrite, "Table cannot be written: " + table);
  });
}

void DataStore::protectTable(const std::string& table, const std::string& password) {
  raising([&] { impl_->write(table, [&](TableFile& t) { t.rewriteEncrypted(password); }); });
}

}  // namespace deskside
