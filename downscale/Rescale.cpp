// The rescaling run: three passes over the subject's objects, every change tried on its own.
//
// The products are written as they are (781.25 inside a size text, 11.71875 for a thickness):
// the host makes whole twips and points of them when it stores the property. Only a column
// width is made a small integer here, rounded to the nearest like the host's own setters, so
// that repeated runs drift as little as they can.
#include <string>
#include <string_view>
#include <vector>

#include "downscale/Shrinkle.h"
#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "frame/Reported.h"
#include "frame/Text.h"
#include "frame/Value.h"

namespace deskside::downscale {

namespace {

// The properties a run names for every object, each looked up by the host once.
const PropertyName kThickness("Thickness"), kLineThickness("Line.Thickness"), kFrameThickness("Frame.Thickness"),
    kMagnification("Magnification"), kFontSize("Font.Size"), kNCols("nCols"), kCurrentColumn("CurrentColumn"),
    kColumnWidth("ColumnWidth"), kSize("Size"), kPosition("Position"), kSizeToFit("Design.SizeToFit"),
    kPinVertical("Design.PinVertical"), kPinHorizontal("Design.PinHorizontal"), kTypeFace("Font.TypeFace"),
    kSelect("Select");

/// The classes whose geometry a run leaves alone: the form and report objects in their views.
bool leftAlone(std::string_view cls) {
  return cls == "Form" || cls == "FormData" || cls == "Report" || cls == "ReportPrint" || cls == "ReportData";
}

/// x and y of a point text "(x,y)" as small integers. False when the text is no such point,
/// its error pushed onto the stack as a raise would leave it: the caller would trap it and go
/// on, and a form whose objects lie past the small-integer range has many of them.
bool pointOf(const std::string& text, SmallInt& x, SmallInt& y) {
  // As search(text, ",") and search(text, ")") count them: from 1, 0 for none.
  const long comma = long(text.find(',') + 1);
  const long close = long(text.find(')') + 1);
  if (comma < 3 || close <= comma) {
    pushHostError(err::peInvalidParameter, "\"" + text + "\" is not a point");
    return false;
  }
  // The two numbers read where they stand: substr(text, 2, comma - 2) and
  // substr(text, comma + 1, close - comma - 1), without copying either out.
  const std::string_view all(text);
  const auto px = trySmallInt(all.substr(1, std::size_t(comma - 2)));
  if (!px) return false;
  const auto py = trySmallInt(all.substr(std::size_t(comma), std::size_t(close - comma - 1)));
  if (!py) return false;
  x = *px;
  y = *py;
  return true;
}

std::string pointText(const std::string& x, const std::string& y) {
  // Made in one piece: the run writes two points for every object.
  std::string p;
  p.reserve(x.size() + y.size() + 3);
  return p.append(1, '(').append(x).append(1, ',').append(y).append(1, ')');
}

/// A small-integer property times the factor, written back as the product.
void scale(const UIObject& ui, const PropertyName& property, double factor) {
  // The object has no such property, or the host refused the value: left as it was. Most
  // objects lack most of the properties tried, so the attempts report by result.
  trappedLeftOnStack([&] {
    const auto current = ui.tryPropertyAsString(property);
    if (!current) return;
    if (const auto n = trySmallInt(*current)) ui.trySet(property, Value{*n * factor});
  });
}

void bestFit(const UIObject& ui) {
  static const std::string magnifyBestFit = "MagnifyBestFit";
  ui.trySetProperty(kMagnification, magnifyBestFit);
}

/// Narrows a table frame's columns one by one; the first failure ends it at that column.
void narrowColumns(const UIObject& ui, double factor) {
  trappedLeftOnStack([&] {
    const auto cols = ui.tryPropertyAsString(kNCols);
    if (!cols) return;
    const SmallInt n = toSmallInt(*cols);
    for (SmallInt c = 1; c <= n; ++c) {
      ui.set(kCurrentColumn, Value{std::int64_t{c}});
      double width;
      if (!toNumber(ui.getPropertyAsString(kColumnWidth), width))
        raiseHostError(err::peInvalidParameter, "The column width is no number");
      ui.set(kColumnWidth, Value{std::int64_t{toSmallInt(numberText(width * factor))}});
    }
  });
}

void scaleSize(const UIObject& ui, const std::string& cls, double factor) {
  trappedLeftOnStack([&] {
    SmallInt x, y;
    if (!pointOf(ui.getPropertyAsString(kSize), x, y)) return;
    // A table frame keeps its width: its columns were narrowed instead.
    const std::string w = cls == "TableFrame" ? numberText(x) : numberText(x * factor);
    ui.setProperty(kSize, pointText(w, numberText(y * factor)));
  });
}

void scalePosition(const UIObject& ui, double factor) {
  trappedLeftOnStack([&] {
    // An object in a table frame's record moves only vertically: the record's columns are
    // placed by the table frame. When the container's container cannot be reached (a page),
    // the position stays.
    const bool inRecord = ui.container().container().className() == "TableFrame";
    SmallInt x, y;
    if (!pointOf(ui.getPropertyAsString(kPosition), x, y)) return;
    const std::string px = inRecord ? numberText(x) : numberText(x * factor);
    ui.setProperty(kPosition, pointText(px, numberText(y * factor)));
  });
}

}  // namespace

void ShrinkleTool::fillFixedFonts() {
  page_.fixedFonts = {
      "System",
      "DeskTE",
      "DeskTEi",
      "Fixedsys",
      "HMPhonetic",
      "Modern",
      "MS LineDraw",
      "MS Sans Serif",
      "MS Serif",
      "Preview",
      "Roman",
      "Script",
      "Small Fonts",
      "Terminal",
      "V1 Lucida Sans",
      "V1 Lucida Sans Bold",
      "V1 Lucida Sans Italic",
      "V2 Lucida Sans",
      "V2 Lucida Sans Bold",
      "V2 Lucida Sans Italic",
      "V3 Lucida Sans",
      "V3 Lucida Sans Bold",
      "V3 Lucida Sans Italic",
      "V4 Lucida Sans",
      "V4 Lucida Sans Bold",
      "V4 Lucida Sans Italic",
      "V7 Lucida Sans",
      "V7 Lucida Sans Bold",
      "V7 Lucida Sans Italic",
  };
}

bool ShrinkleTool::isFixedFont(const std::string& typeface) const {
  for (const String& f : page_.fixedFonts)
    if (f == typeface) return true;
  return false;
}

void ShrinkleTool::Shrinkle(double factor) {
  Form& f = page_.f_PAGE_FORM;
  page_.objectsInFormSet.clear();
  selectedByRun_ = {};
  // A subject that has gone fails here, before anything is changed.
  f.enumObjectNames(page_.objectsInForm);
  stayedSelected_.clear();
  stayedLead_.clear();
  try {
    skipFontNotices_ = thisForm("SkipFontField").value() == "True";
  } catch (const HostError&) {
    skipFontNotices_ = false;
  }

  for (const String& name : page_.objectsInForm) firstPass(name);
  // Last to first: the objects inside a container change before the container.
  for (long i = page_.objectsInForm.size(); i >= 1; --i) secondPass(page_.objectsInForm[i], factor);
  for (const String& name : page_.objectsInForm) {
    trappedLeftOnStack([&] { bestFit(f(name)); });
  }
}

void ShrinkleTool::firstPass(const std::string& name) {
  UIObject ui;
  try {
    ui = page_.f_PAGE_FORM(name);
  } catch (const HostError&) {
    return;
  }
  // Each attempt on its own, its failure left on the error stack.
  ui.trySet(kSizeToFit, Value{false});
  // Unpinned horizontally only once the vertical pin came off.
  if (ui.trySet(kPinVertical, Value{false})) ui.trySet(kPinHorizontal, Value{false});
  trappedLeftOnStack([&] {
    const auto typeface = ui.tryPropertyAsString(kTypeFace);
    if (typeface && isFixedFont(*typeface)) replaceFixedFont(ui, name, *typeface);
  });
}

void ShrinkleTool::replaceFixedFont(const UIObject& ui, const std::string& name, const std::string& typeface) {
  // The object is the only one selected while its notice is up, so the developer sees which.
  deSelectAll();
  trappedLeftOnStack([&] { ui.set(kSelect, Value{true}); });
  selectedByRun_ = name;
  if (!skipFontNotices_)
    msgInfo("Typeface Change", "Changing fixed font " + typeface + " to Arial on object " + name);
  static const std::string arial = "Arial";
  ui.setProperty(kTypeFace, arial);
}

void ShrinkleTool::deSelectAll() {
  // Setting Select to false changes nothing on an object that is not selected, so only the
  // objects selected now need it: a run that replaces the font of every object of a large form
  // must not visit every name for each of them.
  Array<UIObject> selected;
  try {
    page_.f_PAGE_FORM.getSelectedObjects(selected);
  } catch (const HostError&) {
    return;
  }
  // From the last to the first, so that the host finds each at the end of its selection. An
  // object that refused once (a record has no Select) refuses for the rest of the run: it is
  // not asked again at every font. Those that lead the selection as they led it after the last
  // call are passed over at once: with many of them, every font would otherwise look each up.
  const long first = stayedLeadHolds(selected) ? long(stayedLead_.size()) + 1 : 1;
  if (first == 1) stayedLead_.clear();
  std::vector<char> deselected(std::size_t(selected.size()) + 1, 0);
  for (long i = selected.size(); i >= first; --i) {
    const UIObject& o = selected[i];
    if (stayedSelected_.count(o.id())) continue;
    try {
      if (namedInForm(o.fullName())) {
        o.set(kSelect, Value{false});
        deselected[std::size_t(i)] = 1;
      }
    } catch (const HostError&) {
      stayedSelected_.insert(o.id());
    }
  }
  // The selection now, as far as the host took each deselection: its lead grows by the
  // objects after it that stayed.
  for (long i = first; i <= selected.size(); ++i) {
    if (deselected[std::size_t(i)]) continue;
    if (!stayedSelected_.count(selected[i].id())) break;
    stayedLead_.push_back(selected[i].id());
  }
}

bool ShrinkleTool::stayedLeadHolds(const Array<UIObject>& selected) const {
  if (long(stayedLead_.size()) > selected.size()) return false;
  for (std::size_t k = 0; k < stayedLead_.size(); ++k)
    if (selected[long(k) + 1].id() != stayedLead_[k]) return false;
  return true;
}

bool ShrinkleTool::namedInForm(const std::string& fullName) {
  if (!selectedByRun_.empty() && fullName == selectedByRun_) return true;
  // The set is made when first wanted: a run whose only selected objects are those it
  // selected for its notices never hashes the form's names.
  if (page_.objectsInFormSet.empty() && page_.objectsInForm.size() > 0) {
    page_.objectsInFormSet.reserve(std::size_t(page_.objectsInForm.size()));
    for (const String& name : page_.objectsInForm) page_.objectsInFormSet.insert(name);
  }
  return page_.objectsInFormSet.count(fullName) > 0;
}

void ShrinkleTool::secondPass(const std::string& name, double factor) {
  UIObject ui;
  if (!ui.attach(page_.f_PAGE_FORM, name)) return;
  std::string cls;
  try {
    cls = ui.className();
  } catch (const HostError&) {
    return;
  }
  if (leftAlone(cls)) return;
  scale(ui, kThickness, factor);
  scale(ui, kLineThickness, factor);
  scale(ui, kFrameThickness, factor);
  bestFit(ui);
  scale(ui, kFontSize, factor);
  narrowColumns(ui, factor);
  scaleSize(ui, cls, factor);
  scalePosition(ui, factor);
}

}  // namespace deskside::downscale
