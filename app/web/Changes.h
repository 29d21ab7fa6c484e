// What changed on the desktop since the page was last sent it, worked out on the desktop's
// thread.
//
// The page keeps the desktop as it was last sent and takes only changes: the windows whose own
// state changed, and in each window the objects whose drawing changed. A big form costs little
// to follow: a window of many objects is drawn again only where the desktop marked a change
// (Window::shown), each mark drawing the container on the page it lies in, with all that holds;
// a smaller window is drawn whole at every look, and only its objects whose text differs from
// the last are sent.
//
// A change is one JSON object:
//   {"order": [window ids, front to back],
//    "windows": [{"id", "head": windowHead, "objects": {"order": [object ids], "set": [objects],
//                 "drop": [object ids]}}],
//    "status": "...", "minimized": false}
// "windows" holds only the windows that changed, each with only the parts that did: "head" when
// its own state changed; "order" when its objects or their order did, "set" the objects drawn
// anew, "drop" those gone. A window missing from "order" has closed. A window new to the page
// comes with its order and every object.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/web/Snapshot.h"
#include "desktop/Desktop.h"

namespace deskside::web {

class ShownChanges {
 public:
  /// Windows of fewer objects than this are drawn whole at every look.
  explicit ShownChanges(std::size_t drawnWholeBelow = 1000) : wholeBelow_(drawnWholeBelow) {}

  struct Change {
    std::shared_ptr<const ShownParts> parts;  ///< the desktop as shown now
    std::string text;                         ///< the change from the last look, as JSON
  };
  /// Looks at the desktop: what changed since the last look, nullopt when nothing shown did.
  /// `head` adds what the server knows of a window to its own JSON (the file it came from).
  std::optional<Change> look(Desktop& desk, const std::function<void(Window&, nlohmann::json&)>& head = {});

 private:
  struct Win {
    std::string head;
    std::string mode;
    Box client;
    std::vector<ObjId> order;
    std::unordered_map<ObjId, std::shared_ptr<const std::string>> texts;
    std::shared_ptr<const ObjectTexts> objects = std::make_shared<ObjectTexts>();
  };
  /// The change of the window's objects since the last look, as the JSON text of its
  /// "objects", or "" when none changed; brings `c` up to date.
  std::string objectsChange(Desktop& desk, Window& w, Win& c, bool fresh);
  /// The objects kept in `c` that `order` no longer holds, taken out of it.
  static std::vector<ObjId> dropped(Win& c, const std::vector<ObjId>& order);
  /// What is drawn again: the whole window, or the marked objects' containers on the page.
  std::vector<DrawnObject> drawnAgain(Desktop& desk, Window& w, const Win& c, bool whole,
                                      const std::vector<ObjId>& order);

  std::size_t wholeBelow_;
  std::map<WinId, Win> wins_;
  std::vector<WinId> order_;
  std::string status_;
  bool minimized_ = false;
  bool looked_ = false;
};

}  // namespace deskside::web
