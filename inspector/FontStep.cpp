// The font step, for the "Font.Typeface" and "Font.Size" lines: typeface, size and style set
// together. The 800x600 and 640x480 layouts show the font dialog myfont of the library API1,
// which starts from the object's font and hands back the developer's choice; the 1024x768
// layout declares no such library and writes the font back as it was read, which after the
// multiple-object question gives every selected object the inspected object's font.
//
// The host keeps a font's style as a sum of flags. The dialog takes them one by one, and hands
// bold back as a weight: only 700 counts as bold.
#include <string>
#include <vector>

#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "frame/Text.h"
#include "inspector/PropertyInspector.h"

namespace deskside::inspector {

namespace {

constexpr SmallInt FontAttribUnderline = 16;
constexpr SmallInt FontAttribStrikeout = 8;
constexpr SmallInt FontAttribItalic = 4;
constexpr SmallInt FontAttribBold = 2;
constexpr SmallInt boldWeight = 700;

/// Takes a flag off the style, largest first: 1 when it was there.
SmallInt takeFlag(SmallInt& style, SmallInt flag) {
  if (style < flag) return 0;
  style = static_cast<SmallInt>(style - flag);
  return 1;
}

String flagText(SmallInt v) { return std::to_string(v); }

}  // namespace

void PropertyInspector::writeFont(const String& face, SmallInt size, SmallInt style) {
  const auto writeTo = [&](const UIObject& obj) {
    obj.setProperty("Font.Typeface", face);
    obj.setProperty("Font.Size", std::to_string(size));
    obj.setProperty("Font.Style", std::to_string(style));
  };
  Array<UIObject> selected;
  if (subjectSelection(selected) > 1) {
    if (msgQuestion("Change Multiple Font Properties", "Change Font Properties on selected Objects?") != "Yes")
      return;
    for (const UIObject& obj : selected) {
      try {
        writeTo(obj);
      } catch (const HostError&) {
        // The first refusal ends the run without a message.
        errorClear();
        break;
      }
    }
    return;
  }
  try {
    writeTo(page_.uiObjects_PAGE_ARRAY[one_CONST]);
  } catch (const HostError&) {
    errorShow();
  }
}

void PropertyInspector::fontStep() {
  String pFont;
  SmallInt pPointSize = 0, style = 0;
  try {
    const UIObject obj = page_.uiObjects_PAGE_ARRAY[one_CONST];
    pFont = obj.getPropertyAsString("Font.Typeface");
    pPointSize = toSmallInt(valueText(obj.getProperty("Font.Size")));
    style = toSmallInt(valueText(obj.getProperty("Font.Style")));
  } catch (const HostError&) {
    errorShow();
    return;
  }
  SmallInt pItalic = 0, pBold = 0, pStrikeOut = 0, pUnderline = 0;
  pUnderline = takeFlag(style, FontAttribUnderline);
  pStrikeOut = takeFlag(style, FontAttribStrikeout);
  pItalic = takeFlag(style, FontAttribItalic);
  pBold = takeFlag(style, FontAttribBold);

  bool bold = pBold != 0;
  if (window_.fontDialog) {
    Library api1;
    if (!api1.open("API1")) {
      errorShow();
      return;
    }
    std::vector<std::string> args{std::to_string(thisForm.windowHandle()), pFont, flagText(pPointSize),
                                  flagText(pItalic), flagText(pBold), flagText(pUnderline), flagText(pStrikeOut)};
    try {
      api1.call("myfont", args);
      sleep();
      // What comes back is the choice, whatever the developer did in the dialog.
      pFont = args[1];
      pPointSize = toSmallInt(args[2]);
      pItalic = toSmallInt(args[3]);
      pBold = toSmallInt(args[4]);
      pUnderline = toSmallInt(args[5]);
      pStrikeOut = toSmallInt(args[6]);
    } catch (const HostError&) {
      // A dialog that fails, or hands back a number that is none, writes nothing.
      errorShow();
      api1.close();
      return;
    }
    api1.close();
    bold = pBold == boldWeight;
  }
  SmallInt newStyle = 0;
  if (bold) newStyle = static_cast<SmallInt>(newStyle + FontAttribBold);
  if (pItalic != 0) newStyle = static_cast<SmallInt>(newStyle + FontAttribItalic);
  if (pUnderline != 0) newStyle = static_cast<SmallInt>(newStyle + FontAttribUnderline);
  if (pStrikeOut != 0) newStyle = static_cast<SmallInt>(newStyle + FontAttribStrikeout);
  writeFont(pFont, pPointSize, newStyle);
}

}  // namespace deskside::inspector
