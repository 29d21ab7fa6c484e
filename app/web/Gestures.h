// The page's gestures, carried out on the desktop: each is one JSON object with an "op" and
// the words of the matching developer gesture (desktop/Desktop.h), taking windows by title and
// objects by full name.
//
//   select {title, objs[]}            click {title, obj, line?, ctrl?, shift?}
//   place {title, objs[{obj,x,y,w,h}]} doubleClick {title, obj, line?}
//   rightClick {title, obj, ctrl?, shift?}   key {title, obj, action}
//   type {title, obj, text}   focus {title, obj}   choose {title, obj, value}
//   press {title, obj}   hover {title, obj|"none"}   menu {title, n}
//   front {title}   close {title}   move {title, x, y, w, h}   mode {title, mode}
//   minimize {on}   openTool {name}   openForm {path}   save {title}
#pragma once
#include <filesystem>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "app/web/AllowedDirs.h"
#include "desktop/Desktop.h"

namespace deskside::web {

struct GestureContext {
  const AllowedDirs* dirs = nullptr;
  /// The file each form window was opened from, for "save".
  std::map<WinId, std::filesystem::path> formFiles;
};

/// Carries out one gesture. Throws DesktopError (or another std::exception) with a message for
/// the developer when it cannot: an unknown op, a missing word, no such window or object, a
/// file outside the allowed directories.
void runGesture(Desktop& desk, const nlohmann::json& g, GestureContext& ctx);

/// Saves the window to path; when another program has written the file since it was read, asks
/// the developer (in the page) whether to write over it. False when the answer was No.
bool saveAsking(Desktop& desk, WinId id, const std::filesystem::path& path);

/// Opens a form file that the allowed directories hold; returns the new window.
WinId openAllowedForm(Desktop& desk, const std::string& path, GestureContext& ctx);

/// Opens a tool by deliverable name (or brings it to the front when it is open already) and,
/// when it has not placed itself, puts it beside the forms.
void openToolWindow(Desktop& desk, const std::string& deliverable);

}  // namespace deskside::web
