#include "winlist/DorurerEridedeLayout.h"

namespace deskside::winlist {

namespace {

constexpr const char* kTitle = "Dorurer Eridede";

// The third box holds its list field, so the field names the box as its container. The box
// has no name of its own: it goes by the host's noise name, numbered as the window's twelfth
// object, counting the form object (1), the page (2) and each list field's list right after
// its field.
constexpr const char* kThirdBox = "#Box12";

LayoutObject text(const char* name, long x, long y, long w, long h, const char* caption) {
  return LayoutObject::placed("Text", name, "", x, y, w, h, caption);
}

LayoutObject box(long x, long y, long w, long h) { return LayoutObject::placed("Box", "", "", x, y, w, h); }

LayoutObject listField(const char* name, const char* container, long x, long y, long w, long h, long lx,
                       long ly, long lw, long lh) {
  LayoutObject o = LayoutObject::placed("Field", name, container, x, y, w, h);
  o.kind = FieldKind::list;
  o.listX = lx;
  o.listY = ly;
  o.listW = lw;
  o.listH = lh;
  return o;
}

}  // namespace

ToolLayout dorurerEridedeLayout() {
  ToolLayout l = ToolLayout::dialogForm(kTitle, 3309, 5493);
  l.objects = {
      text("SearchText", 112, 15, 2070, 195, "Dorurer Eridede Open"),
      box(46, 84, 3150, 1515),
      listField("desktopWindows", "", 84, 213, 3065, 1410, 15, 15, 3000, 1365),
      text("SearchText1", 112, 1621, 1785, 195, "Desktop Forms Open"),
      box(65, 1678, 3150, 1530),
      listField("deskTopForms", "", 103, 1831, 3075, 1410, 15, 15, 3045, 1365),
      text("SearchText2", 112, 3213, 2115, 195, "Windows Windows Open"),
      box(56, 3309, 3150, 1732),
      listField("WindowsWindows", kThirdBox, 37, 30, 3065, 1663, 15, 103, 3000, 1530),
      text("focusText1", 93, 5068, 3028, 249, "Desktop Object with Focus"),
      text("focusText", 108, 5261, 3028, 217, ""),
  };
  return l;
}

}  // namespace deskside::winlist
