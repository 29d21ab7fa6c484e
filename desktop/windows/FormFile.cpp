/*
 * Decides which properties a form file keeps and where an object may stand, and builds the error
 * text naming file and line. The loader asks the property rules one by one, so each refusal gets
 * its own message, while written joins them into one answer.
 */
#include "desktop/windows/FormFile.h"

#include <algorithm>
#include <iterator>

#include "desktop/windows/FormFileRules.h"
#include "frame/Text.h"

namespace deskside {

// The base is initialised before the members, so f is still whole when the message is built and is
// moved from only afterwards.
FormFileError::FormFileError(std::filesystem::path f, long l, const std::string& r)
    : std::runtime_error(printable(f.string()) + (l > 0 ? ":" + std::to_string(l) : std::string()) + ": " + printable(r)),
      file(std::move(f)),
      line(l),
      reason(printable(r)) {}

namespace formfile {

bool keptElsewhere(PropId id) {
  static const PropId kept[] = {knownProperty("Name"), knownProperty("Title"), knownProperty("Select"),
                                knownProperty("Focus"), knownProperty("Arrived")};
  return std::find(std::begin(kept), std::end(kept), id) != std::end(kept);
}

// An ObjRef property is barred even when its access is ReadWrite.
bool setByHost(const PropDef& p) { return p.access != Access::ReadWrite || p.type == PropType::ObjRef; }

// On a class other than TableFrame the same two ids are ordinary properties.
bool inColumns(const ClassDef& cls, PropId id) {
  static const PropId count = knownProperty("NCols"), width = knownProperty("ColumnWidth");
  return (id == count || id == width) && cls.name == "TableFrame";
}

// Any text but "4.5" gives v50; an unknown version is not refused here.
int versionBit(const std::string& version) { return version == "4.5" ? v45 : v50; }

// The loader does not test fault, so a property skipped here for that reason alone is still
// accepted when read.
bool written(const ClassDef& cls, const PropDef& p, int versionBit) {
  if (!(p.versions & versionBit) || setByHost(p) || keptElsewhere(p.id) || inColumns(cls, p.id)) return false;
  // A property whose reads fail is one the host answers itself.
  return p.fault == ReadFault::none;
}

// The result is nullopt where the place is allowed. The root test comes first, so a Record
// directly in a Form is told about pages and never reaches the Record rule.
std::optional<std::string> misplaced(std::string_view cls, std::string_view parentCls, bool firstChild) {
  using namespace std::literals;
  const bool parentIsRoot = parentCls == "Form"sv || parentCls == "Report"sv;
  if (parentIsRoot) {
    if (cls != "Page"sv) return "a " + std::string(parentCls) + " holds pages only, not a " + std::string(cls);
    return std::nullopt;
  }
  if (cls == "Form"sv || cls == "Report"sv || cls == "Library"sv || cls == "Script"sv || cls == "Page"sv)
    return "a " + std::string(cls) + " cannot stand inside a " + std::string(parentCls);
  // A Record that comes second in a TableFrame is refused just like one inside a Page.
  if (cls == "Record"sv && !(parentCls == "TableFrame"sv && firstChild))
    return "a Record stands only as the first object of a TableFrame";
  if (cls == "List"sv && parentCls != "Field"sv) return "a List stands only inside a Field";
  return std::nullopt;
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace formfile
}  // namespace deskside
