// The colour mixer: every colour of the inspected object edited at once in the outside form
// :PROP:COLORS, which gets 16 slots of text and hands 16 back with its verdict.
//
// What is gathered into the slots, and what is put back after the verdict "Save", depends on
// the object's class. Styles travel with the colours so that the mixer can draw them, but only
// colours come back, and a colour that its style leaves invisible (a 3D or missing frame, an
// empty pattern, no grid or a 3D grid) is left as it is. Only the inspected object is written.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "frame/Reported.h"
#include "inspector/PropertyInspector.h"

namespace deskside::inspector {

namespace {

// The named slots.
constexpr long cOBJECTCOLOR = 1;
constexpr long cFRAMECOLOR = 2;
constexpr long cFONTCOLOR = 3;
constexpr long cTEXTBACKCOLOR = 4;
constexpr long cPATTERNCOLOR = 5;
// The others, by number.
constexpr long patternStyleSlot = 6;
constexpr long styleSlot7 = 7;
constexpr long styleSlot8 = 8;
constexpr long lineTypeSlot = 9;
constexpr long titleSlot = 13;
constexpr long fullNameSlot = 14;
constexpr long classSlot = 15;
constexpr long translucentSlot = 16;
constexpr long mixerSlots = 16;

/// A property as the mixer gets it: numbers in decimal, logicals as "True"/"False".
String raw(const UIObject& obj, const char* name) { return valueText(obj.getProperty(name)); }

bool isOneOf(const String& s, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return s == n; });
}

/// Translucency that a class may lack: a failure leaves the slot or the object as it was.
void ignoringFailure(const std::function<void()>& step) {
  try {
    step();
  } catch (const HostError&) {
    errorPop();
  }
}

// The groups gathered into the slots and put back from them. A failure raises and ends the
// gathering or the putting, but for the translucency of getCommon and putCommon.
void getCommon(const UIObject& obj, strParameters& p) {
  p[cOBJECTCOLOR] = raw(obj, "Color");
  ignoringFailure([&] { p[translucentSlot] = raw(obj, "Translucent"); });
}
void putCommon(const UIObject& obj, const strParameters& p) {
  obj.setProperty("Color", p[cOBJECTCOLOR]);
  ignoringFailure([&] { obj.setProperty("Translucent", p[translucentSlot]); });
}
/// A text's own colour is its background; its translucency must be there.
void getTextColours(const UIObject& obj, strParameters& p) {
  p[cTEXTBACKCOLOR] = raw(obj, "Color");
  p[translucentSlot] = raw(obj, "Translucent");
}
void putTextColours(const UIObject& obj, const strParameters& p) {
  obj.setProperty("Color", p[cTEXTBACKCOLOR]);
  obj.setProperty("Translucent", p[translucentSlot]);
}
void getFrames(const UIObject& obj, strParameters& p) {
  p[cFRAMECOLOR] = raw(obj, "Frame.Color");
  p[styleSlot8] = raw(obj, "Frame.Style");
}
void putFrames(const UIObject& obj, const strParameters& p) {
  if (!isOneOf(obj.getPropertyAsString("Frame.Style"),
               {"NoFrame", "Inside3DFrame", "Outside3DFrame", "Windows3DFrame", "Windows3DGroup"}))
    obj.setProperty("Frame.Color", p[cFRAMECOLOR]);
}
void getPatterns(const UIObject& obj, strParameters& p) {
  p[patternStyleSlot] = raw(obj, "Pattern.Style");
  p[cPATTERNCOLOR] = raw(obj, "Pattern.Color");
}
void putPatterns(const UIObject& obj, const strParameters& p) {
  if (obj.getPropertyAsString("Pattern.Style") != "EmptyPattern") obj.setProperty("Pattern.Color", p[cPATTERNCOLOR]);
}
void getFonts(const UIObject& obj, strParameters& p) {
  p[cFONTCOLOR] = raw(obj, "Font.Color");
  p[styleSlot7] = raw(obj, "Font.Typeface");
}
void putFonts(const UIObject& obj, const strParameters& p) { obj.setProperty("Font.Color", p[cFONTCOLOR]); }
/// Table frames and crosstabs: grid style and colour.
void getGrids(const UIObject& obj, strParameters& p) {
  p[styleSlot7] = raw(obj, "Grid.GridStyle");
  p[styleSlot8] = raw(obj, "Grid.Color");
}
void putGrids(const UIObject& obj, const strParameters& p) {
  if (!isOneOf(obj.getPropertyAsString("Grid.GridStyle"), {"tfNoGrid", "tf3D"}))
    obj.setProperty("Grid.Color", p[styleSlot8]);
}
/// Lines send their ends, style and type; none comes back.
void getLineStyles(const UIObject& obj, strParameters& p) {
  p[styleSlot7] = raw(obj, "LineEnds");
  p[styleSlot8] = raw(obj, "LineStyle");
  p[lineTypeSlot] = raw(obj, "LineType");
}
/// Ellipses send their line's style and colour; the colour comes back.
void getEllipseLine(const UIObject& obj, strParameters& p) {
  p[styleSlot7] = raw(obj, "Line.LineStyle");
  p[styleSlot8] = raw(obj, "Line.Color");
}
void putEllipseLine(const UIObject& obj, const strParameters& p) { obj.setProperty("Line.Color", p[styleSlot8]); }

using Gather = void (*)(const UIObject&, strParameters&);
using Put = void (*)(const UIObject&, const strParameters&);

struct MixerClass {
  const char* cls;
  std::vector<Gather> gather;  ///< in this order
  std::vector<Put> put;        ///< after "Save", in this order
};

// By the host's class names.
const std::vector<MixerClass>& mixerClasses() {
  static const std::vector<MixerClass> classes{
      {"Page", {getCommon, getPatterns}, {putCommon, putPatterns}},
      {"Line", {getCommon, getLineStyles}, {putCommon}},
      {"Ellipse", {getCommon, getPatterns, getEllipseLine}, {putCommon, putPatterns, putEllipseLine}},
      {"Field", {getCommon, getFrames, getPatterns}, {putCommon, putFrames, putPatterns}},
      {"Text", {getTextColours, getFrames, getPatterns, getFonts}, {putTextColours, putFrames, putPatterns, putFonts}},
      {"TableFrame", {getCommon, getPatterns, getGrids}, {putCommon, putPatterns, putGrids}},
      {"Crosstab", {getCommon, getGrids}, {putCommon, putGrids}},
      {"Header", {getCommon}, {putCommon}},
      {"Bitmap", {getFrames}, {putFrames}},
      {"OLE", {getFrames}, {putFrames}},
      {"Record", {getCommon, getPatterns}, {putCommon, putPatterns}},
      {"MultiRecord", {getCommon, getFrames, getPatterns}, {putCommon, putFrames, putPatterns}},
      {"Box", {getCommon, getFrames, getPatterns}, {putCommon, putFrames, putPatterns}},
  };
  return classes;
}

/// A class outside the table is nullptr: it sends only its title, full name and class, and
/// gets nothing back.
const MixerClass* mixerClass(const String& cls) {
  for (const MixerClass& m : mixerClasses())
    if (cls == m.cls) return &m;
  return nullptr;
}

void gatherColours(const String& cls, const UIObject& obj, strParameters& parms) {
  if (const MixerClass* m = mixerClass(cls))
    for (Gather g : m->gather) g(obj, parms);
}

void putColours(const String& cls, const UIObject& obj, const strParameters& parms) {
  if (const MixerClass* m = mixerClass(cls))
    for (Put p : m->put) p(obj, parms);
}

}  // namespace

void PropertyInspector::colourMixer() {
  strParameters& sendingParms = page_.sendingParms;
  strParameters receivedParms;
  sendingParms.setSize(mixerSlots);
  receivedParms.setSize(mixerSlots);
  UIObject obj;
  String cls;
  try {
    obj = page_.uiObjects_PAGE_ARRAY[one_CONST];
    cls = obj.className();
    gatherColours(cls, obj, sendingParms);
    sendingParms[titleSlot] = page_.f_PAGE_FORM.getTitle();
    sendingParms[fullNameSlot] = obj.fullName();
    sendingParms[classSlot] = cls;
    receivedParms[classSlot] = cls;
  } catch (const HostError&) {
    errorShow();
    return;
  }

  Form mixer;
  String verdict;
  bool exchanged = false;
  if (mixer.open(":PROP:COLORS")) {
    trappedLeftOnStack([&] {
      sleep();
      mixer.callMethod("getParms", sendingParms.items());
      verdict = mixer.wait();
      mixer.callMethod("returnParms", receivedParms.items());
      exchanged = true;
    });
    try {
      mixer.close();
      sleep();
    } catch (const HostError&) {
      exchanged = false;
    }
  }
  if (!exchanged) {
    errorShow();
    return;
  }
  // Anything but "Save" leaves the object as it was.
  if (verdict != "Save") return;
  // A mixer that hands back fewer slots than it was given has broken the exchange: writing
  // its missing slots would blank colours, so nothing is written.
  if (receivedParms.size() < mixerSlots) return;
  try {
    putColours(cls, obj, receivedParms);
  } catch (const HostError&) {
    errorShow();
  }
}

}  // namespace deskside::inspector
