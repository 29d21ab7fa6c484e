// A tool's window: built from the tool's layout, opened, and its objects' open events run.
#include "desktop/Desktop.h"

namespace deskside {

WinId Desktop::openTool(const std::string& deliverable, std::unique_ptr<Tool> tool) {
  ToolWindow tw = tool->build();
  // Tools of different deliverables may share a title (the inspector's three layouts), so
  // an open deliverable is looked for among all tool windows, not by the title.
  if (windows_.toolWindow(deliverable)) throw DesktopError(deliverable + " is open already");
  Window& w = windows_.add(WindowKind::tool, tw.layout.title, WindowList::Place::second);
  w.mode = "run";
  w.isTool = true;
  w.dialog = tw.layout.dialog;
  w.deliverable = deliverable;
  w.place = {0, 0, tw.layout.width, tw.layout.height};
  const WinId id = w.id;
  buildToolWindow(w, tw);
  tools_[deliverable] = std::move(tool);
  dispatch(w, w.formObj, EventKind::open, {}, [this, id](Event&) {
    if (Window* win = windows_.find(id)) openWindowObjects(*win);
  });
  settle();
  return id;
}

namespace {

void placeObject(Properties& props, Window& w, Object& o, const LayoutObject& lo) {
  props.put(w, o, "Position", Point{lo.x, lo.y});
  props.put(w, o, "Size", Point{lo.w, lo.h});
  props.put(w, o, "Visible", Value{lo.visible});
  o.kind = lo.kind;
  o.options = lo.options;
  if (lo.cls == "Text") props.put(w, o, "Text", Value{lo.text});
  if (lo.cls == "Button") props.put(w, o, "LabelText", Value{lo.text});
  if (lo.cls != "Field") return;
  props.put(w, o, "Value", Value{lo.value});
  if (lo.kind == FieldKind::checkBox) {
    o.options = {lo.text};
    props.put(w, o, "Value", Value{std::string(lo.value == "True" ? "True" : "False")});
  }
  if (!lo.displayFormat.empty()) props.put(w, o, "Format.NumberFormat", Value{lo.displayFormat});
}

/// A tool window is laid out for its own font: every object that has a font takes it.
void windowFont(Properties& props, Window& w, Object& o, const ToolLayout& layout) {
  if (!o.classDef || !o.classDef->find("Font.Typeface")) return;
  props.put(w, o, "Font.Typeface", Value{layout.typeface});
  props.put(w, o, "Font.Size", Value{std::int64_t{layout.pointSize}});
}

bool hasList(const LayoutObject& lo) {
  return lo.cls == "Field" && (lo.kind == FieldKind::list || lo.kind == FieldKind::dropDown);
}

}  // namespace

void Desktop::buildToolWindow(Window& w, const ToolWindow& tw) {
  w.handlers = tw.handlers;
  w.formObj = newObject(w, "Form", "", 0);
  ObjId page = newObject(w, "Page", "FirstPage#PAGE", w.formObj);
  props_.put(w, w.objects.at(page), "Size", Point{tw.layout.pageWidth, tw.layout.pageHeight});
  for (const LayoutObject& lo : tw.layout.objects) {
    const ObjId parent = lo.container.empty() ? page : objectByName(w.id, lo.container);
    const ObjId id = newObject(w, lo.cls, lo.name, parent);
    placeObject(props_, w, w.objects.at(id), lo);
    windowFont(props_, w, w.objects.at(id), tw.layout);
    if (!hasList(lo)) continue;
    Object& list = w.objects.at(newObject(w, "List", lo.listName, id));
    props_.put(w, list, "Position", Point{lo.listX, lo.listY});
    props_.put(w, list, "Size", Point{lo.listW ? lo.listW : lo.w - 30, lo.listH ? lo.listH : lo.h - 30});
    windowFont(props_, w, list, tw.layout);
  }
}

void Desktop::openWindowObjects(Window& w) {
  const WinId wid = w.id;
  for (ObjId o : objectOrder(w)) {
    if (!windows_.alive(wid) || !w.find(o)) continue;
    dispatch(w, o, EventKind::open, {}, [this, wid, o](Event&) {
      if (objectAlive(wid, o)) needWindow(wid).objects.at(o).open = true;
    });
  }
}

}  // namespace deskside
