/*
 * Words what a run changed on a form's objects, one line for each value, in two separate ways.
 * ValuesBefore keeps the values as text from the moment it is made, so it must be made before the
 * run; changes() then reads the window again and compares. lfmChangeLines keeps no earlier state
 * and only words what lfmChanges reports for the target.
 */
#include "app/batch/ShrinkDryRun.h"

#include "desktop/Desktop.h"
#include "desktop/windows/LfmFormFile.h"

namespace deskside::app {

namespace {

std::map<std::string, std::string> valuesOf(const Object& o) {
  std::map<std::string, std::string> v;
  // A value set to its class's default is as good as none, as the run's summary counts it.
  for (const auto& [id, value] : o.values)
    if (const Value* d = o.classDef ? o.classDef->defaultOf(id) : nullptr; !d || *d != value)
      v[propertyName(id)] = valueText(value);
  // Column widths are held apart from the values, so they are joined into one entry: widths 900
  // and 1200 give "(900,1200)", none give "()".
  if (o.cls == "TableFrame") {
    std::string cols;
    for (long c : o.columnWidths) cols += (cols.empty() ? "" : ",") + std::to_string(c);
    v["columns"] = "(" + cols + ")";
  }
  return v;
}

std::string shown(const std::string& v) { return v.empty() ? "(none)" : v; }

/// A value not set on the object is its class's default.
std::string orDefault(const Object& o, const std::map<std::string, std::string>* values, const std::string& name) {
  if (values)
    if (auto it = values->find(name); it != values->end()) return it->second;
  if (const PropDef* d = o.classDef ? o.classDef->find(name) : nullptr) return valueText(d->def);
  return "";
}

}  // namespace

ValuesBefore::ValuesBefore(Desktop& desk, Window& w) {
  for (ObjId id : desk.objectOrder(w)) values_[id] = valuesOf(w.objects.at(id));
}

std::vector<std::string> ValuesBefore::changes(Desktop& desk, Window& w, const std::string& file) const {
  std::vector<std::string> out;
  for (ObjId id : desk.objectOrder(w)) {
    const Object& o = w.objects.at(id);
    const auto was = values_.find(id);
    const auto now = valuesOf(o);
    // Only the names in this map are used. The insert adds those set before but now back at their
    // default, which the present values alone would miss.
    std::map<std::string, std::string> all = now;
    if (was != values_.end()) all.insert(was->second.begin(), was->second.end());
    for (const auto& [name, ignored] : all) {
      // An object with no earlier record is compared with its class's defaults.
      const std::string b = orDefault(o, was == values_.end() ? nullptr : &was->second, name);
      const std::string a = orDefault(o, &now, name);
      if (a != b) out.push_back(file + ": " + o.name + "." + name + ": " + shown(b) + " -> " + shown(a));
    }
  }
  return out;
}

std::vector<std::string> lfmChangeLines(Desktop& desk, WinId window, const std::filesystem::path& target) {
  std::vector<std::string> out;
  for (const lfm::Change& c : lfmChanges(desk, window, target)) {
    // An empty value reads "(none)" before but "(removed)" after, and a line number not above 0 is
    // left out.
    std::string line = target.string() + (c.line > 0 ? ":" + std::to_string(c.line) : "") + ": " + c.object + "." +
                       c.property + ": " + shown(c.before) + " -> " + (c.after.empty() ? "(removed)" : c.after);
    if (!c.note.empty()) line += " (" + c.note + ")";
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace deskside::app
