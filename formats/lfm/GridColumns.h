// A grid's columns: the widths the host's table frame has, read from the file in whichever way
// it gives them and written back the same way.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/lfm/Changes.h"
#include "formats/lfm/Document.h"

namespace deskside::lfm {

/// The widths in pixels: the Width of each item of Columns (DefaultColWidth for one without),
/// else ColWidths, else ColCount columns of DefaultColWidth. A data grid without Columns shows
/// its data set's fields, as many as there are: it is given one column of the default width.
/// nullopt when the file gives them in a way this does not understand (it then keeps them).
std::optional<std::vector<std::int64_t>> columnPixels(const Object& grid, bool dataGrid);

/// Writes the widths in the way the file gives them (new items, ColWidths and ColCount as
/// needed); an item whose width is what it was (was) keeps its lines. Returns false when they cannot be written: differing widths for a data grid whose
/// columns come from its data set.
bool writeColumnPixels(Object& grid, bool dataGrid, const std::vector<std::int64_t>& was,
                       const std::vector<std::int64_t>& px, const std::vector<std::string>& notes, ChangeLog& log);

}  // namespace deskside::lfm
