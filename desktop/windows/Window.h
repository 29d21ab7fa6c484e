// A window of the desktop: its kind, title and place, its objects, and what the developer and
// the tools have done to it (selection, focus, mode, data model).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/model/History.h"
#include "desktop/model/Model.h"
#include "desktop/model/NameIndex.h"
#include "desktop/model/ObjectTable.h"
#include "desktop/windows/FileStamp.h"
#include "desktop/windows/WindowKind.h"
#include "frame/Event.h"
#include "frame/Host.h"
#include "frame/ToolWindow.h"

namespace deskside {

struct LfmOrigin;

/// The objects whose drawing may have changed since a view of the window last looked: every
/// change of a value, of a list's lines or highlight and of typed text marks its object. A
/// view of a big form (the web page's patches) draws again only what is marked and what it
/// holds; past kMost marks it draws everything, as a Shrinkle run changes most objects anyway.
struct ShownMarks {
  static constexpr std::size_t kMost = 4096;
  std::vector<ObjId> objects;
  bool all = false;
  /// Inline while there is room: a list filled a line at a time marks three times a line.
  [[gnu::always_inline]] void mark(ObjId o) {
    if (all) return;
    if (objects.size() < objects.capacity() && objects.size() < kMost) {
      objects.push_back(o);
      return;
    }
    markGrowing(o);
  }
  /// mark where the list must grow, or is full and the whole window is to be drawn.
  [[gnu::noinline]] void markGrowing(ObjId o) {
    if (objects.size() < kMost) return objects.push_back(o);
    all = true;
    objects.clear();
  }
  void clear() {
    objects.clear();
    all = false;
  }
};

struct Window {
  WinId id = 0;
  std::string title;
  WindowKind kind = WindowKind::form;
  std::string mode;  ///< design/run for forms; design/print/data for reports
  std::string cls;   ///< the class a "window" with CLASS reports, or a tool's "Form"
  std::string deliverable;  ///< a tool window's deliverable name
  std::string outsideName;  ///< an outside form's name as opened (":PROP:CONTROL")
  bool visible = true;
  WindowPlace place{0, 0, 7200, 5400};
  ObjectTable<Object> objects;
  ObjId formObj = 0;
  long counter = 0;  ///< the numbers of noise names
  std::vector<ObjId> selection;
  ObjId focus = 0;
  /// The focused field whose value the developer typed and has not yet left: leaving it hands
  /// the typed value to the field (changeValue, newValue) before it departs.
  ObjId typed = 0;
  ObjId hover = 0;
  std::vector<std::string> dataModel;
  bool drawing = false;
  bool editMode = false;
  bool persistFieldView = false;
  bool isTool = false;
  bool dialog = false;
  HandlerMap handlers;
  std::vector<std::string> parms;  ///< an outside form's parameters
  std::optional<std::string> result;  ///< an outside form's result once it is set
  std::uint16_t handle = 0;
  long dialogIndex = -1;  ///< an outside form's entry in the dialog log
  NameIndex names;  ///< objectByName's tables
  /// The Lazarus form file the window was opened from, kept to be written back into.
  std::shared_ptr<const LfmOrigin> lfm;
  /// The changes made to the form, to be taken back and done again; lives as the window does.
  WindowHistory history;
  /// The form file as it was read or last saved, for telling whether another program has
  /// written it since.
  std::optional<FileStamp> readFrom;
  /// What changed in what the window shows since a view last took the marks.
  ShownMarks shown;

  Object* find(ObjId o) { return objects.get(o); }
  Object& formObject() { return objects.at(formObj); }
  /// The window's class as the host reports it ("Form", "FormData", "Report", ...).
  std::string windowClass() const;
  /// Whether a form handle can hold it: formNames lists these, and attachWindow takes them
  /// unless an object is being drawn.
  bool attachable() const;
  /// A document window: a child of the host's own window, listed by desktopWindowNames.
  bool isDocument() const;
};

}  // namespace deskside
