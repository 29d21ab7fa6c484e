// The soak's gestures: each step picks one from what the desktop holds at that moment, as a
// scenario line. Everything picked is valid for the desktop as it stands (a window that is
// open, an object that is there, a line the list has, a value of the property's type), so a
// line that the runner cannot carry out is a fault, never noise.
#include <algorithm>
#include <utility>

#include "app/setup/Tools.h"
#include "app/soak/SoakWalk.h"

namespace deskside::app {

namespace {

const std::vector<std::string> moveActions{"MoveDown", "MoveUp", "MoveScrollPageDown", "MoveScrollPageUp",
                                           "MoveScrollDown", "MoveScrollUp", "MoveEnd", "MoveBegin"};
const std::vector<std::string> dataActions{"dataEndEdit", "dataInsertRecord", "dataDeleteRecord", "dataBeginEdit",
                                           "dataPostRecord"};
/// Classes a developer adds, the common ones more often.
const std::vector<std::string> addedClasses{"Field", "Field", "Field", "Field", "Text", "Text", "Box",      "Box",
                                            "Button", "Line", "Ellipse", "Bitmap", "TableFrame", "MultiRecord",
                                            "Graph", "Crosstab", "OLE"};
// Properties dataGesture may have an object refuse. Name and Title are not among them, which is
// why setProperty sets those two without looking in refused_.
const std::vector<std::string> refusable{"Position", "Size", "Color", "Font.Size", "Font.Typeface", "FieldName",
                                         "TableName", "Frame.Style", "Value", "Visible"};

bool isSubjectKind(const Window& w) {
  return w.kind == WindowKind::form || w.kind == WindowKind::report || w.kind == WindowKind::dialogform;
}

std::string point(long x, long y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

}  // namespace

// ---------------------------------------------------------------- what the desktop holds

std::vector<Window*> SoakWalk::windows(bool tools) {
  std::vector<Window*> out;
  for (WinId id : desk_.windowOrder()) {
    Window& w = desk_.window(id);
    // A title names the front-most window that has it: one whose title a window in front
    // has taken too (a form retitled in the inspector) cannot be named until that one goes.
    if (w.isTool == tools && (tools || desk_.findWindow(w.title) == &w)) out.push_back(&w);
  }
  return out;
}

std::vector<Window*> SoakWalk::subjects() {
  // Forms, reports and dialog forms that have a form object; the gestures on objects work on
  // w.formObj and need it.
  std::vector<Window*> out;
  for (Window* w : windows(false))
    if (isSubjectKind(*w) && w->formObj) out.push_back(w);
  return out;
}

std::vector<std::string> SoakWalk::closedTools() {
  std::vector<std::string> out;
  for (const std::string& name : available_)
    if (!desk_.findWindow(name)) out.push_back(name);
  return out;
}

std::string SoakWalk::uniqueTitle() {
  static const std::vector<std::string> bases{"Orders", "Kunden Übersicht", "注文フォーム", "Ωmega", "Café Noir",
                                              "A form title that runs on longer than most"};
  // The counter is shared with uniqueName and openDocument, so no number is used twice: "Orders 7"
  // may be followed by "custName8".
  return pick(bases) + " " + std::to_string(++counter_);
}

std::string SoakWalk::uniqueName() {
  static const std::vector<std::string> bases{"custName", "Größe", "名前", "aPropertyNameLongerThan22Chars", "x"};
  return pick(bases) + std::to_string(++counter_);
}

std::string SoakWalk::someText() {
  // A mix of empty, numeric, quoted, long and non-ASCII text, so that fields meet values that read
  // as numbers, points or logicals as well as ones that do not.
  static const std::vector<std::string> texts{"",
                                              "abc",
                                              "Red",
                                              "True",
                                              "12",
                                              "-5",
                                              "0.78125",
                                              "(100,200)",
                                              "Größe über alles",
                                              "日本語のテキスト",
                                              "emoji 🎉 text",
                                              "a \"quoted\" word",
                                              std::string(300, 'x'),
                                              "Arial",
                                              "70000"};
  return pick(texts);
}

std::string SoakWalk::valueFor(const PropDef& def) {
  switch (def.type) {
    case PropType::Logical: return chance(50) ? "True" : "False";
    case PropType::SmallInt: return std::to_string(below(256));  // column counts stop at 255
    case PropType::LongInt: return std::to_string(below(20000));
    case PropType::Number: return std::to_string(below(100)) + ".5";
    case PropType::Text: return someText();
    case PropType::Point: return point(below(10000), below(8000));
    // One of the named constants in the property's group. "" says the group has none, and
    // setProperty then picks another gesture.
    case PropType::Constant: {
      std::vector<std::string> names;
      for (const Constant& c : desk_.model().constants())
        if (c.group == def.group) names.push_back(c.name);
      return names.empty() ? "" : pick(names);
    }
    // Not reached from setProperty, which filters out this type.
    case PropType::ObjRef: return "";
  }
  return "";
}

// ---------------------------------------------------------------- the walk's steps

std::vector<Words> SoakWalk::preamble() {
  // A form with a few objects, and every tool (one inspector layout).
  const std::string title = uniqueTitle();
  // The order matters: the last line puts its field into #Box5, which the line before it adds.
  std::vector<Words> lines{{"form", title},
                           {"add", title, "Field", "#Field3", "Position=(1965,585)"},
                           {"add", title, "Text"},
                           {"add", title, "Box"},
                           {"add", title, "Field", "in", "#Box5"}};
  std::vector<std::string> inspectors;
  for (const std::string& t : available_)
    if (t.rfind("INSP", 0) == 0) inspectors.push_back(t);
  // One layout is drawn at random, so different seeds may walk different inspectors; the tools are
  // opened in the table's order.
  const std::string inspector = inspectors.empty() ? "" : pick(inspectors);
  for (const std::string& t : available_)
    if (t.rfind("INSP", 0) != 0 || t == inspector) lines.push_back({"tool", t});
  return lines;
}

Words SoakWalk::nextGesture() {
  if (desk_.isMinimized() && chance(50)) return {"restore"};
  for (Window* w : windows(false))
    if (w->drawing && chance(30)) return {"drawing", w->title, "off"};
  const std::vector<Window*> docs = windows(false);
  if (docs.empty() || (docs.size() < 2 && chance(20))) return openDocument();
  // From here on at least one document is open, which the later picks from the document list rely
  // on.
  std::vector<Window*> shown;
  for (Window* t : windows(true))
    if (t->visible) {
      // The inspector is the tool a developer works in most.
      shown.push_back(t);
      if (t->deliverable.rfind("INSP", 0) == 0) shown.push_back(t);
    }
  // Taken and cleared in one go, so a click on a sheet line is followed by at most one right click
  // from here, and then only if that inspector is still open and visible.
  const std::string clicked = std::exchange(clickedSheet_, "");
  if (!clicked.empty() && desk_.findWindow(clicked) && desk_.window(clicked).visible && chance(50))
    return {"rightclick", clicked, "propertiesList#LIST"};
  // The draw is split into bands of 15, 25, 30, 15, 7 and 8 in 100. A band that cannot be served
  // falls through: with no tool visible, r = 10 passes both tool bands and becomes a subject
  // gesture.
  const long r = below(100);
  if (r < 15) {
    std::vector<Window*> inspectors;
    for (Window* t : shown)
      if (t->deliverable.rfind("INSP", 0) == 0) inspectors.push_back(t);
    if (!inspectors.empty()) return inspectorGesture(*pick(inspectors));
  }
  if (r < 40 && !shown.empty()) return toolGesture(*pick(shown));
  if (r < 70) return subjectGesture();
  if (r < 85) return windowGesture();
  if (r < 92) return toolOpenOrClose();
  return dataGesture();
}

Words SoakWalk::openDocument() {
  const long r = below(100);
  if (r < 45) return {"form", uniqueTitle(), chance(75) ? "design" : "run"};
  if (r < 60) {
    static const std::vector<std::string> modes{"design", "print", "data"};
    return {"report", uniqueTitle(), pick(modes)};
  }
  if (r < 66) return {"library", uniqueTitle()};
  if (r < 76) {
    static const std::vector<std::string> kinds{"Table : :WORK:", "Query : ", "Table : "};
    const std::string kind = pick(kinds);
    // With 9 as the number the titles read "Table : :WORK:T9.DB", "Query : T9" or "Table : T9.DB".
    return {"window", kind + "T" + std::to_string(++counter_) + (kind == "Query : " ? "" : ".DB")};
  }
  // This title has no number, so it is opened just when no window has it; otherwise the draw falls
  // through to a script window.
  if (r < 80 && !desk_.findWindow("Project Viewer")) return {"window", "Project Viewer"};
  if (r < 85) return {"window", uniqueTitle(), "Script"};
  if (r < 93) return {"dialogform", uniqueTitle()};
  return {"toplevel", "Calculator " + std::to_string(++counter_)};
}

Words SoakWalk::addObject(Window& w) {
  Words line{"add", w.title, pick(addedClasses)};
  if (chance(50)) line.push_back(uniqueName());
  std::vector<Object*> containers;
  // The classes that may hold other objects; one time in four the new object goes into one of
  // them, when there is one.
  for (ObjId id : desk_.objectOrder(w)) {
    Object& o = w.objects.at(id);
    if (o.cls == "Box" || o.cls == "Page" || o.cls == "MultiRecord" || o.cls == "Record") containers.push_back(&o);
  }
  if (!containers.empty() && chance(25)) {
    line.push_back("in");
    line.push_back(ref(w, *pick(containers)));
  }
  if (chance(30)) line.push_back("Position=" + point(below(9000), below(7000)));
  return line;
}

Words SoakWalk::setProperty(Window& w) {
  std::vector<ObjId> ids = desk_.objectOrder(w);
  // The form object is added to the candidates, so the list is not empty even on a bare form.
  ids.push_back(w.formObj);
  Object& o = w.objects.at(pick(ids));
  // Retitling takes a fresh unique title, as the gestures find a document by its title.
  if (o.id == w.formObj && chance(10)) return {"set", w.title, o.name, "Title", uniqueTitle()};
  const ClassDef* cls = desk_.model().cls(o.cls);
  if (!cls) return selectObjects(w);
  const PropDef* name = cls->find("Name");
  if (o.id != w.formObj && name && name->access == Access::ReadWrite && chance(10))
    return {"set", w.title, ref(w, o), "Name", uniqueName()};
  const int version = desk_.options().version == "4.5" ? v45 : v50;
  std::vector<const PropDef*> writable;
  // Leaves out what the line could not carry out: read-only properties, those absent from the
  // desktop's version and those this object refuses. Name and Title have their own branches above,
  // with unique values.
  for (const PropDef& p : cls->props)
    if (p.access == Access::ReadWrite && (p.versions & version) && p.type != PropType::ObjRef && p.name != "Name" &&
        p.name != "Title" && p.name != "CurrentColumn" && !refused_.count({w.id, o.id, lower(p.name)}))
      writable.push_back(&p);
  if (writable.empty()) return selectObjects(w);
  const PropDef& p = *pick(writable);
  const std::string value = valueFor(p);
  if (p.type == PropType::Constant && value.empty()) return selectObjects(w);
  // The form object is named by its own name, other objects through ref.
  return {"set", w.title, o.id == w.formObj ? o.name : ref(w, o), p.name, value};
}

Words SoakWalk::deleteObject(Window& w) {
  std::vector<ObjId> ids = desk_.objectOrder(w);
  // Each page stays a candidate one time in twenty, so forms mostly keep the page that pasting
  // needs.
  std::erase_if(ids, [&](ObjId id) { return w.objects.at(id).cls == "Page" && !chance(5); });
  if (ids.empty()) return addObject(w);
  return {"delete", w.title, ref(w, w.objects.at(pick(ids)))};
}

Words SoakWalk::designGesture(Window& w) {
  const WindowHistory& h = w.history;
  const long r = below(100);
  if (r < 15 && h.undoable() > 0) return {"undo", w.title};
  if (r < 22 && h.redoable() > 0) return {"redo", w.title};
  // Outside design mode the drawing and arranging gestures below do not apply: undo or a selection
  // is all that is left.
  if (w.mode != "design") return h.undoable() > 0 ? Words{"undo", w.title} : selectObjects(w);
  if (r < 35) {
    const std::vector<std::string> palette = desk_.paletteClasses(w.title);
    return {"draw", w.title, pick(palette), std::to_string(below(9000)), std::to_string(below(7000)),
            std::to_string(below(3000)), std::to_string(below(1000))};
  }
  // Pasting needs a page at the top level as well as objects on the clipboard; otherwise the draw
  // goes on to the gestures below.
  const auto& top = w.formObject().children;
  const bool paged = std::any_of(top.begin(), top.end(), [&](ObjId c) { return w.objects.at(c).cls == "Page"; });
  if (r < 42 && desk_.objectsOnClipboard() && paged) return {"paste", w.title};
  std::vector<ObjId> sel;
  for (ObjId id : w.selection)
    if (w.objects.at(id).cls != "Page") sel.push_back(id);
  // The gestures below act on the selection, so an empty one, or one with a page in it, makes this
  // step a new selection instead.
  if (sel.empty() || sel.size() != w.selection.size()) return selectObjects(w);
  // What the developer may not move is not aligned or nudged either.
  bool movable = true;
  for (ObjId id : sel) movable = movable && !refused_.count({w.id, id, "position"}) && !refused_.count({w.id, id, "size"});
  static const std::vector<std::string> ways{"left", "right", "top", "bottom", "hcenter", "vcenter", "width", "height"};
  // With movable false, a draw under 62 passes both lines and becomes a copy.
  if (r < 52 && movable) return {"align", w.title, pick(ways)};
  // below(601) - 300 gives -300 to 300 in each direction, 0 included.
  if (r < 62 && movable) return {"nudge", w.title, std::to_string(below(601) - 300), std::to_string(below(601) - 300)};
  if (r < 70) return {"copy", w.title};
  if (r < 76) return {"cut", w.title};
  if (r < 84) return {"duplicate", w.title};
  Object& o = w.objects.at(pick(sel));
  // Each property held here that is not refused gets a 40 in 100 chance in turn, so earlier ones
  // are likelier; if none is taken the step turns into a selection.
  for (const auto& [p, v] : o.values) {
    const std::string name = propertyName(p);
    if (!refused_.count({w.id, o.id, lower(name)}) && chance(40)) return {"reset", w.title, ref(w, o), name};
  }
  return selectObjects(w);
}

Words SoakWalk::selectObjects(Window& w) {
  std::vector<ObjId> ids = desk_.objectOrder(w);
  Words line{"select", w.title};
  // Up to three picks, repeats possible; with no objects the line holds the title alone.
  for (long n = ids.empty() ? 0 : below(4); n > 0; --n) line.push_back(ref(w, w.objects.at(pick(ids))));
  return line;
}

Words SoakWalk::subjectGesture() {
  std::vector<Window*> subj = subjects();
  if (subj.empty()) return openDocument();
  // The tools follow the front window, so that one is worked on most.
  Window& w = chance(70) ? *subj.front() : *pick(subj);
  // Above 80 objects the adding gestures turn into deletions and the design gestures stop, which
  // keeps a form from growing without end over a long walk.
  const long objects = long(desk_.objectOrder(w).size());
  if (chance(25) && objects <= 80) return designGesture(w);
  const long r = below(100);
  if (r < 25) return objects > 80 ? deleteObject(w) : addObject(w);
  if (r < 45) return setProperty(w);
  if (r < 68) return selectObjects(w);
  if (r < 71) return {"selectall", w.title};
  if (r < 80) return deleteObject(w);
  // Arriving needs run mode; in other modes a draw of 80 to 84 goes on to the mode change below,
  // which then covers 80 to 91.
  if (r < 85 && w.mode == "run" && objects > 0) {
    std::vector<ObjId> ids = desk_.objectOrder(w);
    return {"arrive", w.title, ref(w, w.objects.at(pick(ids)))};
  }
  if (r < 92) {
    static const std::vector<std::string> formModes{"design", "run"};
    static const std::vector<std::string> reportModes{"design", "print", "data"};
    return {"mode", w.title, pick(w.kind == WindowKind::report ? reportModes : formModes)};
  }
  if (r < 95) return {"datamodel", w.title, ":WORK:T" + std::to_string(below(5)) + ".DB"};
  return {"drawing", w.title, "on"};
}

Words SoakWalk::windowGesture() {
  std::vector<Window*> all = windows(false);
  std::vector<Window*> tools = windows(true);
  const long r = below(100);
  if (r < 35) {
    std::vector<Window*> any = all;
    any.insert(any.end(), tools.begin(), tools.end());
    Window& w = *pick(any);
    return {"front", w.isTool ? w.deliverable : w.title};
  }
  // From eight documents up, this band closes one instead, which holds down the number of windows.
  if (r < 55 && all.size() < 8) return openDocument();
  if (r < 75) return {"close", pick(all)->title};
  if (r < 85) {
    std::vector<Window*> any = all;
    any.insert(any.end(), tools.begin(), tools.end());
    Window& w = *pick(any);
    return {"move", w.isTool ? w.deliverable : w.title, std::to_string(below(9000)), std::to_string(below(7000)),
            std::to_string(1000 + below(8000)), std::to_string(1000 + below(6000))};
  }
  if (r < 90) return {desk_.isMinimized() ? "restore" : "minimize"};
  // Half a second to 3 seconds of extra time, one to six ticks, ahead of the step's own checked
  // tick.
  return {"wait", std::to_string(500 * (1 + below(6)))};
}

Words SoakWalk::toolOpenOrClose() {
  std::vector<std::string> closed = closedTools();
  bool inspectorOpen = false;
  for (Window* t : windows(true))
    if (t->deliverable.rfind("INSP", 0) == 0) inspectorOpen = true;
  // A second inspector layout beside the first is a rare thing for a developer to do.
  std::erase_if(closed, [&](const std::string& t) { return inspectorOpen && t.rfind("INSP", 0) == 0 && !chance(10); });
  std::vector<Window*> open = windows(true);
  if (!closed.empty() && (open.empty() || chance(70))) return {"tool", pick(closed)};
  // Tools mostly stay open, as they do for a developer, so that their ticks run long.
  if (open.empty() || chance(60)) return windowGesture();
  // With tools both open and closed, a close comes up 0.3 x 0.4 = 12 times in 100; with none left
  // to open, 40 in 100.
  return {"close", pick(open)->deliverable};
}

Words SoakWalk::dataGesture() {
  const long r = below(100);
  const std::string table = ":WORK:T" + std::to_string(below(5)) + ".DB";
  auto it = tables_.find(table);
  // What the walk believes of the table: 0 for none, 'p' plain, 'c' corrupted, 'e' protected. It
  // has to match the gestures already returned, as the choices below rest on it.
  const char state = it == tables_.end() ? 0 : it->second;
  // An absent table takes the first 42 of 100 draws to be made, so the row, corrupt and protect
  // bands below find one that exists.
  if (r < 20 || (r < 42 && state == 0)) {
    tables_[table] = 'p';
    keys_[table].clear();
    return {"table", table, "Cust No*", "Name", "Straße"};
  }
  // Rows go only into a plain table, and only a plain one is protected: the others would
  // refuse the developer's command itself.
  if (r < 30) {
    // State is 'c' or 'e' here, absent tables having been dealt with above; removal lets a later
    // step make the table anew.
    if (state != 'p') {
      tables_.erase(table);
      return {"remove", table};
    }
    // The table refuses a record whose key it holds already: the next free key is taken,
    // and a table with every key taken is made anew.
    std::set<long>& taken = keys_[table];
    if (taken.size() >= 1000) {
      taken.clear();
      return {"table", table, "Cust No*", "Name", "Straße"};
    }
    // Walks on from a random key to the next free one, wrapping at 1000: with 998 and 999 taken,
    // 998 leads to 0 if that is free. The check above leaves at least one free key, so the search
    // ends.
    long key = below(1000);
    while (taken.count(key)) key = (key + 1) % 1000;
    taken.insert(key);
    return {"row", table, std::to_string(key), someText(), "Grüße"};
  }
  if (r < 36) {
    tables_[table] = 'c';
    return {"corrupt", table};
  }
  if (r < 42) {
    if (state != 'p') {
      tables_.erase(table);
      return {"remove", table};
    }
    // From now on row draws for this table remove it rather than add to it.
    tables_[table] = 'e';
    return {"protect", table, "walkpass"};
  }
  if (r < 48) {
    tables_.erase(table);
    return {"remove", table};
  }
  if (r < 56) return {"clipboard", "busy", chance(50) ? "on" : "off"};
  if (r < 62) return {"clipboard", "text", someText()};
  if (r < 68) {
    static const std::vector<std::string> faults{"GlobalAlloc", "GlobalLock", "OpenClipboard", "dmAddTable"};
    return {"fault", pick(faults)};
  }
  std::vector<Window*> subj = subjects();
  if (subj.empty()) return openDocument();
  Window& w = *subj.front();
  std::vector<ObjId> ids = desk_.objectOrder(w);
  if (ids.empty()) return addObject(w);
  const Object& o = w.objects.at(pick(ids));
  const std::string prop = pick(refusable);
  const bool refuse = chance(60);
  // refused_ mirrors what the desktop has been told to refuse, under lower-case names;
  // setProperty, align, nudge and reset look there before they choose.
  if (refuse) refused_.insert({w.id, o.id, lower(prop)});
  else refused_.erase({w.id, o.id, lower(prop)});
  return {refuse ? "refuse" : "accept", w.title, ref(w, o), prop};
}

// ---------------------------------------------------------------- gestures in the tools

Words SoakWalk::toolGesture(Window& tool) {
  const std::string& t = tool.deliverable;
  const long r = below(100);
  if (r < 4) return {"menu", t, chance(70) ? "400" : std::to_string(below(500))};
  if (r < 6) return {"hover", t, "none"};
  std::vector<ObjId> ids;
  for (ObjId id : desk_.objectOrder(tool)) {
    const Object& o = tool.objects.at(id);
    // The parts a developer works with come up more often than texts, boxes and lines.
    const int weight = o.cls == "List" ? 4 : o.cls == "Button" || o.cls == "Field" ? 3 : 1;
    // An id goes in once per unit of weight: one list among two texts holds 4 of 6 entries.
    for (int i = 0; i < weight; ++i) ids.push_back(id);
  }
  if (ids.empty()) return {"menu", t, "400"};
  return objectGesture(tool, tool.objects.at(pick(ids)));
}

Words SoakWalk::inspectorGesture(Window& insp) {
  const std::string& t = insp.deliverable;
  Object& field = desk_.object(insp, "propertiesField#FIELD");
  Object* list = desk_.listOf(insp, field);
  // Without a list behind the field there are no lines to aim at, so the general tool gesture
  // takes over.
  if (!list) return toolGesture(insp);
  const std::string sheet = ref(insp, *list);
  const long n = long(list->items.size());
  // Lines whose pickers differ (colours, fonts, styles, logicals) come up more often.
  std::vector<long> pickerLines;
  for (long i = 0; i < n; ++i) {
    const std::string& l = list->items[std::size_t(i)];
    if (l.find("Color") != std::string::npos || l.find("Font.") != std::string::npos ||
        l.find("Style") != std::string::npos || l.find("True") != std::string::npos ||
        l.find("False") != std::string::npos)
      pickerLines.push_back(i + 1);
  }
  // For an empty list this gives 1, a line that is not there; the uses of it below check n first.
  const long line = !pickerLines.empty() && chance(50) ? pick(pickerLines) : 1 + below(n);
  const long r = below(100);
  if (n > 0 && r < 35) {
    // Remembered for nextGesture, which may follow the click with a right click on the same sheet.
    clickedSheet_ = t;
    return {"click", t, sheet, "line", std::to_string(line)};
  }
  if (r < 60) return {"rightclick", t, sheet};
  if (r < 75) return {"type", t, "displayProperty#FIELD", someText()};
  if (n > 0 && r < 82) return {"doubleclick", t, sheet, "line", std::to_string(line)};
  if (r < 90) return {chance(50) ? "rightclick" : "click", t, "currentObject#TEXT"};
  return {"key", t, sheet, pick(moveActions)};
}

Words SoakWalk::objectGesture(Window& tool, Object& o) {
  const std::string& t = tool.deliverable;
  const std::string obj = ref(tool, o);
  const long r = below(100);
  // Each modifier is added one time in ten on its own, so both come one time in a hundred.
  auto keys = [&](Words line) {
    if (chance(10)) line.push_back("ctrl");
    if (chance(10)) line.push_back("shift");
    return line;
  };
  if (Object* list = desk_.listOf(tool, o)) {
    const long n = long(list->items.size());
    if (o.kind == FieldKind::dropDown && r < 15) {
      return {"choose", t, obj, n > 0 && chance(70) ? list->items[std::size_t(below(n))] : someText()};
    }
    // An empty list skips the line gestures, so a draw that gets here under 55 becomes a click on
    // the list as a whole.
    if (r < 50 && n > 0) return keys({"click", t, obj, "line", std::to_string(1 + below(n))});
    if (r < 55) return keys({"click", t, obj});
    if (r < 63 && n > 0) return {"doubleclick", t, obj, "line", std::to_string(1 + below(n))};
    if (r < 83) return keys({"rightclick", t, obj});
    if (r < 95) return {"key", t, obj, pick(moveActions)};
    return {"focus", t, obj};
  }
  if (o.cls == "Button") {
    if (r < 65) return {"press", t, obj};
    if (r < 90) return keys({"click", t, obj});
    return {"hover", t, obj};
  }
  if (o.cls == "Field") {
    // A choice from the radio field's own options; a radio field without any falls through to
    // typing and free choices.
    if (o.kind == FieldKind::radio && !o.options.empty() && r < 70) return {"choose", t, obj, pick<std::string>(o.options)};
    if (o.kind == FieldKind::checkBox && r < 70) return {"choose", t, obj, chance(50) ? "True" : "False"};
    // Radio fields with options and check boxes get here with 70 or more, so for them the typing
    // and clicking draws are passed over.
    if (r < 40) return {"type", t, obj, someText()};
    if (r < 55) return {"choose", t, obj, someText()};
    if (r < 70) return keys({"click", t, obj});
    if (r < 80) return {"focus", t, obj};
    if (r < 90) return keys({"rightclick", t, obj});
    return {"action", t, obj, pick(dataActions)};
  }
  if (r < 40) return keys({"click", t, obj});
  if (r < 70) return keys({"rightclick", t, obj});
  if (r < 90) return {"hover", t, obj};
  return {"action", t, obj, pick(dataActions)};
}

}  // namespace deskside::app
