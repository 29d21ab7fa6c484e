// The fields and records of a table as read at one moment: what a cursor walks.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "desktop/data/FieldDef.h"

namespace deskside::data {

/// The fields and records of a table as read at one moment, records in key order.
struct TableSnapshot {
  std::vector<FieldDef> fields;
  std::vector<std::string> cells;  ///< record after record, fields.size() cells each
  int firstKey = -1;               ///< index of the key's first field; -1 for a table without key

  std::size_t records() const { return fields.empty() ? 0 : cells.size() / fields.size(); }
  const std::string& cell(std::size_t record, std::size_t field) const {
    return cells[record * fields.size() + field];
  }
  /// Index of the field of exactly that name; -1 when there is none.
  int fieldIndex(const std::string& name) const;
};

}  // namespace deskside::data
