/*
 * Reads and writes properties that are worked out from an object, its window or its list. findRow
 * picks a row of kRows by property id and class, and the row's functions then work on the RowCall
 * they are given. A reader gives back a value or a fault; a writer gives back a fault, or nullopt
 * once the change is made. Writers that check their input themselves do so before they change
 * anything, so a refused write leaves the object as it was. Some rows only pass the call on to
 * another property, as Value does for a Text or List object.
 */
#include "desktop/model/PropertyRows.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "desktop/model/Objects.h"
#include "desktop/model/ValueTexts.h"
#include "frame/Text.h"

namespace deskside {

namespace {

using Fault = std::optional<PropertyFault>;
using Kind = PropertyFault::Kind;

// ---------------------------------------------------------------- what rows give back

/// The ids of the names the rows read and write themselves.
struct Ids {
  PropId currentColumn = knownProperty("CurrentColumn"), format = knownProperty("Format.NumberFormat"),
         listValue = knownProperty("list.value"), size = knownProperty("Size"), text = knownProperty("Text"),
         value = knownProperty("Value");
};
const Ids& ids() {
  // Made at the first call and kept. knownProperty throws for a name the host does not know, so a
  // misspelt name in Ids shows up here.
  static const Ids i;
  return i;
}

PropertyRead text(std::string s) { return found(Value{std::move(s)}); }
PropertyRead whole(std::int64_t n) { return found(Value{n}); }
PropertyRead logical(bool b) { return found(Value{b}); }
/// A reference to another object is its full name; "" when there is none.
PropertyRead reference(Window& w, const Object* other) { return text(other ? fullName(w, *other) : ""); }

Fault fault(const RowCall& c, Kind kind) { return PropertyFault::of(kind, c.name, c.o.name); }
Fault invalid(const RowCall& c, const PropertyInput& in, std::string why) {
  return PropertyFault{Kind::invalidValue, c.name, c.o.name, in.text(), std::move(why), 0};
}

/// A table frame's current column, 0 when it has none.
long currentColumn(const Object& o) {
  // Only a stored 64-bit integer counts; a value of another type reads as no current column. 0 is
  // free to mean none because columns are numbered from 1.
  const Value* v = o.storedOrDefault(ids().currentColumn);
  const auto* n = v ? std::get_if<std::int64_t>(v) : nullptr;
  return n ? long(*n) : 0;
}

// ---------------------------------------------------------------- the object and its place

PropertyRead readName(const RowCall& c) { return text(c.o.name); }
Fault writeName(const RowCall& c, const PropertyInput& in) {
  const std::string& t = in.text();
  if (isBlank(t) || t.find('.') != std::string::npos) return invalid(c, in, "a name must not be blank or hold a \".\"");
  c.o.name = t;
  // Must follow the change of name: what the window has kept by name was worked out from the old
  // one.
  c.w.names.invalidate();
  return std::nullopt;
}
PropertyRead readClass(const RowCall& c) {
  // A form or report object's class follows its window's view: "FormData" while the form
  // runs, "ReportPrint" or "ReportData" while the report does, as Form.className() says.
  return text(c.o.id == c.w.formObj ? c.w.windowClass() : c.o.cls);
}
PropertyRead readFullName(const RowCall& c) { return reference(c.w, &c.o); }
PropertyRead readTitle(const RowCall& c) { return text(c.w.title); }
// The title is the window's, so a write through one object is what the others in that window read
// next.
Fault writeTitle(const RowCall& c, const PropertyInput& in) {
  c.w.title = in.text();
  return std::nullopt;
}
PropertyRead readContainer(const RowCall& c) { return reference(c.w, c.w.find(c.o.parent)); }
PropertyRead readFirst(const RowCall& c) {
  return reference(c.w, c.o.children.empty() ? nullptr : c.w.find(c.o.children.front()));
}
// Only the sign of step counts. With children 4, 7, 9, the next of 7 is 9, while the previous of 4
// and the next of 9 are "", as is either one for an object whose parent is not found.
PropertyRead sibling(const RowCall& c, int step) {
  const Object* p = c.w.find(c.o.parent);
  if (!p) return reference(c.w, nullptr);
  const auto it = std::find(p->children.begin(), p->children.end(), c.o.id);
  if (step > 0) return reference(c.w, it + 1 < p->children.end() ? c.w.find(*(it + 1)) : nullptr);
  return reference(c.w, it != p->children.begin() ? c.w.find(*(it - 1)) : nullptr);
}
PropertyRead readNext(const RowCall& c) { return sibling(c, 1); }
PropertyRead readPrev(const RowCall& c) { return sibling(c, -1); }
PropertyRead readOwner(const RowCall& c) {
  // Walks outward, so the nearest table frame or multi-record wins when they are nested. With none
  // around the object, the owner is its direct container, the same answer as ContainerName.
  for (const Object* o = c.w.find(c.o.parent); o; o = c.w.find(o->parent))
    if (o->cls == "TableFrame" || o->cls == "MultiRecord") return reference(c.w, o);
  return reference(c.w, c.w.find(c.o.parent));
}
PropertyRead readNoObject(const RowCall& c) { return reference(c.w, nullptr); }
PropertyRead readFullSize(const RowCall& c) { return c.props.read(c.w, c.o, ids().size, "Size"); }

// ---------------------------------------------------------------- selection and focus

PropertyRead readSelect(const RowCall& c) {
  return logical(std::find(c.w.selection.begin(), c.w.selection.end(), c.o.id) != c.w.selection.end());
}
Fault writeSelect(const RowCall& c, const PropertyInput& in) {
  const auto on = in.logical();
  if (!on) return invalid(c, in, "True or False is expected");
  // Searched from the end, where a newly selected object is, and where a handler that clears
  // a long selection object by object from its end finds and removes each at once.
  auto& sel = c.w.selection;
  const auto it = std::find(sel.rbegin(), sel.rend(), c.o.id);
  // An object already selected is not added again and keeps its place in the order, so an id
  // stands in the selection once.
  if (*on && it == sel.rend()) sel.push_back(c.o.id);
  // A reverse iterator's base() is one element further on, hence the step first: to remove 8 from
  // 3, 8, 5, it.base() stands at 5 and next(it).base() at 8.
  if (!*on && it != sel.rend()) sel.erase(std::next(it).base());
  return std::nullopt;
}
PropertyRead readFocus(const RowCall& c) { return logical(c.w.focus == c.o.id); }
PropertyRead readArrived(const RowCall& c) {
  // Climbs from the focused object, so the object with the focus and the containers around it all
  // read True. With no focused object to be found the loop does not run and the answer is False.
  for (const Object* o = c.w.find(c.w.focus); o; o = c.w.find(o->parent))
    if (o->id == c.o.id) return logical(true);
  return logical(false);
}

// ---------------------------------------------------------------- values

PropertyRead readTextValue(const RowCall& c) { return c.props.read(c.w, c.o, ids().text, "Text"); }
Fault writeTextValue(const RowCall& c, const PropertyInput& in) {
  c.props.updated(c.w);
  c.props.put(c.w, c.o, ids().text, Value{in.text()});
  return std::nullopt;
}
PropertyRead readListValue(const RowCall& c) { return c.props.read(c.w, c.o, ids().listValue, "list.value"); }
Fault writeListValue(const RowCall& c, const PropertyInput& in) {
  return c.props.write(c.w, c.o, ids().listValue, "list.value", in);
}
PropertyRead readValue(const RowCall& c) {
  const Value* stored = c.o.storedOrDefault(ids().value);
  std::string v = stored ? valueText(*stored) : "";
  // The comparison is exact, which works because writeValue stores "True" in that one spelling. A
  // check box with no value, or with other text, reads False.
  if (c.o.kind == FieldKind::checkBox) return logical(v == "True");
  return text(std::move(v));
}
/// A field's value as its kind takes it: a check box True or False, a number field a number
/// or nothing.
Fault writeValue(const RowCall& c, const PropertyInput& in) {
  // The value is stored as text in one spelling: "TRUE" for a check box becomes "True", and a
  // number is written out again by numberText. A blank clears a number field but is refused for a
  // check box.
  Value v;
  if (c.o.kind == FieldKind::checkBox) {
    const auto b = in.logical();
    if (!b) return invalid(c, in, "True or False is expected");
    v = Value{std::string(*b ? "True" : "False")};
  } else if (c.o.kind == FieldKind::number && !in.blank()) {
    const auto d = in.number();
    if (!d) return invalid(c, in, "a number is expected");
    v = Value{numberText(*d)};
  } else if (c.o.kind == FieldKind::number) {
    v = Value{std::string()};
  } else {
    v = Value{in.text()};
  }
  c.props.put(c.w, c.o, ids().value, std::move(v));
  c.props.assigned(c.w, c.o);
  return std::nullopt;
}
PropertyRead readNumberFormat(const RowCall& c) {
  const Value* f = c.o.storedOrDefault(ids().format);
  return text(f ? valueText(*f) : "");
}
Fault writeNumberFormat(const RowCall& c, const PropertyInput& in) {
  c.props.put(c.w, c.o, ids().format, Value{in.text()});
  c.props.updated(c.w);
  return std::nullopt;
}

// ---------------------------------------------------------------- a table frame's columns

PropertyRead readColumns(const RowCall& c) { return whole(std::int64_t(c.o.columnWidths.size())); }
Fault writeColumns(const RowCall& c, const PropertyInput& in) {
  const auto d = in.number();
  // The limits are checked before rounding, so 255.4 is refused while 2.5 becomes 3.
  if (!d || *d < 0 || *d > 255) return invalid(c, in, "a column count from 0 to 255 is expected");
  // Shrinking drops widths from the end; added columns start 1440 twips wide. CurrentColumn is not
  // adjusted, so it can point past the last column afterwards.
  c.o.columnWidths.resize(std::size_t(std::lround(*d)), 1440);
  return std::nullopt;
}
PropertyRead readColumnWidth(const RowCall& c) {
  const long cur = currentColumn(c.o);
  // The upper check matters after NCols was reduced: with CurrentColumn 5 and three columns left,
  // the width reads 0 instead of reaching beyond the vector.
  return whole(cur >= 1 && cur <= long(c.o.columnWidths.size()) ? c.o.columnWidths[cur - 1] : 0);
}
Fault writeColumnWidth(const RowCall& c, const PropertyInput& in) {
  const auto d = in.number();
  if (!d || *d < 0 || !fitsLong(*d)) return invalid(c, in, "a width in twips is expected");
  const long cur = currentColumn(c.o);
  // Where a read answers 0, a write has no width to change and gives a fault. Only the width is
  // set here; moving the fields is the work of layColumns.
  if (cur < 1 || cur > long(c.o.columnWidths.size())) return fault(c, Kind::noCurrentColumn);
  c.o.columnWidths[cur - 1] = std::lround(*d);
  return std::nullopt;
}
Fault writeCurrentColumn(const RowCall& c, const PropertyInput& in) {
  const auto d = in.number();
  if (!d || *d < 1 || *d > double(c.o.columnWidths.size())) return invalid(c, in, "no such column");
  // Stored as a 64-bit integer because currentColumn() accepts no other type.
  c.props.put(c.w, c.o, ids().currentColumn, Value{std::int64_t(std::lround(*d))});
  return std::nullopt;
}

// ---------------------------------------------------------------- the list object of a field

/// The list behind the object, or the fault of an object without one.
Object* listOrFault(const RowCall& c, PropertyRead& r) {
  // r is filled only when there is no list, so a caller that gets nullptr can return r as it is.
  Object* l = listOf(c.w, c.o);
  if (!l) r.fault = fault(c, Kind::noList);
  return l;
}
PropertyRead readListCount(const RowCall& c) {
  PropertyRead r;
  const Object* l = listOrFault(c, r);
  return l ? whole(std::int64_t(l->items.size())) : r;
}
PropertyRead readListSelection(const RowCall& c) {
  PropertyRead r;
  const Object* l = listOrFault(c, r);
  return l ? whole(l->selection) : r;
}
PropertyRead readListLine(const RowCall& c) {
  PropertyRead r;
  const Object* l = listOrFault(c, r);
  if (!l) return r;
  // The selection may be 0 for no line, or one past the last line, where writeListLine appends;
  // both read as "".
  return text(l->selection >= 1 && l->selection <= long(l->items.size()) ? l->items[l->selection - 1] : "");
}
/// The list's line count or selection from a whole-number text.
using ListChange = Fault (*)(const RowCall&, Object& list, long n, const PropertyInput& in);
// Keeps one order for both writers: find the list, demand a whole number, let apply check its
// range and make the change, and count a display update only if it succeeded.
Fault listWrite(const RowCall& c, const PropertyInput& in, ListChange apply) {
  Object* l = listOf(c.w, c.o);
  if (!l) return fault(c, Kind::noList);
  const auto n = in.whole();
  if (!n) return invalid(c, in, "a whole number is expected");
  if (Fault f = apply(c, *l, *n, in)) return f;
  c.props.updated(c.w);
  return std::nullopt;
}
Fault writeListCount(const RowCall& c, const PropertyInput& in) {
  return listWrite(c, in, [](const RowCall& c, Object& l, long n, const PropertyInput& in) -> Fault {
    if (n < 0) return invalid(c, in, "a count cannot be negative");
    l.items.resize(std::size_t(n));
    // One past the end stays a valid selection. Cutting a list to 2 lines turns selection 5 into
    // 2, but leaves 3 alone.
    if (l.selection > n + 1) l.selection = n == 0 ? 0 : n;
    return std::nullopt;
  });
}
Fault writeListSelection(const RowCall& c, const PropertyInput& in) {
  return listWrite(c, in, [](const RowCall& c, Object& l, long n, const PropertyInput&) -> Fault {
    // 0 selects nothing, and one past the last line is allowed so that the next write of
    // list.value can add a line there.
    if (n < 0 || n > long(l.items.size()) + 1)
      return PropertyFault{Kind::cannotSelectLine, c.name, l.name, {}, {}, n};
    l.selection = n;
    return std::nullopt;
  });
}
Fault writeListLine(const RowCall& c, const PropertyInput& in) {
  Object* l = listOf(c.w, c.o);
  if (!l) return fault(c, Kind::noList);
  const long n = long(l->items.size());
  if (l->selection == n + 1) {
    l->items.push_back(in.text());
  } else if (l->selection >= 1 && l->selection <= n) {
    l->items[l->selection - 1] = in.text();
  } else {
    return PropertyFault{Kind::noLineSelected, c.name, l->name, {}, {}, 0};
  }
  c.props.updated(c.w);
  return std::nullopt;
}

// A row for one class comes before the row of the same name for every class.
const PropertyRow kRows[] = {
    {"list.count", {}, true, readListCount, writeListCount},
    {"list.selection", {}, true, readListSelection, writeListSelection},
    {"list.value", {}, true, readListLine, writeListLine},
    {"Format.NumberFormat", {}, true, readNumberFormat, writeNumberFormat},
    {"Value", "Text", true, readTextValue, writeTextValue},
    {"Value", "List", false, readListValue, writeListValue},
    {"Value", {}, false, readValue, writeValue},
    {"Name", {}, false, readName, writeName},
    {"Class", {}, false, readClass, nullptr},
    {"FullName", {}, false, readFullName, nullptr},
    {"Title", {}, false, readTitle, writeTitle},
    {"ContainerName", {}, false, readContainer, nullptr},
    {"Manager", {}, false, readContainer, nullptr},
    {"First", {}, false, readFirst, nullptr},
    {"Next", {}, false, readNext, nullptr},
    {"Prev", {}, false, readPrev, nullptr},
    {"Owner", {}, false, readOwner, nullptr},
    {"NextTabStop", {}, false, readNoObject, nullptr},
    {"FullSize", {}, false, readFullSize, nullptr},
    {"Select", {}, false, readSelect, writeSelect},
    {"Focus", {}, false, readFocus, nullptr},
    {"Arrived", {}, false, readArrived, nullptr},
    {"NCols", "TableFrame", false, readColumns, writeColumns},
    {"ColumnWidth", "TableFrame", false, readColumnWidth, writeColumnWidth},
    {"CurrentColumn", "TableFrame", false, nullptr, writeCurrentColumn},
};

}  // namespace

const PropertyRow* findRow(PropId id, const std::string& cls) {
  // The rows of each id in the table's order, made once: most ids have none.
  static const std::vector<std::vector<const PropertyRow*>> byId = [] {
    std::vector<std::vector<const PropertyRow*>> t(propertyCount());
    // Table order is kept within an id, which findRow relies on. The pointers stay good because
    // kRows is a static array.
    for (const PropertyRow& r : kRows) t[knownProperty(r.name)].push_back(&r);
    return t;
  }();
  if (id >= byId.size()) return nullptr;
  // The first match wins, so a row for every class placed before a class's own row would hide it.
  // Value finds its own row for "Text" and "List" and the general one for other classes; NCols
  // finds none outside "TableFrame".
  for (const PropertyRow* r : byId[id])
    if (r->cls.empty() || cls == r->cls) return r;
  return nullptr;
}

}  // namespace deskside
