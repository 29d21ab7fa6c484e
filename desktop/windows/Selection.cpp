// The developer's selection of a whole form at once.
#include "desktop/Desktop.h"

namespace deskside {

void Desktop::selectAll(const std::string& title) {
  Window& w = window(title);
  std::vector<ObjId> sel;
  sel.reserve(w.objects.size());
  // One walk over the form: selecting object by object by name would cost a search each.
  for (ObjId id : objectOrder(w))
    if (w.objects.at(id).cls != "Page") sel.push_back(id);
  w.selection = std::move(sel);
}

}  // namespace deskside
