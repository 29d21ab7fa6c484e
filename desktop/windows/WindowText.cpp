// Drawing windows and objects as text.
#include "desktop/windows/WindowText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "desktop/model/ValueTexts.h"
#include "frame/Text.h"

namespace deskside {

namespace {

// A property with neither a stored value nor a default reads as empty text.
std::string propText(const Object& o, const char* name) {
  const Value* v = o.storedOrDefault(name);
  return v ? valueText(*v) : std::string();
}

/// A number in a field's number format: "W.n" shows exactly n decimals; "W.n,ET" up to n,
/// trailing zeros cut.
std::string formatted(double d, const std::string& fmt) {
  // Two decimals when the format has no point. atoi stops at the first non-digit, so "W.6,ET"
  // gives 6.
  int places = 2;
  if (auto dot = fmt.find('.'); dot != std::string::npos) places = std::atoi(fmt.c_str() + dot + 1);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", places, d);
  std::string s = buf;
  // Zeros are cut only behind a decimal point, or a 100 shown with no decimals would become "1".
  // With "W.6,ET", 2.500000 becomes "2.5", and 3.000000 becomes "3." and then "3".
  if (fmt.find("ET") != std::string::npos && s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

/// How deep an object sits below the form object's pages.
int depthOf(Window& w, const Object& o) {
  // Counts the ancestors below the form object: a page has depth 0, a field on it 1 and that
  // field's list 2.
  int depth = 0;
  for (const Object* c = w.find(o.parent); c && c->id != w.formObj; c = w.find(c->parent)) ++depth;
  return depth;
}

std::string objectLine(Window& w, const Object& o, int depth) {
  std::string out = std::string(std::size_t(depth) * 2, ' ') + o.name + "  " + o.cls + "  " +
                    propText(o, "Position") + " " + propText(o, "Size");
  // Only the object's own Visible counts: one inside a hidden container isn't marked, nor is one
  // without the property.
  if (const Value* v = o.storedOrDefault("Visible"); v && *v == Value{false}) out += "  (hidden)";
  const std::string t = displayedText(o);
  // A list's highlighted line is left out here because windowAsText marks it among the list's
  // lines.
  if (!t.empty() && o.cls != "List") out += "  \"" + t + "\"";
  if (std::find(w.selection.begin(), w.selection.end(), o.id) != w.selection.end()) out += "  [selected]";
  if (w.focus == o.id) out += "  [focus]";
  return out + "\n";
}

}  // namespace

std::string displayedText(const Object& o) {
  if (o.cls == "Text") return propText(o, "Text");
  if (o.cls == "Button") return propText(o, "LabelText");
  // selection counts from 1, so 2 shows items[1]; 0 or a number past the end shows nothing.
  if (o.cls == "List") return o.selection >= 1 && o.selection <= long(o.items.size()) ? o.items[o.selection - 1] : "";
  const std::string v = propText(o, "Value");
  const std::string fmt = propText(o, "Format.NumberFormat");
  // Without a format the value isn't parsed at all, and a value that is no number is shown as it
  // stands.
  if (const auto d = fmt.empty() ? std::nullopt : parseNumber(v)) return formatted(*d, fmt);
  return v;
}

std::string windowAsText(Window& w, const std::vector<ObjId>& order) {
  std::string out = "[" + w.title + "] " + w.windowClass() + (w.visible ? "" : " (hidden)") + "\n";
  for (ObjId id : order) {
    const Object& o = w.objects.at(id);
    const int depth = depthOf(w, o);
    out += objectLine(w, o, depth);
    if (o.cls != "List") continue;
    // Both prefixes are two characters wide, so the highlighted line stays aligned with the
    // others, one indent step below the list.
    for (std::size_t i = 0; i < o.items.size(); ++i)
      out += std::string(std::size_t(depth) * 2 + 2, ' ') + (long(i + 1) == o.selection ? "> " : "  ") + o.items[i] + "\n";
  }
  return out;
}

}  // namespace deskside
