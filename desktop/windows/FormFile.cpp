#include "desktop/windows/FormFile.h"

#include "desktop/windows/FormFileRules.h"
#include "frame/Text.h"

namespace deskside {

FormFileError::FormFileError(std::filesystem::path f, long l, const std::string& r)
    : std::runtime_error(printable(f.string()) + (l > 0 ? ":" + std::to_string(l) : std::string()) + ": " + printable(r)),
      file(std::move(f)),
      line(l),
      reason(printable(r)) {}

namespace formfile {

bool keptElsewhere(std::string_view name) {
  for (const char* n : {"Name", "Title", "Select", "Focus", "Arrived"})
    if (sameName(name, n)) return true;
  return false;
}

bool setByHost(const PropDef& p) { return p.access != Access::ReadWrite || p.type == PropType::ObjRef; }

bool inColumns(const ClassDef& cls, std::string_view name) {
  return cls.name == "TableFrame" && (sameName(name, "NCols") || sameName(name, "ColumnWidth"));
}

int versionBit(const std::string& version) { return version == "4.5" ? v45 : v50; }

bool written(const ClassDef& cls, const PropDef& p, int versionBit) {
  if (!(p.versions & versionBit) || setByHost(p) || keptElsewhere(p.name) || inColumns(cls, p.name)) return false;
  // A property whose reads fail is one the host answers itself.
  return p.fault == ReadFault::none;
}

std::optional<std::string> misplaced(const std::string& cls, const std::string& parentCls, bool firstChild) {
  const bool parentIsRoot = parentCls == "Form" || parentCls == "Report";
  if (parentIsRoot) {
    if (cls != "Page") return "a " + parentCls + " holds pages only, not a " + cls;
    return std::nullopt;
  }
  if (cls == "Form" || cls == "Report" || cls == "Library" || cls == "Script" || cls == "Page")
    return "a " + cls + " cannot stand inside a " + parentCls;
  if (cls == "Record" && !(parentCls == "TableFrame" && firstChild))
    return "a Record stands only as the first object of a TableFrame";
  if (cls == "List" && parentCls != "Field") return "a List stands only inside a Field";
  return std::nullopt;
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace formfile
}  // namespace deskside
