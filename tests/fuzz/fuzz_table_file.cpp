// Whatever bytes a table file holds, opening and reading it ends in a host error or in
// records, never in a crash.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

#include "desktop/data/DataStore.h"
#include "frame/HostError.h"

using namespace deskside;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = [] {
    std::random_device rd;
    auto p = std::filesystem::temp_directory_path() / ("deskside-fuzz-" + std::to_string(rd()));
    std::filesystem::create_directories(p);
    return p;
  }();
  static DataStore store;
  static bool once = (store.setAlias("F", dir), true);
  (void)once;
  {
    std::ofstream out(dir / "T.DB", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    SessionId s = store.openSession("fuzz");
    store.addPassword(s, "secret");
    DatabaseId db = store.openDatabase("F", s);
    CursorId c = store.openCursor("T", db);
    for (bool more = store.home(c); more; more = store.next(c)) store.field(c, 1);
    store.fieldNames(c);
    store.closeCursor(c);
    store.closeDatabase(db);
    store.closeSession(s);
  } catch (const HostError&) {
  }
  return 0;
}
