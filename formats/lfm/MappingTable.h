// The mapping between Lazarus components and the host's classes, as tables in one place
// (MappingTable.cpp): which class becomes which host class, which property becomes which host
// property and how its value converts, and the colour and font-style names.
//
// A class the table does not list is kept as an object of its own class with its place and
// size; everything of a component the table does not map stays in the file as it was.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/lfm/Document.h"

namespace deskside::lfm {

/// What a component is to the host. Roles are bits so that a property row can name several.
enum Role : unsigned {
  rolePage = 1u << 0,        ///< the form's client area: the host page
  roleText = 1u << 1,        ///< a label: Text, its Caption the text
  roleField = 1u << 2,       ///< an edit, memo or combo box: Field
  roleDataField = 1u << 3,   ///< their data-aware kinds: Field bound by DataField and DataSource
  roleButton = 1u << 4,      ///< Button, its Caption the label
  roleContainer = 1u << 5,   ///< a panel or group box: Box holding its children
  roleShape = 1u << 6,       ///< Box or Ellipse by its Shape; Brush and Pen its colours and line
  roleBevel = 1u << 7,       ///< Box, or Line for the line shapes
  roleGrid = 1u << 8,        ///< TableFrame with its columns
  roleDataGrid = 1u << 9,    ///< TableFrame bound by DataSource
  roleGraphic = 1u << 10,    ///< Bitmap
  roleDataSource = 1u << 11, ///< kept as its own class; its DataSet names the table's component
  roleOther = 1u << 12,      ///< kept as its own class with its place and size
};

inline constexpr unsigned kFontRoles = roleText | roleField | roleDataField | roleButton;
inline constexpr unsigned kForeignRoles = roleDataSource | roleOther;
inline constexpr unsigned kControlRoles = kFontRoles | roleContainer | roleShape | roleBevel | roleGrid |
                                          roleDataGrid | roleGraphic;

struct ClassRow {
  const char* lcl;   ///< the component's class
  unsigned role;     ///< one Role
  const char* host;  ///< the host class; nullptr for a class kept as its own
  bool autoSize;     ///< AutoSize's default for the class
};

/// A class whose host class turns on one of its properties.
struct VariantRow {
  const char* lcl;
  const char* prop;
  const char* value;  ///< an identifier value of prop
  const char* host;
};

/// How a value converts between the file and the host.
enum class Conv {
  pixelPair,  ///< two integer properties in pixels <-> a point in twips
  pixels,     ///< one integer in pixels <-> twips
  text,       ///< a string <-> a text
  fontName,   ///< Font.Name <-> the typeface ("default" is the host's own)
  fontSize,   ///< Font.Size in points, or Font.Height in pixels (kept as written) <-> points
  fontStyle,  ///< a set of fsBold... <-> the host's font attribute bits
  color,      ///< clRed, $00BBGGRR or a number <-> the host's colour number
  logical,    ///< True/False, with the default given
  autoSize,   ///< AutoSize, with the class's default
  table,      ///< DataSource -> its DataSet -> that component's TableName <-> the table
};

struct PropRow {
  const char* host;       ///< the host property
  const char* lcl;        ///< the file's property
  const char* lcl2;       ///< a pair's second (Top, Height) or Font.Size's other form; else nullptr
  Conv conv;
  unsigned roles;         ///< the roles that have it
  const char* hostClass;  ///< only objects of this host class; nullptr for any
  const char* lclDefault; ///< a logical's value when the file does not give it
};

/// The row of a class, whatever its case; nullptr for a class kept as its own.
const ClassRow* classRow(std::string_view lcl);
/// The host class of a component of that row: the variant its property picks, else the row's.
const char* variantHost(const ClassRow& row, std::string_view variantValue);
/// The property a class's variants turn on ("Shape"), nullptr when it has none.
const char* variantProperty(std::string_view lcl);

/// What a block is to the host: its role, its host class (its own when foreign), the default of
/// its AutoSize.
struct Kind {
  unsigned role = roleOther;
  std::string hostClass;
  bool foreign = true;
  bool autoSize = false;
};
/// The kind of a component block (not the form's: that is the page's, rolePage).
Kind kindOf(const Object& o);
/// The roles of the components that become objects of a host class.
unsigned rolesOf(std::string_view hostClass);
/// Whether a row maps a property of an object of that role and host class.
bool fits(const PropRow& row, unsigned role, std::string_view hostClass);

/// Every property row, in order; a host property may have several, for different roles.
const PropRow* propRowsBegin();
const PropRow* propRowsEnd();

/// The colour number of a name (clRed, clBtnFace); nullopt for a name the table lacks and for
/// clDefault, which leaves the host's own.
std::optional<std::int64_t> colorByName(std::string_view name);
/// The name a colour number is written as (clRed), when one of the fixed colours has it.
std::optional<std::string> colorName(std::int64_t value);
/// The host's colour number of a value (clRed, $0000FF, 255); nullopt for clDefault, a name the
/// table lacks, and numbers the host has no colour for (the system's colours by number).
std::optional<std::int64_t> colorOf(const Value& v);
/// A colour number as the file writes it: a fixed colour's name, else the number.
Value colorValue(std::int64_t value);
/// The host's bit of a font style element (fsBold -> 2), 0 for one it lacks.
std::int64_t fontStyleBit(std::string_view element);
/// The style elements of the host's bits, in the order the format writes them.
std::vector<std::string> fontStyleElements(std::int64_t bits);

/// A host class's counterpart for an object made in the host: the class (TLabel), the Shape it
/// needs (stEllipse) or nullptr; nullptr class for a host class without one.
struct Counterpart {
  const char* lcl;
  const char* shape;
};
Counterpart counterpartOf(std::string_view hostClass, bool bound, bool holdsChildren, bool tall);

}  // namespace deskside::lfm
