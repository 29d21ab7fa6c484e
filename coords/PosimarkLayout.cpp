#include "coords/PosimarkLayout.h"

namespace deskside::coords {

namespace {

// Objects without a name of their own go by the host's noise name, "#" + class + the number
// the window's counter gives them (the form object is 1, the page 2, a list field's list
// the number after its field). Containers are named that way in the layout.
class Builder {
 public:
  explicit Builder(ToolLayout& l) : l_(l) {}
  std::string add(LayoutObject o) {
    ++counter_;
    std::string name = o.name.empty() ? "#" + o.cls + std::to_string(counter_) : o.name;
    if (o.kind == FieldKind::list || o.kind == FieldKind::dropDown) ++counter_;
    l_.objects.push_back(std::move(o));
    return name;
  }

 private:
  ToolLayout& l_;
  long counter_ = 2;
};

}  // namespace

PosimarkLayout posimarkLayout() {
  PosimarkLayout p;
  p.layout = ToolLayout::dialogForm("Posimark", 3225, 5445);
  ToolLayout& l = p.layout;
  Builder b(l);

  b.add(LayoutObject::placed("Text", "SearchText", "", 135, 45, 2985, 195, "Coordinates for "));
  const std::string box = b.add(LayoutObject::placed("Box", "", "", 105, 495, 2955, 1680));
  // Captions and values stand side by side, row for row.
  const long rows[] = {0, 395, 790, 1185};
  const std::string captions = b.add(LayoutObject::placed("Group", "", box, 225, 120, 1005, 1455));
  const char* captionTexts[] = {"X Column", "Y Row", "Width", "Height"};
  for (int i = 0; i < 4; ++i)
    b.add(LayoutObject::placed("Text", "", captions, 0, rows[i], 1005, 270, captionTexts[i]));
  const std::string values = b.add(LayoutObject::placed("Group", "", box, 1530, 120, 1005, 1455));
  const char* valueNames[] = {"XColumn", "YRow", "Width", "Height"};
  for (int i = 0; i < 4; ++i) b.add(LayoutObject::placed("Text", valueNames[i], values, 0, rows[i], 1005, 270));
  b.add(LayoutObject::placed("Text", "SearchText1", "", 135, 2355, 2985, 195, "Coordinates in Clipboard"));

  LayoutObject field = LayoutObject::placed("Field", "positionsField", "", 105, 2565, 2970, 2190);
  field.kind = FieldKind::list;
  field.listX = 15, field.listY = 15, field.listW = 2940, field.listH = 2085;
  b.add(field);

  p.clearButton = b.add(LayoutObject::placed("Button", "", "", 105, 4935, 1260, 345, "Clear"));
  p.copyButton = b.add(LayoutObject::placed("Button", "", "", 1800, 4935, 1260, 345, "Copy"));
  return p;
}

}  // namespace deskside::coords
