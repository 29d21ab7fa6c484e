/*
 * Pairs component classes, properties, colours and font styles with the host's in constant tables,
 * and answers lookups over them. A lookup that returns one row, name or value scans from the top
 * and takes the first match, so the order of rows matters. kindOf turns a block into a role and
 * host class, and fits uses those two to pick the property rows that apply. Colours and styles
 * convert both ways, and counterpartOf picks the class for an object made in the host. Nothing
 * here changes state.
 */
#include "formats/lfm/MappingTable.h"

#include <vector>

#include "formats/lfm/Document.h"

namespace deskside::lfm {

namespace {

// AutoSize's defaults are the component library's: labels and single-line edits size to fit,
// memos, buttons, panels and pictures do not.
const ClassRow kClasses[] = {
    {"TLabel", roleText, "Text", true},
    {"TStaticText", roleText, "Text", false},
    {"TEdit", roleField, "Field", true},
    {"TMaskEdit", roleField, "Field", true},
    {"TSpinEdit", roleField, "Field", true},
    {"TFloatSpinEdit", roleField, "Field", true},
    {"TMemo", roleField, "Field", false},
    {"TComboBox", roleField, "Field", true},
    {"TDBEdit", roleDataField, "Field", true},
    {"TDBMemo", roleDataField, "Field", false},
    {"TDBComboBox", roleDataField, "Field", true},
    {"TDBLookupComboBox", roleDataField, "Field", true},
    {"TDBText", roleDataField, "Field", true},
    {"TButton", roleButton, "Button", false},
    {"TBitBtn", roleButton, "Button", false},
    {"TSpeedButton", roleButton, "Button", false},
    {"TPanel", roleContainer, "Box", false},
    {"TGroupBox", roleContainer, "Box", false},
    {"TShape", roleShape, "Box", false},
    {"TBevel", roleBevel, "Box", false},
    {"TStringGrid", roleGrid, "TableFrame", false},
    {"TDrawGrid", roleGrid, "TableFrame", false},
    {"TDBGrid", roleDataGrid, "TableFrame", false},
    {"TImage", roleGraphic, "Bitmap", false},
    {"TDBImage", roleGraphic, "Bitmap", false},
    {"TDataSource", roleDataSource, nullptr, false},
};

// All rows of one class must name the same property, because variantProperty reads it from the
// first of them. A value not listed, such as stRectangle, leaves the class its usual host class.
const VariantRow kVariants[] = {
    {"TShape", "Shape", "stEllipse", "Ellipse"},  {"TShape", "Shape", "stCircle", "Ellipse"},
    {"TBevel", "Shape", "bsTopLine", "Line"},     {"TBevel", "Shape", "bsBottomLine", "Line"},
    {"TBevel", "Shape", "bsLeftLine", "Line"},    {"TBevel", "Shape", "bsRightLine", "Line"},
};

// Every role but rolePage, whose Size comes from ClientWidth and ClientHeight and which has no
// Position.
constexpr unsigned kGeometryRoles = kControlRoles | kForeignRoles;
// Shapes are left out because their Color comes from Brush.Color.
constexpr unsigned kColorRoles = kFontRoles | roleContainer | roleGrid | roleDataGrid;
constexpr unsigned kSizeToFitRoles = kFontRoles | roleContainer | roleGraphic;

// The first row that fits an object's role and host class is the one that maps the property.
const PropRow kProps[] = {
    {"Position", "Left", "Top", Conv::pixelPair, kGeometryRoles, nullptr, nullptr},
    {"Size", "Width", "Height", Conv::pixelPair, kGeometryRoles, nullptr, nullptr},
    {"Size", "ClientWidth", "ClientHeight", Conv::pixelPair, rolePage, nullptr, nullptr},
    {"Color", "Color", nullptr, Conv::color, rolePage | kColorRoles, nullptr, nullptr},
    {"Text", "Caption", nullptr, Conv::text, roleText, nullptr, nullptr},
    {"LabelText", "Caption", nullptr, Conv::text, roleButton, nullptr, nullptr},
    {"Font.Typeface", "Font.Name", nullptr, Conv::fontName, kFontRoles, nullptr, nullptr},
    {"Font.Size", "Font.Size", "Font.Height", Conv::fontSize, kFontRoles, nullptr, nullptr},
    {"Font.Style", "Font.Style", nullptr, Conv::fontStyle, kFontRoles, nullptr, nullptr},
    {"Font.Color", "Font.Color", nullptr, Conv::color, kFontRoles, nullptr, nullptr},
    {"Color", "Brush.Color", nullptr, Conv::color, roleShape, nullptr, nullptr},
    {"Frame.Color", "Pen.Color", nullptr, Conv::color, roleShape, "Box", nullptr},
    {"Frame.Thickness", "Pen.Width", nullptr, Conv::pixels, roleShape, "Box", nullptr},
    {"Line.Color", "Pen.Color", nullptr, Conv::color, roleShape, "Ellipse", nullptr},
    {"Line.Thickness", "Pen.Width", nullptr, Conv::pixels, roleShape, "Ellipse", nullptr},
    {"Design.SizeToFit", "AutoSize", nullptr, Conv::autoSize, kSizeToFitRoles, nullptr, nullptr},
    {"Visible", "Visible", nullptr, Conv::logical, kControlRoles, nullptr, "True"},
    {"FieldName", "DataField", nullptr, Conv::text, roleDataField, nullptr, nullptr},
    {"TableName", "DataSource", nullptr, Conv::table, roleDataField | roleDataGrid, nullptr, nullptr},
};

struct ColorRow {
  const char* name;
  std::int64_t value;  // $00BBGGRR
  // Only colorName looks at this; colorByName accepts a name either way.
  bool fixed;          // a colour of its own, not one the system's theme decides
};

// The system's colours have no number of their own; they are given the classic appearance's.
const ColorRow kColors[] = {
    {"clBlack", 0x000000, true},      {"clMaroon", 0x000080, true},    {"clGreen", 0x008000, true},
    {"clOlive", 0x008080, true},      {"clNavy", 0x800000, true},      {"clPurple", 0x800080, true},
    {"clTeal", 0x808000, true},       {"clGray", 0x808080, true},      {"clSilver", 0xC0C0C0, true},
    {"clRed", 0x0000FF, true},        {"clLime", 0x00FF00, true},      {"clYellow", 0x00FFFF, true},
    {"clBlue", 0xFF0000, true},       {"clFuchsia", 0xFF00FF, true},   {"clAqua", 0xFFFF00, true},
    {"clWhite", 0xFFFFFF, true},      {"clMoneyGreen", 0xC0DCC0, true}, {"clSkyBlue", 0xF0CAA6, true},
    {"clCream", 0xF0FBFF, true},      {"clMedGray", 0xA4A0A0, true},   {"clLtGray", 0xC0C0C0, false},
    {"clDkGray", 0x808080, false},    {"clBtnFace", 0xC0C0C0, false},  {"clForm", 0xC0C0C0, false},
    {"clMenu", 0xC0C0C0, false},      {"clWindow", 0xFFFFFF, false},   {"clWindowText", 0x000000, false},
    {"clBtnText", 0x000000, false},   {"clMenuText", 0x000000, false}, {"clCaptionText", 0x000000, false},
    {"clHighlight", 0x800000, false}, {"clHighlightText", 0xFFFFFF, false}, {"clGrayText", 0x808080, false},
    {"clBtnShadow", 0x808080, false}, {"clBtnHighlight", 0xFFFFFF, false}, {"clInfoBk", 0xE1FFFF, false},
    {"clInfoText", 0x000000, false},
    // clNone lets what is behind show through, as the host's Transparent does.
    {"clNone", 0x20000000, true},
};

struct StyleRow {
  const char* element;
  std::int64_t bit;
};

// The order here is the order of output, not of the bits: fsStrikeOut comes last although its bit,
// 8, is below fsUnderline's 16.
const StyleRow kStyles[] = {{"fsBold", 2}, {"fsItalic", 4}, {"fsUnderline", 16}, {"fsStrikeOut", 8}};

}  // namespace

const ClassRow* classRow(std::string_view lcl) {
  for (const ClassRow& r : kClasses)
    if (sameName(r.lcl, lcl)) return &r;
  return nullptr;
}

// Compares class and value but not the property, which is the same for all variants of a class.
// TBevel with bsTopLine gives Line; with bsBox no row matches and it stays Box.
const char* variantHost(const ClassRow& row, std::string_view value) {
  for (const VariantRow& v : kVariants)
    if (sameName(v.lcl, row.lcl) && sameName(v.value, value)) return v.host;
  return row.host;
}

const char* variantProperty(std::string_view lcl) {
  for (const VariantRow& v : kVariants)
    if (sameName(v.lcl, lcl)) return v.prop;
  return nullptr;
}

// A class without a row is foreign under its own name. TDataSource has a row but a null host, so
// it is foreign too, yet keeps roleDataSource.
Kind kindOf(const Object& o) {
  const ClassRow* row = classRow(o.cls);
  if (!row) return {roleOther, o.cls, true, false};
  Kind k{row->role, row->host ? row->host : o.cls, row->host == nullptr, row->autoSize};
  // The variant counts only when the block gives the property as an identifier; a TShape without a
  // Shape line stays a Box.
  if (const char* prop = variantProperty(o.cls))
    if (const Property* p = o.find(prop); p && p->value.kind == ValueKind::identifier)
      k.hostClass = variantHost(*row, p->value.text);
  return k;
}

// Collects the roles of every class that can give the host class: "Box" yields container, shape
// and bevel. The null host must be skipped before the comparison.
unsigned rolesOf(std::string_view hostClass) {
  unsigned roles = 0;
  for (const ClassRow& c : kClasses)
    if (c.host && hostClass == c.host) roles |= c.role;
  // Ellipse and Line occur only as variants, so without this loop they would have no role. Each
  // variant's class must have a row in kClasses, since the pointer is used unchecked.
  for (const VariantRow& v : kVariants)
    if (hostClass == v.host) roles |= classRow(v.lcl)->role;
  return roles;
}

// role may hold several bits, as rolesOf returns them; one in common is enough. For a shape,
// Frame.Color fits only a Box and Line.Color only an Ellipse.
bool fits(const PropRow& row, unsigned role, std::string_view hostClass) {
  return (row.roles & role) != 0 && (!row.hostClass || hostClass == row.hostClass);
}

const PropRow* propRowsBegin() { return std::begin(kProps); }
const PropRow* propRowsEnd() { return std::end(kProps); }

std::optional<std::int64_t> colorByName(std::string_view name) {
  for (const ColorRow& c : kColors)
    if (sameName(c.name, name)) return c.value;
  return std::nullopt;
}

// Skips the theme's colours, so 0xC0C0C0 is clSilver and not clBtnFace, though colorByName gives
// the same number for both.
std::optional<std::string> colorName(std::int64_t value) {
  for (const ColorRow& c : kColors)
    if (c.fixed && c.value == value) return std::string(c.name);
  return std::nullopt;
}

std::optional<std::int64_t> colorOf(const Value& v) {
  if (v.kind == ValueKind::identifier) return colorByName(v.text);
  if (v.kind != ValueKind::integer) return std::nullopt;
  // Accepts 24-bit colours and the one number of clNone. Negative numbers and others above
  // 0xFFFFFF, such as 0x1000000, give nullopt.
  if ((v.integer >= 0 && v.integer <= 0xFFFFFF) || v.integer == 0x20000000) return v.integer;
  return std::nullopt;
}

// 255 becomes clRed, while 0x123456 has no name and stays an integer.
Value colorValue(std::int64_t value) {
  if (auto name = colorName(value)) return Value::ofIdentifier(*name);
  return Value::ofInteger(value);
}

// The 0 for an unknown element adds nothing when the bits are combined with or.
std::int64_t fontStyleBit(std::string_view element) {
  for (const StyleRow& s : kStyles)
    if (sameName(s.element, element)) return s.bit;
  return 0;
}

// 18 is 2 + 16 and gives fsBold, fsUnderline. Bits without a row are dropped.
std::vector<std::string> fontStyleElements(std::int64_t bits) {
  std::vector<std::string> out;
  for (const StyleRow& s : kStyles)
    if (bits & s.bit) out.push_back(s.element);
  return out;
}

// bound matters only for Field and TableFrame, holdsChildren for Box and Group, tall for Line. A
// box with children must be a TPanel, since a TShape cannot hold controls. The names are compared
// with their case.
Counterpart counterpartOf(std::string_view host, bool bound, bool holdsChildren, bool tall) {
  if (host == "Text") return {"TLabel", nullptr};
  if (host == "Field") return {bound ? "TDBEdit" : "TEdit", nullptr};
  if (host == "Button") return {"TButton", nullptr};
  if (host == "Box" || host == "Group") return {holdsChildren ? "TPanel" : "TShape", nullptr};
  if (host == "Ellipse") return {"TShape", "stEllipse"};
  if (host == "Line") return {"TBevel", tall ? "bsLeftLine" : "bsTopLine"};
  if (host == "Bitmap") return {"TImage", nullptr};
  if (host == "TableFrame") return {bound ? "TDBGrid" : "TStringGrid", nullptr};
  return {nullptr, nullptr};
}

}  // namespace deskside::lfm
