// A cursor's walk over a table snapshot: its range and its current record.
//
// The records of a snapshot are in key order, so the records whose first key field lies
// between two values are one run of them, found by binary search. Moving is then only an
// index; a scan of a large table costs no SQL at all.
#pragma once
#include <memory>
#include <string>

#include "desktop/data/TableSnapshot.h"
#include "frame/Text.h"
#include "frame/Value.h"

namespace deskside::data {

class TableCursor {
 public:
  /// Starts on the first record of the table.
  TableCursor(std::shared_ptr<const TableSnapshot> snap, std::string label);

  const TableSnapshot& snapshot() const { return *snap_; }
  /// Takes a newer snapshot of the same table, keeping the range and going to its first record.
  void replaceSnapshot(std::shared_ptr<const TableSnapshot> snap);

  bool home();
  /// False at the end of the range; the cursor stays on the last record.
  bool next() {
    if (pos_ == kNone || pos_ + 1 >= hi_) return false;
    ++pos_;
    return true;
  }
  /// Fails with peNoField for an unknown field, peNoRecord when on no record.
  Value field(int pos) const;
  Value field(const std::string& name) const;
  /// The field's text, as field gives it, failing the same way. A scan asks for the same
  /// field at every record: that one is answered here, without a call.
  const std::string& text(std::string_view name) const {
    if (const std::string* t = textAtHand(name)) return *t;
    return cell(fieldIndex(name));
  }
  /// The text of a field asked for by name before, on a record; nullptr for any other case,
  /// and for a name of more than 32 characters (text finds those): compared without a call,
  /// the names leave the caller's registers alone, and a scan's step stays short.
  const std::string* textAtHand(std::string_view name) const {
    if (pos_ == kNone) return nullptr;
    for (const Named& n : named_)
      if (n.index != kNone && sameShortText(n.name, name)) return &snap_->cell(pos_, n.index);
    return nullptr;
  }
  /// Fails with peInvalidParameter for a table without key.
  void setRange(const std::string& low, const std::string& high);
  /// Goes to the first record of the range whose field equals value; false (not moving) when
  /// there is none.
  bool locate(const std::string& field, const std::string& value);
  long records() const { return static_cast<long>(hi_ - lo_); }

 private:
  void applyRange();
  std::size_t fieldIndex(std::string_view name) const;
  const std::string& cell(std::size_t field) const;

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  /// The fields asked for last by name: a scan reads the same two or three at every record.
  struct Named {
    std::string name;
    std::size_t index = kNone;
  };
  mutable Named named_[3];
  mutable unsigned nextNamed_ = 0;
  std::shared_ptr<const TableSnapshot> snap_;
  std::string label_;
  bool ranged_ = false;
  std::string low_, high_;
  std::size_t lo_ = 0, hi_ = 0;  ///< the range, [lo_, hi_)
  std::size_t pos_ = kNone;
};

}  // namespace deskside::data
