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

#include "frame/HostError.h"
#include "frame/Interaction.h"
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

/// The groups of properties gathered and put back, in the order a class runs them.
enum class Group {
  common,     ///< the object's colour and translucency, a translucency failure ignored
  textCommon, ///< a text's colour (its background) and translucency, no failure ignored
  frames,
  patterns,
  fonts,
  grids,        ///< table frames and crosstabs: grid style and colour
  lineSlots,    ///< lines: ends, style and type, sent only
  ellipseLine,  ///< ellipses: line style sent, line colour sent and put back
};

struct MixerClass {
  const char* cls;
  std::initializer_list<Group> gather;
  std::initializer_list<Group> put;
};

using G = Group;
// The host's class names.
const MixerClass mixerClasses[] = {
    {"Page", {G::common, G::patterns}, {G::common, G::patterns}},
    {"Line", {G::common, G::lineSlots}, {G::common}},
    {"Ellipse", {G::common, G::patterns, G::ellipseLine}, {G::common, G::patterns, G::ellipseLine}},
    {"Field", {G::common, G::frames, G::patterns}, {G::common, G::frames, G::patterns}},
    {"Text", {G::textCommon, G::frames, G::patterns, G::fonts}, {G::textCommon, G::frames, G::patterns, G::fonts}},
    {"TableFrame", {G::common, G::patterns, G::grids}, {G::common, G::patterns, G::grids}},
    {"Crosstab", {G::common, G::grids}, {G::common, G::grids}},
    {"Header", {G::common}, {G::common}},
    {"Bitmap", {G::frames}, {G::frames}},
    {"OLE", {G::frames}, {G::frames}},
    {"Record", {G::common, G::patterns}, {G::common, G::patterns}},
    {"MultiRecord", {G::common, G::frames, G::patterns}, {G::common, G::frames, G::patterns}},
    {"Box", {G::common, G::frames, G::patterns}, {G::common, G::frames, G::patterns}},
};

const MixerClass* mixerClass(const String& cls) {
  for (const MixerClass& m : mixerClasses)
    if (cls == m.cls) return &m;
  return nullptr;
}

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

void gather(Group g, const UIObject& obj, strParameters& p) {
  switch (g) {
    case Group::common:
      p[cOBJECTCOLOR] = raw(obj, "Color");
      ignoringFailure([&] { p[translucentSlot] = raw(obj, "Translucent"); });
      break;
    case Group::textCommon:
      p[cTEXTBACKCOLOR] = raw(obj, "Color");
      p[translucentSlot] = raw(obj, "Translucent");
      break;
    case Group::frames:
      p[cFRAMECOLOR] = raw(obj, "Frame.Color");
      p[styleSlot8] = raw(obj, "Frame.Style");
      break;
    case Group::patterns:
      p[patternStyleSlot] = raw(obj, "Pattern.Style");
      p[cPATTERNCOLOR] = raw(obj, "Pattern.Color");
      break;
    case Group::fonts:
      p[cFONTCOLOR] = raw(obj, "Font.Color");
      p[styleSlot7] = raw(obj, "Font.Typeface");
      break;
    case Group::grids:
      p[styleSlot7] = raw(obj, "Grid.GridStyle");
      p[styleSlot8] = raw(obj, "Grid.Color");
      break;
    case Group::lineSlots:
      p[styleSlot7] = raw(obj, "LineEnds");
      p[styleSlot8] = raw(obj, "LineStyle");
      p[lineTypeSlot] = raw(obj, "LineType");
      break;
    case Group::ellipseLine:
      p[styleSlot7] = raw(obj, "Line.LineStyle");
      p[styleSlot8] = raw(obj, "Line.Color");
      break;
  }
}

void put(Group g, const UIObject& obj, const strParameters& p) {
  switch (g) {
    case Group::common:
      obj.setProperty("Color", p[cOBJECTCOLOR]);
      ignoringFailure([&] { obj.setProperty("Translucent", p[translucentSlot]); });
      break;
    case Group::textCommon:
      obj.setProperty("Color", p[cTEXTBACKCOLOR]);
      obj.setProperty("Translucent", p[translucentSlot]);
      break;
    case Group::frames:
      if (!isOneOf(obj.getPropertyAsString("Frame.Style"),
                   {"NoFrame", "Inside3DFrame", "Outside3DFrame", "Windows3DFrame", "Windows3DGroup"}))
        obj.setProperty("Frame.Color", p[cFRAMECOLOR]);
      break;
    case Group::patterns:
      if (obj.getPropertyAsString("Pattern.Style") != "EmptyPattern") obj.setProperty("Pattern.Color", p[cPATTERNCOLOR]);
      break;
    case Group::fonts: obj.setProperty("Font.Color", p[cFONTCOLOR]); break;
    case Group::grids:
      if (!isOneOf(obj.getPropertyAsString("Grid.GridStyle"), {"tfNoGrid", "tf3D"}))
        obj.setProperty("Grid.Color", p[styleSlot8]);
      break;
    case Group::ellipseLine: obj.setProperty("Line.Color", p[styleSlot8]); break;
    case Group::lineSlots: break;  // styles are sent, never written back
  }
}

/// A class outside the table sends only its title, full name and class, and gets nothing back.
void gatherColours(const String& cls, const UIObject& obj, strParameters& parms) {
  if (const MixerClass* m = mixerClass(cls))
    for (Group g : m->gather) gather(g, obj, parms);
}

void putColours(const String& cls, const UIObject& obj, const strParameters& parms) {
  if (const MixerClass* m = mixerClass(cls))
    for (Group g : m->put) put(g, obj, parms);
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
    try {
      sleep();
      mixer.callMethod("getParms", sendingParms.items());
      verdict = mixer.wait();
      mixer.callMethod("returnParms", receivedParms.items());
      exchanged = true;
    } catch (const HostError&) {
    }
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
