#include "app/web/Drawing.h"

#include <algorithm>
#include <cstdio>

namespace deskside::web {

namespace {

constexpr std::int64_t kTransparent = 536870912;

const Value* prop(const Object& o, const char* name) { return o.storedOrDefault(name); }

Point pointProp(const Object& o, const char* name) {
  const Value* v = prop(o, name);
  if (v && std::holds_alternative<Point>(*v)) return std::get<Point>(*v);
  return {};
}

std::int64_t intProp(const Object& o, const char* name, std::int64_t def) {
  const Value* v = prop(o, name);
  if (!v) return def;
  if (auto* i = std::get_if<std::int64_t>(v)) return *i;
  if (auto* d = std::get_if<double>(v)) return static_cast<std::int64_t>(*d);
  return def;
}

bool hasProp(const Object& o, const char* name) { return prop(o, name) != nullptr; }

std::string textProp(const Object& o, const char* name) {
  const Value* v = prop(o, name);
  return v ? valueText(*v) : "";
}

/// A constant property by name, whether it is kept as its number or as its text.
std::string constantProp(Desktop& desk, const Object& o, const char* name, const char* group) {
  const Value* v = prop(o, name);
  if (!v) return "";
  if (auto* i = std::get_if<std::int64_t>(v)) return desk.model().constantName(group, *i).value_or("");
  return valueText(*v);
}

std::string fieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::plain: return "plain";
    case FieldKind::list: return "list";
    case FieldKind::dropDown: return "dropDown";
    case FieldKind::radio: return "radio";
    case FieldKind::checkBox: return "checkBox";
    case FieldKind::number: return "number";
  }
  return "plain";
}

/// How each frame style past the plain ones is drawn (DrawnObject::frame).
const char* frameLook(const std::string& style) {
  if (style == "DoubleFrame") return "double";
  if (style == "Inside3DFrame") return "inset";
  if (style == "Outside3DFrame" || style == "Windows3DFrame") return "outset";
  if (style == "Windows3DGroup") return "groove";
  if (style == "ShadowFrame") return "shadow";
  return "";
}

void frameOf(Desktop& desk, const Object& o, DrawnObject& d) {
  std::string style = constantProp(desk, o, "Frame.Style", "FrameStyles");
  if (style == "NoFrame" || style.empty()) return;
  d.stroke = cssColor(intProp(o, "Frame.Color", 0));
  d.strokePx = std::max(1.0, double(intProp(o, "Frame.Thickness", 15)) / kTwipsPerPixel);
  if (style == "DashedFrame") d.dash = "4 2";
  if (style == "DottedFrame") d.dash = "1 2";
  d.frame = frameLook(style);
}

/// A table frame's outline is its grid's: in Grid.Color, doubled or sunken as Grid.GridStyle says.
void gridOf(Desktop& desk, const Object& o, DrawnObject& d) {
  std::string style = constantProp(desk, o, "Grid.GridStyle", "GridStyles");
  if (style == "tfNoGrid") return;
  d.stroke = cssColor(intProp(o, "Grid.Color", 0));
  d.strokePx = 1;
  if (style == "tfDoubleLine" || style == "tfTripleLine") d.frame = "double";
  if (style == "tf3D") d.frame = "inset";
}

void patternOf(Desktop& desk, const Object& o, DrawnObject& d) {
  std::string style = constantProp(desk, o, "Pattern.Style", "PatternStyles");
  if (style == "CrosshatchPattern") d.pattern = "crosshatch";
  if (style == "DiagonalCrosshatchPattern") d.pattern = "diagonal";
  if (style == "HorizontalLinesPattern") d.pattern = "horizontal";
  if (style == "VerticalLinesPattern") d.pattern = "vertical";
  if (style == "DottedPattern") d.pattern = "dotted";
  if (d.pattern.empty()) return;
  d.patternColor = cssColor(intProp(o, "Pattern.Color", 0));
  if (d.patternColor == "none") d.pattern.clear();
}

void styleOf(Desktop& desk, const Object& o, DrawnObject& d) {
  d.fill = hasProp(o, "Color") ? cssColor(intProp(o, "Color", kTransparent)) : "none";
  if (o.cls == "Text" && textProp(o, "Translucent") == "True") d.fill = "none";
  // A record lies over its table frame's outline: one given no colour of its own lets the
  // table frame's fill and outline show.
  if (o.cls == "Record" && !o.isSet("Color")) d.fill = "none";
  patternOf(desk, o, d);

  d.stroke = "none";
  if (hasProp(o, "Frame.Style")) {
    frameOf(desk, o, d);
  } else if (hasProp(o, "Grid.GridStyle")) {
    gridOf(desk, o, d);
  } else if (o.cls == "Line" || o.cls == "Ellipse") {
    // A line is drawn in its Color with Thickness and LineStyle; an ellipse's outline has
    // the Line.* properties and its Color fills it.
    const bool line = o.cls == "Line";
    std::string style = constantProp(desk, o, line ? "LineStyle" : "Line.LineStyle", "LineStyles");
    if (style != "NoLine") {
      d.stroke = cssColor(intProp(o, line ? "Color" : "Line.Color", 0));
      d.strokePx = std::max(1.0, double(intProp(o, line ? "Thickness" : "Line.Thickness", 15)) / kTwipsPerPixel);
      if (style == "DashedLine") d.dash = "4 2";
      if (style == "DottedLine") d.dash = "1 2";
      if (style == "DashDotLine") d.dash = "4 2 1 2";
    }
    if (line) d.fill = "none";
  } else if (o.cls == "Button") {
    d.stroke = "#808080";
    d.strokePx = 1;
  }

  if (hasProp(o, "Font.Typeface")) {
    d.fontFamily = textProp(o, "Font.Typeface");
    d.fixedPitch = fixedPitchFace(d.fontFamily);
    // Points to pixels: 20 twips a point.
    d.fontPx = double(intProp(o, "Font.Size", 10)) * 20.0 / kTwipsPerPixel;
    d.fontColor = cssColor(intProp(o, "Font.Color", 0));
    std::int64_t attrs = intProp(o, "Font.Style", 0);
    d.bold = attrs & 2;
    d.italic = attrs & 4;
    d.underline = attrs & 16;
  }
  std::string align = constantProp(desk, o, "Alignment", "TextAlignment");
  d.align = align == "Right" ? "right" : align == "Center" ? "center" : "left";
}

}  // namespace

bool fixedPitchFace(const std::string& face) {
  // The faces a form of this host may name whose letters all have one width; a browser or SVG
  // viewer without them falls back to its own fixed-pitch face, so columns still line up.
  static const char* const faces[] = {"letter gothic", "courier", "fixedsys", "terminal", "lucida console",
                                      "consolas", "monospace", "andale mono"};
  const std::string f = lower(face);
  for (const char* x : faces)
    if (f.find(x) != std::string::npos) return true;
  return false;
}

std::string cssColor(std::int64_t c) {
  if (c == kTransparent || c < 0) return "none";
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", unsigned(c & 0xff), unsigned((c >> 8) & 0xff),
                unsigned((c >> 16) & 0xff));
  return buf;
}

namespace {

/// What a field shows in design, where it has no value: the table field it is bound to, else
/// its own name, so the designer sees which field is which.
std::string designLabel(const Object& o) {
  const std::string bound = textProp(o, "FieldName");
  return bound.empty() ? o.name : bound;
}

/// Where the grid divides a table frame's columns: they stand one after the other from its
/// record's left edge, each as wide as its ColumnWidth.
std::vector<long> columnLines(Window& w, const Object& frame, long width) {
  long x = 0;
  for (ObjId c : frame.children)
    if (const Object* o = w.find(c); o && o->cls == "Record") {
      x = pointProp(*o, "Position").x;
      break;
    }
  std::vector<long> out;
  for (long cw : frame.columnWidths) {
    x += cw;
    if (x > 0 && x < width) out.push_back(x);
  }
  return out;
}

/// The design grid's step on this page when the window is a form or report in design with
/// ShowGrid on (the form's or the page's own). A report has no GridValue and keeps the host's
/// step of 120 twips; a grid finer than 4 pixels would be a grey wash, and is not drawn.
long designGrid(Window& w, const Object& page) {
  if (w.isTool || w.mode != "design" || !w.formObj) return 0;
  const Object& form = w.formObject();
  if (textProp(form, "ShowGrid") != "True" && textProp(page, "ShowGrid") != "True") return 0;
  const long step = long(intProp(form, "GridValue", 120));
  return step >= 4 * long(kTwipsPerPixel) ? step : 0;
}

/// A report in print view is drawn as the sheet it prints on: its PageSize; (0,0) for any other
/// window, or a host version without page sizes.
Point printSheet(Window& w) {
  if (!w.formObj || w.windowClass() != "ReportPrint") return {};
  return pointProp(w.formObject(), "PageSize");
}

}  // namespace

Box clientBox(Desktop& desk, Window& w) {
  Box b{0, 0, w.place.w, w.place.h};
  if (!w.formObj) return b;
  const Point sheet = printSheet(w);
  b.w = std::max(b.w, sheet.x);
  b.h = std::max(b.h, sheet.y);
  for (ObjId c : w.formObject().children) {
    const Object* page = w.find(c);
    if (!page || page->cls != "Page") continue;
    Point s = pointProp(*page, "Size");
    b.w = std::max(b.w, s.x);
    b.h = std::max(b.h, s.y);
    break;
  }
  (void)desk;
  return b;
}

namespace {

/// One object as drawn inside its container, drawn already (nullptr for the page).
DrawnObject drawOne(Desktop& desk, Window& w, const Object& o, const DrawnObject* parent) {
  DrawnObject d;
  d.id = o.id;
  d.name = o.name;
  d.cls = o.cls;
  Point pos = pointProp(o, "Position");
  Point size = pointProp(o, "Size");
  d.relX = pos.x;
  d.relY = pos.y;
  d.box = {pos.x, pos.y, size.x, size.y};
  d.visible = textProp(o, "Visible") != "False";
  if (parent) {
    d.parent = parent->id;
    d.depth = parent->depth + 1;
    d.box.x += parent->box.x;
    d.box.y += parent->box.y;
    d.visible = d.visible && parent->visible;
    d.fullName = parent->fullName + "." + o.name;
  } else {
    d.fullName = o.name;
  }
  if (o.cls == "Page") {
    const Box c = clientBox(desk, w);
    const Point sheet = printSheet(w);
    d.box = sheet.x > 0 && sheet.y > 0 ? Box{0, 0, sheet.x, sheet.y} : Box{0, 0, c.w, c.h};
    d.gridStep = designGrid(w, o);
  }
  styleOf(desk, o, d);
  d.text = desk.displayedText(w, const_cast<Object&>(o));
  if (o.cls == "Field" && d.text.empty() && w.mode == "design" && !w.isTool) d.text = designLabel(o);
  if (o.cls == "Field") {
    d.fieldKind = fieldKindName(o.kind);
    d.options = o.options;
  }
  if (o.cls == "TableFrame" && d.stroke != "none") d.columnLines = columnLines(w, o, d.box.w);
  if (o.cls == "List") {
    d.lines = o.items;
    d.highlight = o.selection;
    const Object* field = w.find(o.parent);
    d.dropDownList = field && field->cls == "Field" && field->kind == FieldKind::dropDown;
  }
  return d;
}

}  // namespace

std::vector<DrawnObject> drawWindow(Desktop& desk, Window& w) {
  std::vector<DrawnObject> out;
  const std::vector<ObjId> order = desk.objectOrder(w);
  out.reserve(order.size());
  // Containers come before their contents, so a parent's box and visibility are known when
  // its children are reached.
  std::map<ObjId, std::size_t> index;
  for (ObjId id : order) {
    const Object& o = w.objects.at(id);
    auto parent = index.find(o.parent);
    index[id] = out.size();
    out.push_back(drawOne(desk, w, o, parent == index.end() ? nullptr : &out[parent->second]));
  }
  return out;
}

std::vector<DrawnObject> drawSubtree(Desktop& desk, Window& w, ObjId root) {
  // The containers above the root are drawn first, top down, for its box and visibility.
  std::vector<const Object*> above;
  for (const Object* c = w.find(w.objects.at(root).parent); c && c->id != w.formObj; c = w.find(c->parent))
    above.push_back(c);
  std::vector<DrawnObject> chain;
  chain.reserve(above.size());
  for (auto it = above.rbegin(); it != above.rend(); ++it)
    chain.push_back(drawOne(desk, w, **it, chain.empty() ? nullptr : &chain.back()));
  std::vector<DrawnObject> out;
  out.push_back(drawOne(desk, w, w.objects.at(root), chain.empty() ? nullptr : &chain.back()));
  // Depth first, children in order, as objectOrder walks: each object's container is the
  // entry its stack holds.
  std::vector<std::pair<std::size_t, std::size_t>> stack{{0, 0}};
  while (!stack.empty()) {
    auto [at, next] = stack.back();
    const Object& o = w.objects.at(out[at].id);
    if (next >= o.children.size()) {
      stack.pop_back();
      continue;
    }
    ++stack.back().second;
    const DrawnObject parent = out[at];
    out.push_back(drawOne(desk, w, w.objects.at(o.children[next]), &parent));
    stack.emplace_back(out.size() - 1, 0);
  }
  return out;
}

}  // namespace deskside::web
