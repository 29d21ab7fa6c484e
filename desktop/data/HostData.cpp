// The host's data operations, forwarded to the data store, and the host's catalogues.
#include "desktop/Desktop.h"
#include "desktop/data/DataStore.h"

namespace deskside {

// The operations from here to fileList do no work or checks of their own, so a HostError thrown by
// the store reaches the caller as it was thrown.
SessionId Desktop::sessionOpen(const std::string& name) { return data_->openSession(name); }
void Desktop::sessionAddPassword(SessionId s, const std::string& pw) { data_->addPassword(s, pw); }
void Desktop::sessionClose(SessionId s) { data_->closeSession(s); }
DatabaseId Desktop::databaseOpen(const std::string& alias, SessionId s) { return data_->openDatabase(alias, s); }
void Desktop::databaseClose(DatabaseId d) { data_->closeDatabase(d); }
CursorId Desktop::cursorOpen(const std::string& table, DatabaseId db) { return data_->openCursor(table, db); }
void Desktop::cursorClose(CursorId c) { data_->closeCursor(c); }
bool Desktop::cursorHome(CursorId c) { return data_->home(c); }
bool Desktop::cursorNext(CursorId c) { return data_->next(c); }
Value Desktop::cursorField(CursorId c, int pos) { return data_->field(c, pos); }
Value Desktop::cursorField(CursorId c, const std::string& name) { return data_->field(c, name); }
// The store's reference is handed on without a copy, so a caller that needs the text after the
// cursor moves must copy it first.
const std::string& Desktop::cursorText(CursorId c, std::string_view name) { return data_->text(c, name); }
void Desktop::cursorSetRange(CursorId c, const std::string& low, const std::string& high) {
  data_->setRange(c, low, high);
}
bool Desktop::cursorLocate(CursorId c, const std::string& field, const std::string& value) {
  return data_->locate(c, field, value);
}
long Desktop::cursorRecords(CursorId c) { return data_->records(c); }
std::vector<std::string> Desktop::cursorFieldNames(CursorId c) { return data_->fieldNames(c); }
void Desktop::cursorBatch(CursorId c, bool on) { data_->batch(c, on); }
bool Desktop::isFile(const std::string& name) { return data_->isFile(name); }
std::vector<std::string> Desktop::aliasNames() { return data_->aliasNames(); }
std::vector<std::string> Desktop::fileList(const std::string& pattern) { return data_->fileList(pattern); }

namespace {

// A catalogue is written whole or not at all: an empty one left by a failure half-way would be
// taken as written at every later start.
void writeCatalogue(DataStore& data, const std::string& table, const std::vector<FieldDef>& fields,
                    const std::vector<std::vector<std::string>>& rows) {
  // Stays outside the try: a failure here goes straight to the caller, and the removal below runs
  // only for a table this call has created.
  data.createTable(table, fields);
  try {
    // All rows go in or none, so a failure leaves a new table without records, which the handler
    // takes away.
    data.appendRecords(table, rows);
  } catch (...) {
    // A failure to remove is swallowed, so that the caller gets the first error, the one that
    // tells why the rows were not written.
    try {
      data.removeTable(table);
    } catch (...) {
    }
    // Throws the outer exception again with its own type; the inner one is over by now.
    throw;
  }
}

}  // namespace

void Desktop::writeRTLConstants(const std::string& table) {
  std::vector<std::vector<std::string>> rows;
  // The order of the values must be that of the field list below. The number is kept as decimal
  // text, 16 as "16", because rows are strings.
  for (const Constant& c : model_.constants()) rows.push_back({c.group, c.name, "LongInt", std::to_string(c.value)});
  // Group and name form the key together, so the same constant name may stand in two groups.
  writeCatalogue(*data_, table, {{"GroupName", true}, {"ConstantName", true}, {"Type", false}, {"Value", false}}, rows);
}

void Desktop::writeRTLClassNames(const std::string& table) {
  std::vector<std::vector<std::string>> rows;
  for (const ClassDef& c : model_.classes()) rows.push_back({c.name});
  writeCatalogue(*data_, table, {{"ClassName", true}}, rows);
}

}  // namespace deskside
