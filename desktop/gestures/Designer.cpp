// The developer's drawing and editing in design view: the palette, drawing an object, the
// object clipboard (copy, cut, paste, duplicate), aligning and nudging the selection. Every
// change goes through the property-write path or is told to the history as an object added
// or deleted, so each gesture is one step to undo.
#include <algorithm>
#include <set>

#include "desktop/Desktop.h"

namespace deskside {

namespace {

/// How far a pasted or duplicated object lands from where its original stands, so that both
/// can be seen.
constexpr long kPasteOffset = 120;

Point pointOf(const Object& o, const char* prop) {
  const Value* v = o.storedOrDefault(prop);
  const auto* p = v ? std::get_if<Point>(v) : nullptr;
  return p ? *p : Point{};
}

std::string pointText(long x, long y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

bool holdsObjects(const std::string& cls) {
  return cls == "Page" || cls == "Box" || cls == "Record" || cls == "Group" || cls == "MultiRecord";
}

/// The object's place on its page, adding up its containers' places.
Point onPage(Window& w, const Object& o) {
  Point p{0, 0};
  for (const Object* c = &o; c && c->cls != "Page" && c->id != w.formObj; c = w.find(c->parent)) {
    const Point at = pointOf(*c, "Position");
    p.x += at.x;
    p.y += at.y;
  }
  return p;
}

ObjId firstPage(Window& w) {
  for (ObjId c : w.formObject().children)
    if (w.objects.at(c).cls == "Page") return c;
  return w.formObj;
}

/// The container named to draw or paste into; a Field or any other object that holds no
/// objects is refused, by its class.
ObjId containerNamed(const Object& o) {
  if (!holdsObjects(o.cls)) throw DesktopError("a " + o.cls + " holds no objects");
  return o.id;
}

/// The deepest container on the page whose box holds the point, the page itself when none.
ObjId containerAt(Window& w, ObjId page, long x, long y) {
  ObjId found = page;
  for (bool deeper = true; deeper;) {
    deeper = false;
    const auto& kids = w.objects.at(found).children;
    // The last drawn lies on top, so the search runs from the end.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      const Object& c = w.objects.at(*it);
      if (!holdsObjects(c.cls)) continue;
      const Point at = onPage(w, c), size = pointOf(c, "Size");
      if (x >= at.x && y >= at.y && x < at.x + size.x && y < at.y + size.y) {
        found = c.id;
        deeper = true;
        break;
      }
    }
  }
  return found;
}

long snapped(long v, long grid) { return grid > 0 ? (v + (v >= 0 ? grid / 2 : -grid / 2)) / grid * grid : v; }

}  // namespace

std::vector<std::string> Desktop::paletteClasses(const std::string& title) {
  window(title);
  // A class is drawn when the developer places and sizes its objects; the rest (pages,
  // records, bands, a field's list) the host makes itself.
  auto placed = [](const ClassDef& c) {
    const PropDef* at = c.find("Position");
    const PropDef* size = c.find("Size");
    return at && size && at->access == Access::ReadWrite && size->access == Access::ReadWrite;
  };
  static const std::set<std::string> notDrawn{"Form", "Report", "Script", "Library", "List"};
  std::vector<std::string> out;
  for (const ClassDef& c : model_.classes())
    if (!notDrawn.count(c.name) && placed(c)) out.push_back(c.name);
  return out;
}

std::vector<ObjId> Desktop::designSelection(Window& w) {
  if (w.isTool || !w.formObj || w.mode != "design")
    throw DesktopError("\"" + w.title + "\" is no form or report in design");
  const std::set<ObjId> chosen(w.selection.begin(), w.selection.end());
  std::vector<ObjId> out;
  for (ObjId id : w.selection) {
    bool inside = false;
    for (const Object* p = w.find(w.objects.at(id).parent); p && !inside; p = w.find(p->parent)) inside = chosen.count(p->id);
    if (!inside) out.push_back(id);
  }
  return out;
}

ObjId Desktop::draw(const std::string& title, const std::string& cls, long x, long y, long wd, long ht,
                    const std::string& name, const std::string& inObj) {
  Window& w = window(title);
  designSelection(w);
  const std::vector<std::string> palette = paletteClasses(title);
  if (std::find(palette.begin(), palette.end(), cls) == palette.end())
    throw DesktopError("a " + cls + " is not drawn on \"" + title + "\"");
  Object& form = w.formObject();
  if (props_.text(props_.read(w, form, "SnapToGrid")) == "True") {
    const Value g = props_.read(w, form, "GridValue").value;
    const long grid = std::holds_alternative<std::int64_t>(g) ? long(std::get<std::int64_t>(g)) : 0;
    x = snapped(x, grid), y = snapped(y, grid), wd = snapped(wd, grid), ht = snapped(ht, grid);
  }
  std::string in = inObj;
  if (!in.empty()) {
    containerNamed(object(w, in));
  } else {
    const ObjId page = firstPage(w);
    const ObjId c = containerAt(w, page, x, y);
    const Point at = c == page ? Point{} : onPage(w, w.objects.at(c));
    x -= at.x, y -= at.y;
    in = fullName(w, w.objects.at(c));
  }
  // While the pointer is down the host is drawing: a tool cannot attach the window.
  w.drawing = true;
  struct Up {
    Window& w;
    ~Up() { w.drawing = false; }
  } up{w};
  const ObjId id = addObject(title, cls, name, in, {{"Position", pointText(x, y)}, {"Size", pointText(wd, ht)}});
  w.selection = {id};
  return id;
}

// ---------------------------------------------------------------- the object clipboard

void Desktop::copy(const std::string& title) {
  Window& w = window(title);
  std::vector<CopiedObject> copied;
  for (ObjId id : designSelection(w)) {
    Object& o = w.objects.at(id);
    copied.push_back(CopiedObject{history::subtreeOf(w, o), onPage(w, o)});
  }
  if (copied.empty()) throw DesktopError("nothing is selected on \"" + title + "\"");
  objectClipboard_ = std::move(copied);
}

void Desktop::cut(const std::string& title) {
  copy(title);
  deleteSelection(title);
}

void Desktop::deleteSelection(const std::string& title) {
  Window& w = window(title);
  for (ObjId id : designSelection(w))
    if (Object* o = w.find(id)) deleteNow(w, *o);
}

ObjId Desktop::pasteTree(Window& w, const history::Subtree& t, ObjId parent, long dx, long dy) {
  std::map<ObjId, ObjId> made;  // the original's id to the copy's
  for (const Object& from : t.objects) {
    Object o = from;
    o.id = ++w.counter;
    o.name = "#" + o.cls + std::to_string(o.id);
    o.parent = made.empty() ? parent : made.at(from.parent);
    o.children.clear();
    o.open = false;
    const bool top = made.empty();
    made[from.id] = o.id;
    const ObjId id = o.id;
    w.objects.emplace(id, std::move(o));
    if (top) {
      const Point at = pointOf(from, "Position");
      props_.put(w, w.objects.at(id), "Position", Point{at.x + dx, at.y + dy});
    }
    w.objects.at(w.objects.at(id).parent).children.push_back(id);
    w.names.added(w, w.objects.at(id));
  }
  const ObjId top = made.at(t.objects.front().id);
  history_.objectAdded(w, w.objects.at(top));
  return top;
}

void Desktop::paste(const std::string& title, const std::string& inObj) {
  Window& w = window(title);
  designSelection(w);
  if (objectClipboard_.empty()) throw DesktopError("the clipboard holds no objects");
  const ObjId parent = containerNamed(inObj.empty() ? w.objects.at(firstPage(w)) : object(w, inObj));
  // Onto the page, a copy lands beside where its original stood on its page; into a
  // container, beside its place in its own container.
  const bool ontoPage = w.objects.at(parent).cls == "Page";
  std::vector<ObjId> pasted;
  for (const CopiedObject& c : objectClipboard_) {
    const Point at = pointOf(c.tree->objects.front(), "Position");
    const long dx = kPasteOffset + (ontoPage ? c.onPage.x - at.x : 0);
    const long dy = kPasteOffset + (ontoPage ? c.onPage.y - at.y : 0);
    pasted.push_back(pasteTree(w, *c.tree, parent, dx, dy));
  }
  w.selection = pasted;
}

void Desktop::duplicate(const std::string& title) {
  Window& w = window(title);
  std::vector<ObjId> made;
  for (ObjId id : designSelection(w)) {
    Object& o = w.objects.at(id);
    made.push_back(pasteTree(w, *history::subtreeOf(w, o), o.parent, kPasteOffset, kPasteOffset));
  }
  if (made.empty()) throw DesktopError("nothing is selected on \"" + title + "\"");
  w.selection = made;
}

// ---------------------------------------------------------------- arranging

void Desktop::align(const std::string& title, const std::string& how) {
  static const std::set<std::string> ways{"left", "right", "top", "bottom", "hcenter", "vcenter", "width", "height"};
  if (!ways.count(how)) throw DesktopError("objects align left, right, top, bottom, hcenter, vcenter, width or height, not \"" + how + "\"");
  Window& w = window(title);
  const std::vector<ObjId> sel = designSelection(w);
  if (sel.size() < 2) return;
  const Object& ref = w.objects.at(sel.front());
  const Point rp = onPage(w, ref), rs = pointOf(ref, "Size");
  for (std::size_t i = 1; i < sel.size(); ++i) {
    Object& o = w.objects.at(sel[i]);
    const Point p = onPage(w, o), s = pointOf(o, "Size"), at = pointOf(o, "Position");
    long dx = 0, dy = 0;
    if (how == "left") dx = rp.x - p.x;
    if (how == "right") dx = rp.x + rs.x - (p.x + s.x);
    if (how == "hcenter") dx = rp.x + rs.x / 2 - (p.x + s.x / 2);
    if (how == "top") dy = rp.y - p.y;
    if (how == "bottom") dy = rp.y + rs.y - (p.y + s.y);
    if (how == "vcenter") dy = rp.y + rs.y / 2 - (p.y + s.y / 2);
    if (how == "width" || how == "height")
      setAsDeveloper(w.id, o.id, "Size", how == "width" ? pointText(rs.x, s.y) : pointText(s.x, rs.y));
    else
      setAsDeveloper(w.id, o.id, "Position", pointText(at.x + dx, at.y + dy));
  }
}

void Desktop::nudge(const std::string& title, long dx, long dy) {
  Window& w = window(title);
  for (ObjId id : designSelection(w)) {
    const Point at = pointOf(w.objects.at(id), "Position");
    setAsDeveloper(w.id, id, "Position", pointText(at.x + dx, at.y + dy));
  }
}

}  // namespace deskside
