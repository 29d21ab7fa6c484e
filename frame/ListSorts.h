// The two sorts of SortableListField::sortList, over the items themselves, in ascending order
// of the host's comparison of texts (by character code, a text before the longer ones it
// begins). Exposed apart from the field for the benchmarks.
#pragma once
#include <vector>

#include "frame/HostArray.h"

namespace deskside {

/// sortList(1): stable, equal items keep their order; the result is the straight insertion
/// sort's. A list in order, in reverse order or nearly in order costs about one pass.
void stableSortItems(std::vector<String>& items);
/// sortList with any other type: the quicksort, equal items may change places.
void quickSortItems(std::vector<String>& items);

}  // namespace deskside
