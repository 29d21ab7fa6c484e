/*
 * Reads a grid's column widths in pixels and writes changed ones back. Both directions look for
 * the widths in the same order: the items of Columns, then ColWidths, then DefaultColWidth with
 * ColCount. Writing therefore has to change the place that reading would consult first, or the new
 * widths would not show.
 */
#include "formats/lfm/GridColumns.h"

namespace deskside::lfm {

namespace {

// The component library's defaults, for a grid that does not write them.
constexpr std::int64_t kDefaultColWidth = 64;
constexpr std::int64_t kDefaultColCount = 5;
// As many columns as the host's table frames have at most.
constexpr std::int64_t kMostColumns = 255;

std::optional<std::int64_t> integerOf(const PropertyList& list, const char* prop) {
  const Property* p = list.find(prop);
  if (!p) return std::nullopt;
  // A value that is no integer becomes -1, which fails the later range checks, while a missing
  // property lets the caller use its default.
  if (p->value.kind != ValueKind::integer) return -1;
  return p->value.integer;
}

bool plausible(std::int64_t width) { return width >= 0 && width <= 100000; }

bool allEqual(const std::vector<std::int64_t>& px) {
  for (std::int64_t w : px)
    if (w != px.front()) return false;
  return true;
}

std::string itemLabel(std::size_t i) { return "Columns[" + std::to_string(i) + "].Width"; }

}  // namespace

std::optional<std::vector<std::int64_t>> columnPixels(const Object& grid, bool dataGrid) {
  const std::int64_t fallback = integerOf(grid, "DefaultColWidth").value_or(kDefaultColWidth);
  if (!plausible(fallback)) return std::nullopt;
  std::vector<std::int64_t> px;
  if (const Property* cols = grid.find("Columns"); cols && !cols->value.entries.empty()) {
    for (const Item& it : cols->value.entries) px.push_back(integerOf(it, "Width").value_or(fallback));
  } else if (const Property* widths = grid.find("ColWidths")) {
    for (const Value& v : widths->value.items) px.push_back(v.kind == ValueKind::integer ? v.integer : -1);
  } else if (dataGrid) {
    // Without listed columns the number is unknown here, so one width stands for them all.
    px.push_back(fallback);
  } else {
    const std::int64_t n = integerOf(grid, "ColCount").value_or(kDefaultColCount);
    // Checked before the vector is sized by a number taken from the file.
    if (n < 1 || n > kMostColumns) return std::nullopt;
    px.assign(std::size_t(n), fallback);
  }
  if (px.empty() || px.size() > std::size_t(kMostColumns)) return std::nullopt;
  for (std::int64_t w : px)
    if (!plausible(w)) return std::nullopt;
  return px;
}

bool writeColumnPixels(Object& grid, bool dataGrid, const std::vector<std::int64_t>& was,
                       const std::vector<std::int64_t>& px, const std::vector<std::string>& notes, ChangeLog& log) {
  const std::string note = allEqual(px) && !notes.empty() ? notes.front() : "";
  if (Property* cols = grid.find("Columns"); cols && !cols->value.entries.empty()) {
    if (cols->value.entries.size() == px.size()) {
      // Only widths that differ are written: {64, 64} to {64, 80} touches Columns[1] alone. An
      // empty was, as for a new grid, writes each one. notes needs an entry per width.
      for (std::size_t i = 0; i < px.size(); ++i)
        if (i >= was.size() || was[i] != px[i])
          log.put(cols->value.entries[i], grid, "Width", Value::ofInteger(px[i]), notes[i], itemLabel(i));
      return true;
    }
    // With another count the whole collection is replaced: items are dropped or added at the end,
    // and those kept hold on to their other properties.
    Value v = cols->value;
    v.entries.resize(px.size());
    for (std::size_t i = 0; i < px.size(); ++i) v.entries[i].set("Width", Value::ofInteger(px[i]));
    log.put(grid, "Columns", std::move(v), std::to_string(px.size()) + " columns");
    return true;
  }
  if (dataGrid) {
    if (!allEqual(px)) return false;
    log.put(grid, "DefaultColWidth", Value::ofInteger(px.front()), note);
    return true;
  }
  // An existing ColWidths is rewritten even for equal widths, because it hides DefaultColWidth
  // when read. Without one, {80, 80} becomes DefaultColWidth = 80 and {80, 64} a new list.
  if (grid.find("ColWidths") || !allEqual(px)) {
    std::vector<Value> items;
    for (std::int64_t w : px) items.push_back(Value::ofInteger(w));
    log.put(grid, "ColWidths", Value::ofList(std::move(items)), note);
  } else {
    log.put(grid, "DefaultColWidth", Value::ofInteger(px.front()), note);
  }
  // Five columns need no ColCount line when the grid has none, five being the default.
  if (integerOf(grid, "ColCount").value_or(kDefaultColCount) != std::int64_t(px.size()))
    log.put(grid, "ColCount", Value::ofInteger(std::int64_t(px.size())));
  return true;
}

}  // namespace deskside::lfm
