// A field of a table as the desktop's tables describe it.
#pragma once
#include <string>

namespace deskside {

/// A field of a table: its name, whether it is one of the key fields, and its type as the
/// table's column declares it ("TEXT", "INTEGER", "VARCHAR(20)"; "" for an untyped column).
struct FieldDef {
  std::string name;
  bool key = false;
  std::string type = "TEXT";
};

}  // namespace deskside
