// Whatever bytes a table file holds, opening, reading and writing it ends in a host error or in
// records, never in a crash.
//
// The corpus holds table files of both layouts, plain and encrypted under the password the
// session here holds (scripts/fuzz-seeds writes them).
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "desktop/data/DataStore.h"
#include "frame/HostError.h"
#include "tests/fuzz/FuzzDir.h"

using namespace deskside;

namespace {

/// Walks the table: every field of every record, then a range and a search on the key.
void walk(DataStore& store, CursorId c, std::size_t nFields) {
  for (bool more = store.home(c); more; more = store.next(c))
    for (std::size_t i = 1; i <= nFields; ++i) store.field(c, static_cast<int>(i));
  try {
    store.setRange(c, "A", "z");
    for (bool more = store.home(c); more; more = store.next(c)) store.field(c, 1);
  } catch (const HostError&) {
    // a table without key has no range
  }
  store.locate(c, store.fieldNames(c).front(), "A");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& dir = fuzz::ownDir("table");
  {
    std::ofstream out(dir / "T.DB", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // A store of its own for every input: one kept would serve a table of the same size written
  // within the clock's resolution from what it read before.
  DataStore store;
  store.setAlias("F", dir);
  SessionId s = store.openSession("fuzz");
  store.addPassword(s, "secret");
  try {
    DatabaseId db = store.openDatabase("F", s);
    CursorId c = store.openCursor("T", db);
    const std::vector<std::string> names = store.fieldNames(c);
    walk(store, c, names.size());
    // Writes through the same paths the desktop's own tables take.
    store.appendRecord(":F:T", std::vector<std::string>(names.size(), "fuzz"));
    if (names.size() > 1) store.replaceRecords(":F:T", "fuzz", std::vector<std::string>(names.size() - 1, "again"));
    walk(store, store.openCursor("T", db), names.size());
  } catch (const HostError&) {
  }
  store.closeSession(s);
  return 0;
}
