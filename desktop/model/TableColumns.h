// A table frame's columns stand one after the other, each as wide as its ColumnWidth: when a
// width or the count of columns changes, the fields of the table frame's record are laid out
// again, so that a narrowed column pulls the columns after it along instead of leaving a gap.
#pragma once
#include <vector>

#include "desktop/windows/Window.h"

namespace deskside {

class Properties;

/// Lays the fields of the table frame's record out by its columns, now that its widths are
/// what `frame.columnWidths` holds and were `before`: a field belongs to the column its left
/// edge lay in, and is placed at that column's left edge and made as wide as the column. A
/// field that lay in no column stays. Each change is a checked write, told to the observer,
/// so it is undone with the width that caused it.
void layColumns(Properties& props, Window& w, const Object& frame, const std::vector<long>& before);

}  // namespace deskside
