#include "downscale/ShrinkleLayout.h"

#include "downscale/Shrinkle.h"

namespace deskside::downscale {

ToolLayout shrinkleLayout() {
  ToolLayout l = ToolLayout::dialogForm(kTitle, 3225, 3225);

  l.objects.push_back(LayoutObject::placed("Text", "", "", 60, 60, 2985, 195, "Resizing form"));
  l.objects.push_back(LayoutObject::placed("Text", "SearchText", "", 60, 315, 2985, 195));
  l.objects.push_back(LayoutObject::placed("Box", "", "", 60, 600, 3030, 1680));

  LayoutObject choice = LayoutObject::placed("Field", "resolutionChoice", kChoiceBox, 315, 90, 2335, 1480);
  choice.kind = FieldKind::radio;
  for (const ResolutionStep& s : kResolutionSteps) choice.options.push_back(s.label);
  // One button under the other, 2290, 2320 and 2170 twips wide, each 360 high.
  choice.optionPlaces = {{15, 100}, {15, 560}, {15, 1020}};
  l.objects.push_back(choice);

  LayoutObject factor = LayoutObject::placed("Field", "posimarkField", "", 60, 2340, 915, 330);
  factor.kind = FieldKind::number;
  l.objects.push_back(factor);

  l.objects.push_back(LayoutObject::placed("Button", "", "", 1335, 2340, 1755, 345, "Change Resolution"));

  LayoutObject skip = LayoutObject::placed("Field", "SkipFontField", "", 60, 2760, 2610, 405, "Skip Font Confirmation");
  skip.kind = FieldKind::checkBox;
  l.objects.push_back(skip);
  return l;
}

}  // namespace deskside::downscale
