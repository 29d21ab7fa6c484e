// A DataStore over a private temporary directory (alias WORK), with small helpers for writing
// tables and reading them back through a cursor.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "desktop/data/DataStore.h"
#include "frame/HostError.h"

namespace deskside::testing_data {

namespace fs = std::filesystem;

class DataStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ds-data-XXXXXX").string();
    root = mkdtemp(tmpl.data());
    work = root / "work";
    fs::create_directories(work);
    store.setAlias("WORK", work);
  }
  void TearDown() override { fs::remove_all(root); }

  /// Creates a table; a trailing * marks a key field, as in the shipped sources.
  void makeTable(const std::string& table, const std::vector<std::string>& header,
                 const std::vector<std::vector<std::string>>& records = {}) {
    std::vector<FieldDef> fields;
    for (auto h : header) {
      bool key = h.back() == '*';
      if (key) h.pop_back();
      fields.push_back({h, key});
    }
    store.createTable(table, fields);
    for (const auto& r : records) store.appendRecord(table, r);
  }

  /// The given field of every record of the cursor's range, in the order the cursor visits.
  std::vector<std::string> column(CursorId c, const std::string& field) {
    std::vector<std::string> out;
    for (bool more = store.home(c); more; more = store.next(c))
      out.push_back(std::get<std::string>(store.field(c, field)));
    return out;
  }

  std::string text(CursorId c, const std::string& field) { return std::get<std::string>(store.field(c, field)); }

  /// The HostError an operation raises; code 0 when it raises none.
  static HostError raised(const std::function<void()>& op) {
    try {
      op();
    } catch (const HostError& e) {
      return e;
    }
    return HostError(0, "");
  }

  fs::path root, work;
  DataStore store;
};

}  // namespace deskside::testing_data
