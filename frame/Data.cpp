/*
 * Each handle here keeps a host id, with 0 for nothing open, and forwards its work to the host.
 * Calls wrapped in reported() turn a host failure into a false result; the rest let the error
 * through to the caller. A TCursor closes itself when destroyed, while sessions, databases and
 * libraries stay open until close() is called.
 */
#include "frame/Data.h"

#include "frame/Host.h"
#include "frame/Reported.h"

namespace deskside {

bool Session::open(const std::string& name) {
  return reported([&] { id_ = host().sessionOpen(name); });
}

bool Session::addPassword(const std::string& password) const {
  return reported([&] { host().sessionAddPassword(id_, password); });
}

void Session::close() {
  if (id_) host().sessionClose(id_);
  id_ = 0;
}

bool Database::open(const std::string& alias, const Session& s) {
  return reported([&] { id_ = host().databaseOpen(alias, s.id()); });
}

void Database::close() {
  if (id_) host().databaseClose(id_);
  id_ = 0;
}

TCursor& TCursor::operator=(TCursor&& o) noexcept {
  if (this != &o) {
    close();
    // The id is taken over and zeroed in the source, so only one handle ever closes the cursor.
    id_ = o.id_;
    o.id_ = 0;
  }
  return *this;
}

TCursor::~TCursor() {
  // An exception leaving a destructor would end the program, so a failing close is swallowed here.
  try {
    close();
  } catch (...) {
  }
}

void TCursor::noTable() { raiseHostError(err::peNoTable, "The cursor holds no open table"); }

bool TCursor::open(const std::string& table) {
  // Closing first also clears id_, so after a failed open the cursor is unassigned and does not
  // still point at the earlier table.
  close();
  return reported([&] { id_ = host().cursorOpen(table, 0); });
}

bool TCursor::open(const std::string& table, const Database& db) {
  close();
  return reported([&] { id_ = host().cursorOpen(table, db.id()); });
}

void TCursor::close() {
  if (id_) host().cursorClose(id_);
  id_ = 0;
}

bool TCursor::home() {
  check();
  return host().cursorHome(id_);
}

Value TCursor::field(int pos) const {
  check();
  return host().cursorField(id_, pos);
}

Value TCursor::field(const std::string& name) const {
  check();
  return host().cursorField(id_, name);
}

std::string TCursor::text(int pos) const { return valueText(field(pos)); }
// Goes through the host's own text for the field and copies it, so the result stays good after the
// cursor moves, unlike textView.
std::string TCursor::text(const std::string& name) const { return std::string(textView(name)); }

bool TCursor::setRange(const std::string& low, const std::string& high) {
  return reported([&] {
    // Checked inside reported(), so a cursor with no table gives false and an error entry here,
    // where home() or field() would raise.
    check();
    host().cursorSetRange(id_, low, high);
  });
}

bool TCursor::locate(const std::string& field, const std::string& value) {
  // Kept apart from the result of reported(), which tells only whether the call failed. A search
  // that finds nothing is no failure, yet it must give false as well.
  bool found = false;
  reported([&] {
    check();
    found = host().cursorLocate(id_, field, value);
  });
  return found;
}

long TCursor::nRecords() const {
  check();
  return host().cursorRecords(id_);
}

std::string TCursor::fieldName(int n) const {
  check();
  auto names = host().cursorFieldNames(id_);
  // Field numbers start at 1: with three fields, 1 to 3 are accepted and 3 reads index 2, while 0
  // and 4 raise.
  if (n < 1 || n > static_cast<int>(names.size()))
    raiseHostError(err::peNoField, "No field number " + std::to_string(n));
  return names[static_cast<std::size_t>(n - 1)];
}

void TCursor::enumFieldNames(Array<String>& out) const {
  check();
  out.items() = host().cursorFieldNames(id_);
}

void TCursor::setBatchOn() {
  check();
  host().cursorBatch(id_, true);
}

void TCursor::setBatchOff() {
  check();
  host().cursorBatch(id_, false);
}

bool Library::open(const std::string& name) {
  // Cleared first, so isAssigned() is false after a failed open.
  id_ = 0;
  return reported([&] { id_ = host().libraryOpen(name); });
}

std::string Library::call(const std::string& method, std::vector<std::string>& args) const {
  if (id_ == 0) raiseHostError(err::peUnassigned, "The library variable is not assigned");
  return host().libraryCall(id_, method, args);
}

void Library::close() {
  if (id_) host().libraryClose(id_);
  id_ = 0;
}

bool FileSystem::enumFileList(const std::string& pattern, Array<String>& out) const {
  return reported([&] { out.items() = host().fileList(pattern); });
}

bool isFile(const std::string& name) {
  // False both when the file does not exist and when the host's check fails; only the failure
  // leaves an error entry.
  bool r = false;
  reported([&] { r = host().isFile(name); });
  return r;
}

bool enumAliasNames(Array<String>& out) {
  return reported([&] { out.items() = host().aliasNames(); });
}

bool enumRTLConstants(const std::string& table) {
  return reported([&] { host().writeRTLConstants(table); });
}

bool enumRTLClassNames(const std::string& table) {
  return reported([&] { host().writeRTLClassNames(table); });
}

}  // namespace deskside
