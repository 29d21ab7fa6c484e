/*
 * Walks the records of a shared, read-only snapshot by index. The range is a half-open run of
 * indexes, worked out anew by binary search whenever its bounds or the snapshot change, and home,
 * next and locate move the current position inside it. Fields asked for by name go through a small
 * cache of indexes, which holds only for the present snapshot.
 */
#include "desktop/data/TableCursor.h"

#include <algorithm>

#include "desktop/data/DataFailure.h"
#include "frame/HostError.h"
#include "frame/Text.h"

namespace deskside::data {

namespace {
/// The first index in [0, n) for which pred fails, pred holding for a prefix only.
template <class Pred>
std::size_t partitionPoint(std::size_t n, Pred pred) {
  // Everything below lo passes and everything from hi on fails. With n = 4 and pred true for 0 and
  // 1, mid 2 sets hi = 2, mid 1 sets lo = 2, and 2 is returned. If all pass, the result is n.
  std::size_t lo = 0, hi = n;
  while (lo < hi) {
    std::size_t mid = lo + (hi - lo) / 2;
    if (pred(mid))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}
}  // namespace

TableCursor::TableCursor(std::shared_ptr<const TableSnapshot> snap, std::string label)
    : snap_(std::move(snap)), label_(std::move(label)) {
  applyRange();
}

void TableCursor::replaceSnapshot(std::shared_ptr<const TableSnapshot> snap) {
  snap_ = std::move(snap);
  // A newer snapshot may hold other fields, or the same in another order.
  for (Named& n : named_) n.index = kNone;
  // The old position and bounds are indexes into the old snapshot, so they must be set again
  // before anything is read.
  applyRange();
}

void TableCursor::applyRange() {
  const std::size_t n = snap_->records();
  lo_ = 0;
  hi_ = n;
  if (ranged_) {
    const int k = snap_->firstKey;
    if (k < 0) {
      hi_ = 0;  // the table lost its key since the range was set
    } else {
      // std::string compares as unsigned bytes, the order SQLite's BINARY collation sorted by.
      lo_ = partitionPoint(n, [&](std::size_t i) { return snap_->cell(i, k) < low_; });
      // Both bounds are inclusive: over keys A, C, M, T the range C to M gives [1, 3). With low T
      // and high A the searches give 3 and 1; max makes that the empty [3, 3), so records never
      // goes negative.
      hi_ = std::max(lo_, partitionPoint(n, [&](std::size_t i) { return snap_->cell(i, k) <= high_; }));
    }
  }
  pos_ = lo_ < hi_ ? lo_ : kNone;
}

bool TableCursor::home() {
  pos_ = lo_ < hi_ ? lo_ : kNone;
  return pos_ != kNone;
}

const std::string& TableCursor::cell(std::size_t field) const {
  if (pos_ == kNone) fail(err::peNoRecord, "There is no current record in table " + label_);
  return snap_->cell(pos_, field);
}

Value TableCursor::field(int pos) const {
  // Callers count fields from 1, the snapshot from 0. A bad number is reported before a missing
  // record, which cell checks later.
  if (pos < 1 || static_cast<std::size_t>(pos) > snap_->fields.size())
    fail(err::peNoField, "No field number " + std::to_string(pos) + " in table " + label_);
  return Value{cell(static_cast<std::size_t>(pos - 1))};
}

std::size_t TableCursor::fieldIndex(std::string_view name) const {
  for (const Named& n : named_)
    if (n.index != kNone && sameText(n.name, name)) return n.index;
  int i = snap_->fieldIndex(std::string(name));
  if (i < 0) fail(err::peNoField, "No field \"" + std::string(name) + "\" in table " + label_);
  // The slots are refilled in turn, 0, 1, 2, 0, so a fourth name pushes out the oldest. This
  // writes to the cursor even in a const read.
  Named& kept = named_[nextNamed_++ % std::size(named_)];
  kept.name = name;
  kept.index = static_cast<std::size_t>(i);
  return kept.index;
}

Value TableCursor::field(const std::string& name) const { return Value{text(name)}; }

void TableCursor::setRange(const std::string& low, const std::string& high) {
  // Checked before anything is stored, so a refused call leaves the earlier range and position
  // alone.
  if (snap_->firstKey < 0) fail(err::peInvalidParameter, "Table " + label_ + " has no key to set a range on");
  ranged_ = true;
  low_ = low;
  high_ = high;
  applyRange();
}

bool TableCursor::locate(const std::string& field, const std::string& value) {
  const std::size_t f = fieldIndex(field);
  // Searches from the start of the range, not from the current record, so asking again finds the
  // same record. Values must match exactly.
  for (std::size_t i = lo_; i < hi_; ++i) {
    if (snap_->cell(i, f) == value) {
      pos_ = i;
      return true;
    }
  }
  return false;
}

}  // namespace deskside::data
