// The developer's selection of a whole form at once.
#include "desktop/Desktop.h"

namespace deskside {

void Desktop::selectAll(const std::string& title) {
  Window& w = window(title);
  std::vector<ObjId> sel;
  sel.reserve(w.objects.size());
  // One walk over the form: selecting object by object by name would cost a search each.
  forEachObject(w, [&](const Object& o) {
    if (o.cls != "Page") sel.push_back(o.id);
  });
  w.selection = std::move(sel);
}

}  // namespace deskside
