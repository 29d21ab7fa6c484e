// What a form file may hold, as both its reader and its writer see it: which properties a file
// keeps, and where an object may stand.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "desktop/model/Model.h"
#include "desktop/windows/Window.h"

namespace deskside::formfile {

/// Properties a file never holds: the name and the title have keys of their own, and the
/// rest is state of the moment rather than design.
bool keptElsewhere(PropId id);
/// The host sets it, so no file can: read-only and write-only properties, references.
bool setByHost(const PropDef& p);
/// A table frame's column count and widths, which a file keeps in "columns".
bool inColumns(const ClassDef& cls, PropId id);
/// The host-version bit of the running desktop's version ("4.5" or "5.0").
int versionBit(const std::string& version);
/// Whether a file written by the running version holds p when an object of cls has a value
/// of it set.
bool written(const ClassDef& cls, const PropDef& p, int versionBit);

/// Why an object of class cls cannot stand inside one of parentCls (firstChild: as its first
/// object), or nullopt when it can.
std::optional<std::string> misplaced(std::string_view cls, std::string_view parentCls, bool firstChild);

/// The window's objects, freed on a thread of their own: called by a batch command's last save
/// of a form once they are read. Freeing 100,000 objects takes about 11 ms, which writing the
/// file covers. The thread is joined as the returned jthread goes, so let it go before the save
/// returns or fails.
std::jthread letGo(Window& w);

/// "text" with its double quotes.
std::string inQuotes(std::string_view s);

}  // namespace deskside::formfile
