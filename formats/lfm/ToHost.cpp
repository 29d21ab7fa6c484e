/*
 * Turns a Document into the host's form: run makes a Form holding one Page for the root block, and
 * object maps the blocks below it recursively. The rows of the mapping table drive the properties:
 * fits chooses the rows for a role and class, textOf converts a value, and put stores it when
 * there is a text. The scale and data links are worked out once from the document and shared by
 * all conversions. mappedHostProperties walks the same rows without a document to list what can be
 * set.
 */
#include <algorithm>

#include "formats/lfm/DataLinks.h"
#include "formats/lfm/Fonts.h"
#include "formats/lfm/GridColumns.h"
#include "formats/lfm/Mapping.h"
#include "formats/lfm/MappingTable.h"
#include "formats/lfm/Units.h"

namespace deskside::lfm {

namespace {

// Null for a null name, a missing property or one of another kind, so callers treat these alike.
const Value* integerProp(const Object& o, const char* prop) {
  const Property* p = prop ? o.find(prop) : nullptr;
  return p && p->value.kind == ValueKind::integer ? &p->value : nullptr;
}

bool isFontRow(const PropRow& r) { return std::string_view(r.lcl).substr(0, 5) == "Font."; }

class ToHost {
 public:
  // Keeps a reference to the document, which must outlive the run.
  explicit ToHost(const Document& d) : doc_(d), scale_(scaleOf(d)), links_(d) {}

  HostForm run() {
    const Object& root = doc_.root;
    HostForm f;
    f.title = title(root);
    const Value* x = integerProp(root, "Left");
    const Value* y = integerProp(root, "Top");
    const Value* w = integerProp(root, "Width");
    const Value* h = integerProp(root, "Height");
    // One of the four is enough for a place; those missing count as 0.
    if (x || y || w || h)
      f.place = HostPlace{twips(x), twips(y), twips(w), twips(h)};
    f.dataModel = links_.tables();
    f.form.cls = "Form";
    f.form.name = root.name;
    f.form.origin = root.id;
    f.form.line = root.line;
    f.form.children.push_back(page(root));
    return f;
  }

 private:
  long twips(const Value* v) const { return v ? scale_.twips(v->integer) : 0; }

  // A Caption that is empty or not a string is passed over for the name, and a root without a name
  // shows its class.
  static std::string title(const Object& root) {
    const Property* c = root.find("Caption");
    if (c && c->value.kind == ValueKind::string && !c->value.text.empty()) return c->value.text;
    return root.name.empty() ? root.cls : root.name;
  }

  // The root's own rows are put without a font block, so Font. rows give nothing on the page. The
  // root's font still reaches the children as their parent font.
  HostObject page(const Object& root) {
    HostObject p;
    p.cls = "Page";
    p.line = root.line;
    for (auto r = propRowsBegin(); r != propRowsEnd(); ++r)
      if (fits(*r, rolePage, "Page")) put(p, *r, root, nullptr, false);
    // A form written without its client size has the size of the form itself.
    if (!p.find("Size")) {
      // Can only be decided once the table's rows have been tried. Width 800 and Height 600 at 96
      // ppi give (12000,9000).
      const PropRow whole{"Size", "Width", "Height", Conv::pixelPair, rolePage, nullptr, nullptr};
      put(p, whole, root, nullptr, false);
    }
    const Object* font = fontBlock(root, nullptr);
    for (const Object& c : root.children) p.children.push_back(object(c, font));
    return p;
  }

  HostObject object(const Object& o, const Object* parentFont) {
    const Kind k = kindOf(o);
    HostObject h;
    h.cls = k.hostClass;
    h.foreign = k.foreign;
    h.name = o.name;
    h.origin = o.id;
    h.line = o.line;
    // Serves this object's Font. rows and goes on to its children as their parent font.
    const Object* font = fontBlock(o, parentFont);
    // Several rows may fill one host property. The first that yields a text wins, so table order
    // is precedence; a row without a result leaves the property to a later one.
    for (auto r = propRowsBegin(); r != propRowsEnd(); ++r)
      if (fits(*r, k.role, k.hostClass) && !h.find(r->host)) put(h, *r, o, font, k.autoSize);
    if (k.role & (roleGrid | roleDataGrid)) h.columns = columns(o, k.role == roleDataGrid);
    for (const Object& c : o.children) h.children.push_back(object(c, font));
    return h;
  }

  // Keeps nullopt apart from an empty list: without pixel widths there are no columns to state.
  std::optional<std::vector<long>> columns(const Object& o, bool dataGrid) const {
    auto px = columnPixels(o, dataGrid);
    if (!px) return std::nullopt;
    std::vector<long> tw;
    for (std::int64_t p : *px) tw.push_back(scale_.twips(p));
    return tw;
  }

  void put(HostObject& h, const PropRow& r, const Object& o, const Object* font, bool autoSize) {
    if (auto text = textOf(r, isFontRow(r) ? font : &o, autoSize)) h.set(r.host, std::move(*text));
  }

  /// The host's text of a row's property on block b, nullopt when the file does not give it in a
  /// way the mapping understands (it is then the host's default, and stays in the file as it is).
  std::optional<std::string> textOf(const PropRow& r, const Object* b, bool autoSize) const {
    if (!b) return std::nullopt;
    // Must come before the lookup below: b is a font block here, and fontText reads it by
    // conversion, not by the row's property name.
    if (isFontRow(r)) return fontText(b, r.conv, scale_);
    const Property* p = b->find(r.lcl);
    switch (r.conv) {
      case Conv::pixelPair: {
        const Value* x = integerProp(*b, r.lcl);
        const Value* y = integerProp(*b, r.lcl2);
        // Half a pair is enough, the other half being 0: Left 10 without Top at 96 ppi gives
        // (150,0).
        if (!x && !y) return std::nullopt;
        return "(" + std::to_string(twips(x)) + "," + std::to_string(twips(y)) + ")";
      }
      case Conv::pixels: {
        const Value* v = integerProp(*b, r.lcl);
        return v ? std::optional<std::string>(std::to_string(twips(v))) : std::nullopt;
      }
      case Conv::text:
        if (p && p->value.kind == ValueKind::string) return p->value.text;
        return std::nullopt;
      case Conv::color: {
        const auto c = p ? colorOf(p->value) : std::nullopt;
        return c ? std::optional<std::string>(std::to_string(*c)) : std::nullopt;
      }
      case Conv::logical:
      // The default applies only to rows of the autoSize conversion, and then only for a class
      // that has it on.
      case Conv::autoSize: return logical(p, r.conv == Conv::autoSize && autoSize);
      case Conv::table:
        if (p && p->value.kind == ValueKind::identifier) return links_.tableOf(p->value.text);
        return std::nullopt;
      default: return std::nullopt;
    }
  }

  /// True or False as written; a class whose AutoSize is on unless the file says otherwise is
  /// sized to fit.
  static std::optional<std::string> logical(const Property* p, bool onByDefault) {
    if (p && p->value.kind == ValueKind::identifier) {
      if (sameName(p->value.text, "True")) return "True";
      if (sameName(p->value.text, "False")) return "False";
      return std::nullopt;
    }
    // Only a property that is absent takes the default; one present with an unusable value gives
    // nothing.
    if (!p && onByDefault) return "True";
    return std::nullopt;
  }

  const Document& doc_;
  Scale scale_;
  DataLinks links_;
};

}  // namespace

HostForm toHost(const Document& doc) { return ToHost(doc).run(); }

std::vector<std::string> mappedHostProperties(const std::string& hostClass, bool foreign) {
  std::vector<std::string> out;
  // foreign is tested first, so the class name does not choose the roles of a foreign object.
  const unsigned roles = foreign ? kForeignRoles : hostClass == "Page" ? unsigned(rolePage) : rolesOf(hostClass);
  for (auto r = propRowsBegin(); r != propRowsEnd(); ++r) {
    if (!fits(*r, roles, hostClass)) continue;
    // Rows sharing a host property list it once, at the place of the first.
    if (std::find(out.begin(), out.end(), r->host) == out.end()) out.push_back(r->host);
  }
  return out;
}

}  // namespace deskside::lfm
