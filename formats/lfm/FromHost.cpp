#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <vector>

#include "formats/lfm/DataLinks.h"
#include "formats/lfm/Fonts.h"
#include "formats/lfm/GridColumns.h"
#include "formats/lfm/Mapping.h"
#include "formats/lfm/MappingTable.h"
#include "formats/lfm/Units.h"

namespace deskside::lfm {

namespace {

struct Pair {
  long x = 0, y = 0;
};

std::optional<std::int64_t> integerText(std::string_view s) {
  std::int64_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<Pair> pointText(const std::string& s) {
  const auto comma = s.find(',');
  if (s.size() < 5 || s.front() != '(' || s.back() != ')' || comma == std::string::npos) return std::nullopt;
  auto x = integerText(std::string_view(s).substr(1, comma - 1));
  auto y = integerText(std::string_view(s).substr(comma + 1, s.size() - comma - 2));
  if (!x || !y) return std::nullopt;
  return Pair{long(*x), long(*y)};
}

bool isFontRow(const PropRow& r) { return std::string_view(r.lcl).substr(0, 5) == "Font."; }

/// Whether the host's property differs from what reading the file gave it.
bool changed(const HostObject& now, const HostObject& was, std::string_view prop) {
  const HostProp* n = now.find(prop);
  if (!n) return false;
  const HostProp* b = was.find(prop);
  return b ? n->text != b->text : !n->isDefault;
}

/// A name a component can have: letters, digits and _ of the host's name, not starting with a
/// digit; "" when nothing is left (a noise name of digits alone).
std::string pascalName(const std::string& host) {
  std::string out;
  for (char c : host)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') out += c;
  if (!out.empty() && out[0] >= '0' && out[0] <= '9') out.clear();
  return out;
}

const HostObject* pageOf(const HostObject& form) {
  for (const HostObject& c : form.children)
    if (c.cls == "Page") return &c;
  return nullptr;
}

/// Parts of the host's form that are the host's own and stand in no file: a table frame's
/// record and a field's list.
bool hostOnly(const HostObject& h) { return !h.foreign && (h.cls == "Record" || h.cls == "List"); }

class FromHost {
 public:
  /// noting: whether each change is recorded, or the document alone is wanted.
  FromHost(Document d, const HostForm& now, bool noting)
      : out_(std::move(d)), now_(now), was_(toHost(out_)), scale_(scaleOf(out_)), sources_(out_), log_(noting) {
    was_by_id_.resize(std::size_t(highestId(out_.root)) + 1);
    parent_of_.resize(was_by_id_.size());
    seen_.resize(was_by_id_.size());
    index(was_.form);
    parents(out_.root);
  }

  Written run() {
    const HostObject* nowPage = pageOf(now_.form);
    const HostObject* wasPage = pageOf(was_.form);
    const std::size_t pages = std::count_if(now_.form.children.begin(), now_.form.children.end(),
                                            [](const HostObject& c) { return c.cls == "Page"; });
    if (!nowPage || pages != 1) fail(out_.root.line, "a Lazarus form has one page, and this form has " + std::to_string(pages));
    formLevel();
    const Kind page{rolePage, "Page", false, false};
    for (auto r = propRowsBegin(); r != propRowsEnd(); ++r)
      if (fits(*r, rolePage, "Page")) writeRow(out_.root, page, *r, *nowPage, *wasPage, nullptr, false);
    followClientSize(*nowPage, *wasPage);
    children(nowPage->children, out_.root, fontBlock(out_.root, nullptr));
    removeUnseen(out_.root);
    sources_.namesChanged();
    dataModel();
    for (const std::string& name : sources_.make()) log_.note(*out_.root.findObject(name), "object", "", "added");
    return {std::move(out_), log_.changes()};
  }

 private:
  [[noreturn]] void fail(long line, const std::string& why) const { throw LfmError(out_.file, line, why); }

  void index(const HostObject& h) {
    if (known(h.origin)) was_by_id_[std::size_t(h.origin)] = &h;
    for (const HostObject& c : h.children) index(c);
  }

  void parents(const Object& o) {
    for (const Object& c : o.children) {
      if (known(c.id)) parent_of_[std::size_t(c.id)] = o.id;
      parents(c);
    }
  }

  void formLevel() {
    Object& root = out_.root;
    if (now_.title != was_.title) log_.put(root, "Caption", Value::ofString(now_.title));
    if (!now_.place) return;
    const HostPlace was = was_.place.value_or(HostPlace{});
    const HostPlace& now = *now_.place;
    const std::pair<const char*, std::pair<long, long>> sides[] = {
        {"Left", {was.x, now.x}}, {"Top", {was.y, now.y}}, {"Width", {was.w, now.w}}, {"Height", {was.h, now.h}}};
    for (const auto& [prop, values] : sides)
      if (!was_.place || values.first != values.second) pixels(root, prop, values.second);
  }

  /// The form's own Width and Height grow and shrink with its client area (the host's page),
  /// unless the window's size changed too: the component library takes a form's size from
  /// Width and Height, and its client size follows from them.
  void followClientSize(const HostObject& nowPage, const HostObject& wasPage) {
    const HostProp* n = nowPage.find("Size");
    const HostProp* b = wasPage.find("Size");
    const auto now = n ? pointText(n->text) : std::nullopt;
    const auto was = b ? pointText(b->text) : std::nullopt;
    if (!now || !was || (now_.place && was_.place && (now_.place->w != was_.place->w || now_.place->h != was_.place->h)))
      return;
    const std::pair<const char*, std::int64_t> sides[] = {
        {"Width", scale_.pixels(now->x) - scale_.pixels(was->x)}, {"Height", scale_.pixels(now->y) - scale_.pixels(was->y)}};
    for (const auto& [prop, delta] : sides) {
      const Property* p = out_.root.find(prop);
      if (delta == 0 || !p || p->value.kind != ValueKind::integer) continue;
      log_.put(out_.root, prop, Value::ofInteger(p->value.integer + delta), "as its client area");
    }
  }

  void pixels(Object& o, const char* prop, long twips) {
    log_.put(o, prop, Value::ofInteger(scale_.pixels(twips)), log_.noting() ? scale_.pixelNote(twips) : std::string());
  }

  void children(const std::vector<HostObject>& list, Object& parent, const Object* parentFont) {
    std::vector<const HostObject*> fresh;
    // The blocks of this container by id: an object is almost always where it was, and looking
    // each one up in the whole document made a form of many objects take minutes. Nothing is
    // added to this container before the loop ends, so the pointers hold.
    std::unordered_map<int, Object*> here;
    for (Object& c : parent.children)
      if (!c.removed) here.emplace(c.id, &c);
    for (const HostObject& h : list) {
      if (hostOnly(h)) continue;
      const HostObject* was = known(h.origin) ? was_by_id_[std::size_t(h.origin)] : nullptr;
      Object* o = nullptr;
      if (was) {
        auto mine = here.find(h.origin);
        o = mine != here.end() ? mine->second : out_.root.byId(h.origin);
      }
      if (!o) {
        fresh.push_back(&h);
        continue;
      }
      if (parent_of_[std::size_t(h.origin)] != parent.id)
        fail(o->line, labelOf(*o) + " was moved into another container; a move is not written into a form file");
      seen_[std::size_t(h.origin)] = true;
      update(*o, h, *was, parentFont);
      children(h.children, *o, fontBlock(*o, parentFont));
    }
    for (const HostObject* h : fresh) create(parent, *h, parentFont);
  }

  void update(Object& o, const HostObject& h, const HostObject& was, const Object* parentFont) {
    if (const std::string name = pascalName(h.name); !name.empty() && h.name == name && !sameName(name, o.name)) {
      log_.note(o, "name", o.name, name);
      sources_.renamed(o.name, name);
      o.rename(name);
    }
    const Kind k = kindOf(o);
    const Object* font = fontBlock(o, parentFont);
    for (auto r = propRowsBegin(); r != propRowsEnd(); ++r)
      if (fits(*r, k.role, k.hostClass)) writeRow(o, k, *r, h, was, font, false);
    if (!(k.role & (roleDataField | roleDataGrid)))
      for (const char* bound : {"FieldName", "TableName"})
        if (changed(h, was, bound))
          fail(o.line, labelOf(o) + " is a " + o.cls + ", which cannot be bound to a table's field; a data-aware "
                       "control (TDBEdit, TDBMemo, TDBComboBox...) can");
    if ((k.role & (roleGrid | roleDataGrid)) && was.columns && h.columns && *h.columns != *was.columns)
      columns(o, k.role == roleDataGrid, *was.columns, *h.columns);
  }

  void columns(Object& o, bool dataGrid, const std::vector<long>& was, const std::vector<long>& now) {
    std::vector<std::int64_t> wasPx, px;
    std::vector<std::string> notes;
    for (long w : was) wasPx.push_back(scale_.pixels(w));
    for (long w : now) {
      px.push_back(scale_.pixels(w));
      notes.push_back(log_.noting() ? scale_.pixelNote(w) : std::string());
    }
    if (!writeColumnPixels(o, dataGrid, wasPx, px, notes, log_))
      fail(o.line, "the columns of " + labelOf(o) + " come from its data set, and only one width for them all "
                   "(DefaultColWidth) can be written, not " + std::to_string(px.size()) + " different ones");
  }

  /// Writes one row's property when the host changed it. A block kept as its own class gets only
  /// the properties it has lines for: the file alone knows which properties such a class has.
  void writeRow(Object& o, const Kind& k, const PropRow& r, const HostObject& h, const HostObject& was,
                const Object* font, bool fresh) {
    if (!changed(h, was, r.host) && !(fresh && offByLine(h, k, r))) return;
    const bool presentOnly = k.foreign && !fresh;
    if (presentOnly && !o.find(r.lcl) && !(r.lcl2 && o.find(r.lcl2))) return;
    const std::string& text = h.find(r.host)->text;
    if (isFontRow(r)) return writeFont(o, r, text, font);
    switch (r.conv) {
      case Conv::pixelPair: {
        const auto p = pointText(text);
        const HostProp* b = was.find(r.host);
        const auto q = b ? pointText(b->text) : std::nullopt;
        if (!p) return;
        if ((!q || q->x != p->x) && (!presentOnly || o.find(r.lcl))) pixels(o, r.lcl, p->x);
        if ((!q || q->y != p->y) && (!presentOnly || o.find(r.lcl2))) pixels(o, r.lcl2, p->y);
        return;
      }
      case Conv::pixels:
        if (auto v = integerText(text)) pixels(o, r.lcl, long(*v));
        return;
      case Conv::text: return log_.put(o, r.lcl, Value::ofString(text));
      case Conv::color:
        if (auto v = integerText(text)) log_.put(o, r.lcl, colorValue(*v));
        return;
      case Conv::logical:
      case Conv::autoSize: return log_.put(o, r.lcl, Value::ofIdentifier(text == "True" ? "True" : "False"));
      case Conv::table:
        if (text.empty()) return log_.remove(o, r.lcl);
        return log_.put(o, r.lcl, Value::ofIdentifier(sources_.sourceFor(text)));
      default: return;
    }
  }

  /// Whether a new block must say AutoSize = False although that is the host's default: a
  /// label or a single-line edit without the line sizes to fit.
  static bool offByLine(const HostObject& h, const Kind& k, const PropRow& r) {
    if (r.conv != Conv::autoSize || !k.autoSize) return false;
    const HostProp* n = h.find(r.host);
    return n && n->text == "False";
  }

  void writeFont(Object& o, const PropRow& r, const std::string& text, const Object* font) {
    takeOverFont(o, font, log_);
    if (r.conv == Conv::fontName) return log_.put(o, r.lcl, Value::ofString(text));
    const auto v = integerText(text);
    if (!v) return;
    if (r.conv == Conv::fontStyle) return log_.put(o, r.lcl, Value::ofSet(fontStyleElements(*v)));
    if (r.conv == Conv::color) return log_.put(o, r.lcl, colorValue(*v));
    const Property* height = o.find("Font.Height");
    if (height && height->value.kind == ValueKind::integer && !o.find("Font.Size"))
      return log_.put(o, "Font.Height", Value::ofInteger(scale_.height(*v, height->value.integer < 0)),
                      log_.noting() ? scale_.heightNote(*v) : std::string());
    log_.put(o, "Font.Size", Value::ofInteger(*v));
  }

  void create(Object& parent, const HostObject& h, const Object* parentFont) {
    if (hostOnly(h)) return;
    const HostProp* table = h.find("TableName");
    const auto size = h.find("Size") ? pointText(h.find("Size")->text) : std::nullopt;
    const Counterpart cp = h.foreign ? Counterpart{h.cls.c_str(), nullptr}
                                     : counterpartOf(h.cls, table && !table->text.empty() && !table->isDefault,
                                                     !h.children.empty(), size && size->y > size->x);
    if (!cp.lcl)
      fail(0, "the " + h.cls + " " + h.name + " has no counterpart in a Lazarus form, so the form cannot be written as one");
    const std::string stem = pascalName(h.name).empty() ? std::string(cp.lcl).substr(1) : pascalName(h.name);
    Object& n = parent.addChild(sources_.unusedName(stem, !pascalName(h.name).empty()), cp.lcl);
    log_.note(n, "object", "", "added");
    if (cp.shape) n.set(variantProperty(cp.lcl), Value::ofIdentifier(cp.shape));
    const Kind k = kindOf(n);
    const HostObject none;
    const Object* font = fontBlock(n, parentFont);
    for (auto r = propRowsBegin(); r != propRowsEnd(); ++r)
      if (fits(*r, k.role, k.hostClass)) writeRow(n, k, *r, h, none, font, true);
    if ((k.role & (roleGrid | roleDataGrid)) && h.columns) {
      // A new data grid lists its columns: its data set's fields are not known here.
      if (k.role == roleDataGrid) {
        Value items;
        items.kind = ValueKind::collection;
        items.entries.resize(h.columns->size());
        n.set("Columns", std::move(items));
      }
      columns(n, k.role == roleDataGrid, {}, *h.columns);
    }
    for (const HostObject& c : h.children) create(n, c, font);
  }

  /// Blocks whose objects the host no longer has lose their lines.
  void removeUnseen(Object& o) {
    for (Object& c : o.children) {
      if (!c.id || c.removed) continue;
      if (known(c.id) && seen_[std::size_t(c.id)]) {
        removeUnseen(c);
        continue;
      }
      log_.note(c, "object", "present", "removed");
      c.removed = true;
    }
  }

  /// Tables added to the form's data model get a data source each.
  void dataModel() {
    for (const std::string& t : now_.dataModel) {
      bool known = false;
      for (const std::string& w : was_.dataModel) known = known || sameName(w, t);
      if (!known) sources_.sourceFor(t);
    }
  }

  Document out_;
  const HostForm& now_;
  const HostForm was_;
  const Scale scale_;
  DataSourcesMade sources_;
  ChangeLog log_;
  static int highestId(const Object& o) {
    int most = o.id;
    for (const Object& c : o.children) most = std::max(most, highestId(c));
    return most;
  }

  /// Whether an id can be one of the document's blocks, so that the tables below, indexed by
  /// id, hold it.
  bool known(int id) const { return id > 0 && std::size_t(id) < was_by_id_.size(); }

  // By block id: the host object read from it, its container's id, whether the host still has it.
  std::vector<const HostObject*> was_by_id_;
  std::vector<int> parent_of_;
  std::vector<bool> seen_;
};

}  // namespace

Written fromHost(const Document& doc, const HostForm& now) { return FromHost(doc, now, true).run(); }

Document writtenDocument(Document doc, const HostForm& now) { return FromHost(std::move(doc), now, false).run().doc; }

}  // namespace deskside::lfm
