// A tool window as data: its layout (objects, places, texts) and its handlers, keyed by
// object name and event kind. The host builds a form from it and delivers events to it.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/Event.h"

namespace deskside {

enum class FieldKind { plain, list, dropDown, radio, checkBox, number };

struct LayoutObject {
  std::string name;       ///< "" gives the host's noise name
  std::string cls;        ///< host class: Text, Field, Button, Box, Line, Bitmap, Group, Ellipse
  std::string container;  ///< name of the container; "" for the page
  long x = 0, y = 0, w = 0, h = 0;
  std::string text;       ///< a text's text, a button's label, a check box's label
  FieldKind kind = FieldKind::plain;
  std::string listName;   ///< list and drop-down fields: the name of the child list
  long listX = 15, listY = 15, listW = 0, listH = 0;  ///< the child list's place, inside the field
  std::vector<std::string> options;  ///< radio buttons' labels, top to bottom
  std::vector<std::pair<long, long>> optionPlaces;  ///< each radio button's x, y (w, h by row)
  std::string displayFormat;
  std::string value;      ///< a field's value when it opens
  bool visible = true;
  bool picture = false;   ///< a picture button (Button with a bitmap)

  /// An object of class cls at x, y, w, h in twips inside its container ("" for the page),
  /// with a text's text or a button's label.
  static LayoutObject placed(std::string cls, std::string name, std::string container, long x, long y, long w,
                             long h, std::string text = "") {
    LayoutObject o;
    o.cls = std::move(cls);
    o.name = std::move(name);
    o.container = std::move(container);
    o.x = x;
    o.y = y;
    o.w = w;
    o.h = h;
    o.text = std::move(text);
    return o;
  }
};

struct ToolLayout {
  std::string title;
  long width = 0, height = 0;          ///< the window's client area
  long pageWidth = 0, pageHeight = 0;  ///< FirstPage#PAGE
  bool dialog = true;                  ///< a dialog form, never among the desktop windows
  /// The font of the window's objects. Tool windows are laid out for the host's dialog font,
  /// eight points high: their labels' boxes are one such line tall, too small for the ten
  /// points a new object of a form gets.
  std::string typeface = "MS Sans Serif";
  long pointSize = 8;
  std::vector<LayoutObject> objects;   ///< containers before their contents

  /// A dialog form titled title whose page fills its client area of width x height twips.
  static ToolLayout dialogForm(std::string title, long width, long height) {
    ToolLayout l;
    l.title = std::move(title);
    l.width = l.pageWidth = width;
    l.height = l.pageHeight = height;
    l.dialog = true;
    return l;
  }
};

/// Orders handler keys as the pair of name and kind would, and takes a key whose name is a
/// view: an event's delivery looks its handlers up without making a string of the name.
struct HandlerKeyLess {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    const int c = std::string_view(a.first).compare(std::string_view(b.first));
    return c < 0 || (c == 0 && a.second < b.second);
  }
};
/// Handlers by object name ("" for the form) and event kind.
using HandlerMap = std::map<std::pair<std::string, EventKind>, Handler, HandlerKeyLess>;
/// A handler key to look up with.
using HandlerKey = std::pair<std::string_view, EventKind>;

class ToolWindow {
 public:
  ToolLayout layout;

  /// Registers a handler. name "" is the form itself; it sees its own events and, pre-filtered,
  /// those of every object. Registering twice for the same key replaces the first.
  void on(const std::string& name, EventKind kind, Handler h) {
    handlers[{name, kind}] = std::move(h);
  }
  HandlerMap handlers;
};

}  // namespace deskside
