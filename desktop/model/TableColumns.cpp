#include "desktop/model/TableColumns.h"

#include "desktop/model/Properties.h"

namespace deskside {

namespace {

Point pointOf(const Object& o, PropId id) {
  const Value* v = o.storedOrDefault(id);
  return v && std::holds_alternative<Point>(*v) ? std::get<Point>(*v) : Point{};
}

/// The column whose span, by these widths, holds x; -1 for none.
long columnAt(const std::vector<long>& widths, long x) {
  long start = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (x >= start && x < start + widths[i]) return long(i);
    start += widths[i];
  }
  return -1;
}

void writePoint(Properties& props, Window& w, Object& o, const std::string& name, Point p) {
  // The host would take this write; one it refuses (refused on purpose) leaves the field.
  props.write(w, o, name, PropertyInput(Value{p}));
}

}  // namespace

void layColumns(Properties& props, Window& w, const Object& frame, const std::vector<long>& before) {
  static const PropId position = knownProperty("Position"), size = knownProperty("Size");
  const Object* record = nullptr;
  for (ObjId c : frame.children)
    if (const Object* o = w.find(c); o && o->cls == "Record") {
      record = o;
      break;
    }
  if (!record) return;
  std::vector<long> starts;
  long start = 0;
  for (long width : frame.columnWidths) {
    starts.push_back(start);
    start += width;
  }
  // The record's children are taken from a copy: a write may tell the observer, never add or
  // remove an object, but the list is not ours to walk while writing.
  const std::vector<ObjId> cells = record->children;
  for (ObjId id : cells) {
    Object* cell = w.find(id);
    if (!cell) continue;
    const Point at = pointOf(*cell, position), extent = pointOf(*cell, size);
    const long col = columnAt(before, at.x);
    if (col < 0 || col >= long(starts.size())) continue;
    if (at.x != starts[col]) writePoint(props, w, *cell, "Position", {starts[col], at.y});
    if (extent.x != frame.columnWidths[col]) writePoint(props, w, *cell, "Size", {frame.columnWidths[col], extent.y});
  }
}

}  // namespace deskside
