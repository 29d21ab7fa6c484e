// The host's classes and constants as data.
//
// Properties are described once in a dictionary (type, constant group, default) and then
// listed per class with their access and versions, so a class reads like the host's own
// property list:
//   Name      read/write, both versions      Name!   read-only
//   Name^     write-only                     Name%   every read fails inside the host
//   Name~     can't be accessed in design    @5 / @4 after a name: that version only
//   Name=V    the class's own default V, in place of the dictionary's (a line's Color is
//             the colour it is drawn in, black, where every other class's is a white fill)
#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "desktop/model/Model.h"

namespace deskside {

namespace {

// name type [group] default. Types: L logical, S small int, I long int, N number, T text,
// P point, C constant, R reference to another object.
const char* kDictionary = R"(
Alignment C TextAlignment Left
Arrived L False
AttachedHeader L True
AutoAppend L True
BlankRecord L False
Border L True
BottomBorder I 0
Breakable L False
Caption T -
Class T -
Color C Colors White
ColumnPosition I 0
ColumnWidth I 1440
ContainerName R -
ControlMenu L True
CurrentColumn S 1
CurrentRow S 1
DeleteColumn S 0
DeleteWhenEmpty L False
Deleted L False
Design.ContainObjects L True
Design.PinHorizontal L False
Design.PinVertical L False
Design.Selectable L True
Design.SizeToFit L False
DesignModified L False
DesktopForm L True
DialogForm L False
DialogFrame L False
Editing L False
FieldName T -
FieldView L False
First R -
FirstRow I 1
FitHeight L False
FitWidth L False
FlyAway L False
Focus L False
Font.Color C Colors Black
Font.Size S 10
Font.Style C FontAttributes FontAttribNormal
Font.Typeface T Arial
Frame.Color C Colors Black
Frame.Style C FrameStyles SolidFrame
Frame.Thickness S 15
FrameObjects L False
FullName T -
FullSize P (1440,360)
Grid.Color C Colors Black
Grid.GridStyle C GridStyles tfSingleLine
Grid.RecordDivider L True
GridValue I 120
GroupObjects L False
Header L True
HorizontalScrollBar L False
InsertColumn S 0
Inserting L False
LabelText T -
LeftBorder I 0
Line.Color C Colors Black
Line.LineStyle C LineStyles SolidLine
Line.Thickness S 15
LineEnds C LineEnds NoArrow
LineStyle C LineStyles SolidLine
LineType C LineTypes StraightLine
Locked L False
Magnification C Magnifications Magnify100
Manager R -
Margins.Bottom I 720
Margins.Left I 720
Margins.Right I 720
Margins.Top I 720
MaximizeButton L True
MemoView L False
MinimizeButton L True
Modal L False
MouseActivate L False
NCols S 2
NRecords I 0
NRows S 4
Name T -
Next R -
NextTabStop R -
Owner R -
PageSize P (12240,15840)
PageTiling C PageTilings StackPages
Pattern.Color C Colors Black
Pattern.Style C PatternStyles EmptyPattern
PersistView L False
PinHorizontal L False
PinVertical L False
Position P (0,0)
Prev R -
PrinterDocument L False
Readonly L False
RecNo I 0
Refresh L False
RefreshOption S 0
RemoveGroupRepeats L False
RepeatHeader L False
RightBorder I 0
Rounded L False
RowNo I 0
Scroll L False
SeeMouseMove L False
Select L False
SeqNo I 0
ShowGrid L False
Size P (1440,360)
SizeToFit L False
SnapToGrid L False
StandardMenu L True
TabStop L True
TableName T -
Text T -
ThickFrame L True
Thickness S 15
Title T -
TopBorder I 0
Touched L False
Translucent L False
Value T -
VerticalScrollBar L False
Visible L True
WideScrollBar L False
WordWrap L False
)";

// readClasses takes this as a run of words split at blanks, so the line breaks and the grouping of
// the @5 names are only for the reader. A word ending in a colon opens a class, and what follows
// belongs to it until the next such word. An access mark stands before the version, as in
// PrinterDocument%@5, because the version is cut off first and the mark is then looked for at the
// end. The position of a class here becomes its number: Form is 0, Report 1.
const char* kClasses = R"(
Form: Arrived! AutoAppend BlankRecord! Border Caption Class! ContainerName! ControlMenu Deleted!
  DesignModified DesktopForm DialogForm DialogFrame Editing! FieldView! First! FlyAway! Focus!
  FullName! FullSize! HorizontalScrollBar Inserting! Locked! Manager! MaximizeButton MemoView!
  MinimizeButton Modal MouseActivate NRecords! Name Next! PersistView! Position Prev! RecNo!
  Refresh! Scroll SeqNo! Size! SizeToFit StandardMenu TableName! ThickFrame Title Touched
  VerticalScrollBar
  FrameObjects@5 GridValue@5 GroupObjects@5 Margins.Bottom@5 Margins.Left@5 Margins.Right@5
  Margins.Top@5 PageSize@5 PageTiling@5 PrinterDocument%@5 RefreshOption@5 RemoveGroupRepeats@5
  SeeMouseMove@5 ShowGrid@5 SnapToGrid@5
Report: Arrived! Class! ContainerName! DesignModified First! Focus! FullName! FullSize! Manager!
  Name Next! Position Prev! Size! Title Touched
  Margins.Bottom@5 Margins.Left@5 Margins.Right@5 Margins.Top@5 PageSize@5 RemoveGroupRepeats@5
  ShowGrid@5 SnapToGrid@5
Script: Class! Name! Title!
Library: Class! Name! Title!
Page: Arrived! Class! Color ContainerName! First! Focus! FullName! FullSize! Manager! Name Next!
  Pattern.Color Pattern.Style Position! Prev! Select Size Visible
  ShowGrid@5
Field: Alignment Arrived! Class! Color ContainerName! Design.ContainObjects Design.PinHorizontal
  Design.PinVertical Design.Selectable Design.SizeToFit Editing! FieldName First! FlyAway~ Focus!
  Font.Color Font.Size Font.Style Font.Typeface Frame.Color Frame.Style Frame.Thickness FullName!
  FullSize! Manager! Name Next! Owner! Pattern.Color Pattern.Style PinHorizontal PinVertical
  Position Prev! Readonly Select Size TabStop TableName Translucent Value Visible WordWrap
  NextTabStop@5 WideScrollBar@5
Text: Alignment Arrived! Class! Color ContainerName! Design.ContainObjects Design.PinHorizontal
  Design.PinVertical Design.Selectable Design.SizeToFit First! Focus! Font.Color Font.Size
  Font.Style Font.Typeface Frame.Color Frame.Style Frame.Thickness FullName! FullSize! Manager!
  Name Next! Owner! Pattern.Color Pattern.Style PinHorizontal PinVertical Position Prev! Select
  Size Text Translucent Visible WordWrap
Box: Arrived! Class! Color ContainerName! Design.ContainObjects Design.PinHorizontal
  Design.PinVertical Design.Selectable Design.SizeToFit First! Focus! Frame.Color Frame.Style
  Frame.Thickness FullName! FullSize! Manager! Name Next! Owner! Pattern.Color Pattern.Style
  PinHorizontal PinVertical Position Prev! Select Size Translucent Visible
  Rounded@4
Group: Arrived! Class! Color ContainerName! Design.ContainObjects Design.PinHorizontal
  Design.PinVertical Design.Selectable Design.SizeToFit First! Focus! Frame.Color Frame.Style
  Frame.Thickness FullName! FullSize! Manager! Name Next! Owner! Pattern.Color Pattern.Style
  PinHorizontal PinVertical Position Prev! Select Size Translucent Visible
Line: Arrived! Class! Color=Black ContainerName! Design.PinHorizontal Design.PinVertical
  Design.Selectable Design.SizeToFit First! Focus! FullName! FullSize! LineEnds LineStyle
  LineType Manager! Name Next! Owner! PinHorizontal PinVertical Position Prev! Select Size
  Thickness Translucent Visible
Ellipse: Arrived! Class! Color ContainerName! Design.ContainObjects Design.PinHorizontal
  Design.PinVertical Design.Selectable Design.SizeToFit First! Focus! FullName! FullSize!
  Line.Color Line.LineStyle Line.Thickness Manager! Name Next! Owner! Pattern.Color
  Pattern.Style PinHorizontal PinVertical Position Prev! Select Size Translucent Visible
Button: Arrived! Class! Color ContainerName! Design.ContainObjects Design.PinHorizontal
  Design.PinVertical Design.Selectable Design.SizeToFit First! Focus! Font.Color Font.Size
  Font.Style Font.Typeface FullName! FullSize! LabelText Manager! Name Next! Owner! PinHorizontal
  PinVertical Position Prev! Select Size TabStop Value Visible
  NextTabStop@5
Bitmap: Arrived! Class! Color ContainerName! Design.PinHorizontal Design.PinVertical
  Design.Selectable Design.SizeToFit First! Focus! Frame.Color Frame.Style Frame.Thickness
  FullName! FullSize! Magnification Manager! Name Next! Owner! PinHorizontal PinVertical Position
  Prev! Select Size Value Visible
OLE: Arrived! Class! ContainerName! Design.PinHorizontal Design.PinVertical Design.Selectable
  Design.SizeToFit First! Focus! Frame.Color Frame.Style Frame.Thickness FullName! FullSize!
  Magnification Manager! Name Next! Owner! PinHorizontal PinVertical Position Prev! Select Size
  Value Visible
Graph: Arrived! Class! Color ContainerName! Design.PinHorizontal Design.PinVertical
  Design.Selectable Design.SizeToFit First! Focus! Frame.Color Frame.Style Frame.Thickness
  FullName! FullSize! Manager! Name Next! Owner! PinHorizontal PinVertical Position Prev! Select
  Size TableName Visible
TableFrame: Arrived! AutoAppend BlankRecord! Breakable Class! Color ContainerName! DeleteWhenEmpty
  Deleted! Design.ContainObjects Design.PinHorizontal Design.PinVertical Design.Selectable
  Design.SizeToFit Editing! First! FitHeight FitWidth FlyAway! Focus! FullName! FullSize!
  Grid.Color Grid.GridStyle Grid.RecordDivider HorizontalScrollBar Inserting! Locked! Manager!
  NCols NRecords! NRows Name Next! Owner! Pattern.Color Pattern.Style PinHorizontal PinVertical
  Position Prev! Readonly! RecNo! Refresh! RowNo! Scroll Select SeqNo! Size TableName Touched
  Translucent VerticalScrollBar Visible
  AttachedHeader@5 BottomBorder@5 ColumnPosition@5 ColumnWidth@5 CurrentColumn@5 CurrentRow@5
  DeleteColumn^@5 FirstRow@5 Header@5 InsertColumn^@5 LeftBorder@5 NextTabStop@5 RepeatHeader@5
  RightBorder@5 TopBorder@5 WideScrollBar@5
Record: Arrived! Class! Color ContainerName! First! Focus! FullName! FullSize! Manager! Name!
  Next! Owner! Pattern.Color Pattern.Style Position Prev! Size Translucent
MultiRecord: Arrived! AutoAppend Class! Color ContainerName! Design.ContainObjects
  Design.PinHorizontal Design.PinVertical Design.Selectable Design.SizeToFit First! Focus!
  Frame.Color Frame.Style Frame.Thickness FullName! FullSize! Manager! NCols NRows Name Next!
  Owner! Pattern.Color Pattern.Style PinHorizontal PinVertical Position Prev! Select Size
  TableName Translucent Visible
Crosstab: Arrived! Class! Color ContainerName! Design.PinHorizontal Design.PinVertical
  Design.Selectable Design.SizeToFit First! Focus! Frame.Color Frame.Style Frame.Thickness
  FullName! FullSize! Grid.Color Grid.GridStyle Manager! Name Next! Owner! Pattern.Color
  Pattern.Style PinHorizontal PinVertical Position Prev! Select Size TableName Translucent
  Visible
Band: Arrived! Class! Color ContainerName! First! FullName! FullSize! Manager! Name Next!
  Pattern.Color Pattern.Style Position! Prev! Size
List: Class! Color ContainerName! Font.Color Font.Size Font.Style Font.Typeface FullName! Name
  Position Size Value Visible
)";

// Each entry is group, name and decimal value, read as three words, so neither name may contain a
// blank. Colours hold red in the lowest byte, then green, then blue: Blue is 255 * 65536 =
// 16711680. The font attributes are separate bits that can be added: bold and italic together are
// 2 + 4 = 6, a number that has no name here. If two names of a group shared a value, constantName
// would give the earlier one.
const char* kConstants = R"(
Colors Black 0
Colors White 16777215
Colors Red 255
Colors Green 65280
Colors Blue 16711680
Colors Yellow 65535
Colors Gray 8421504
Colors LightGray 12632256
Colors DarkBlue 8388608
Colors Transparent 536870912
FrameStyles NoFrame 0
FrameStyles SolidFrame 1
FrameStyles DashedFrame 2
FrameStyles DottedFrame 3
FrameStyles DoubleFrame 4
FrameStyles Inside3DFrame 5
FrameStyles Outside3DFrame 6
FrameStyles ShadowFrame 7
FrameStyles Windows3DFrame 8
FrameStyles Windows3DGroup 9
PatternStyles EmptyPattern 0
PatternStyles CrosshatchPattern 1
PatternStyles DiagonalCrosshatchPattern 2
PatternStyles HorizontalLinesPattern 3
PatternStyles VerticalLinesPattern 4
PatternStyles DottedPattern 5
GridStyles tfNoGrid 0
GridStyles tfSingleLine 1
GridStyles tfDoubleLine 2
GridStyles tfTripleLine 3
GridStyles tf3D 4
Magnifications Magnify25 1
Magnifications Magnify50 2
Magnifications Magnify100 3
Magnifications Magnify200 4
Magnifications Magnify400 5
Magnifications MagnifyBestFit 6
FontAttributes FontAttribNormal 0
FontAttributes FontAttribBold 2
FontAttributes FontAttribItalic 4
FontAttributes FontAttribStrikeout 8
FontAttributes FontAttribUnderline 16
TextAlignment Left 0
TextAlignment Right 1
TextAlignment Center 2
LineStyles SolidLine 0
LineStyles DashedLine 1
LineStyles DottedLine 2
LineStyles DashDotLine 3
LineStyles NoLine 4
LineEnds NoArrow 0
LineEnds ArrowOneEnd 1
LineEnds ArrowBothEnds 2
LineTypes StraightLine 0
LineTypes CurvedLine 1
PageTilings StackPages 0
PageTilings SideBySide 1
)";


// Translates the type letter of a dictionary line. The letters are case-sensitive, and one that is
// not listed throws, so a mistyped type stops the construction of the Model instead of giving a
// property some wrong type.
PropType typeOf(char c) {
  switch (c) {
    case 'L': return PropType::Logical;
    case 'S': return PropType::SmallInt;
    case 'I': return PropType::LongInt;
    case 'N': return PropType::Number;
    case 'T': return PropType::Text;
    case 'P': return PropType::Point;
    case 'C': return PropType::Constant;
    case 'R': return PropType::ObjRef;
  }
  throw std::logic_error(std::string("bad property type ") + c);
}

}  // namespace

namespace {

// Host names are plain ASCII. Folding A-Z here rather than through the C library spares a call
// per character, and every property read or write compares names a few dozen times.
char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Changes only the bytes A to Z. Every other byte, including those of accented letters, is kept as
// it is, and the locale has no influence on the result.
std::string lower(const std::string& s) {
  std::string r = s;
  for (char& c : r) c = fold(c);
  return r;
}

// Compares without regard to ASCII case and without making a copy. Different lengths settle it at
// once; within the loop equal bytes are passed over before any folding, so names spelt alike cost
// one comparison per character.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && fold(a[i]) != fold(b[i])) return false;
  return true;
}

// Lets callers ask by name although the class is indexed by id. A name that has no id ends here
// with nullptr; otherwise the overload that takes an id decides whether this class has the
// property.
const PropDef* ClassDef::find(std::string_view prop) const {
  const auto id = propertyId(prop);
  return id ? find(*id) : nullptr;
}

// Builds the table that leads from a property's id to its place in props. It has one slot for
// every known property, with -1 where the class lacks it. For Script, whose list is Class, Name,
// Title, the slot of Title's id holds 2. The table holds positions, not pointers, so it stays
// right when the ClassDef is moved, but it must be built again whenever props gains, loses or
// reorders entries.
void ClassDef::index() {
  byId.assign(propertyCount(), -1);
  for (std::size_t i = 0; i < props.size(); ++i) {
    props[i].id = knownProperty(props[i].name);
    // If a class listed the same property twice, both would stay in props and the later one would
    // take the slot. The 16-bit position leaves room for far more properties than a class lists,
    // with -1 free as the mark for none.
    byId[props[i].id] = std::int16_t(i);
  }
}

// Gives the names in dictionary order, followed by those extra names that the dictionary does not
// already have, so these do not appear twice if one is ever added to it.
std::vector<std::string> propertyDictionaryNames() {
  std::vector<std::string> names;
  std::istringstream in(kDictionary);
  std::string line, name;
  // The raw string begins with a line break, so the first line read is blank. No word can be taken
  // from it, and it adds no name.
  while (std::getline(in, line))
    if (std::istringstream(line) >> name) names.push_back(name);
  // Names every object answers for, outside the class tables (PropertyRows.cpp).
  for (const char* unlisted : {"list.count", "list.selection", "list.value", "Format.NumberFormat"})
    if (std::find(names.begin(), names.end(), unlisted) == names.end()) names.push_back(unlisted);
  return names;
}

// Turns the default's text from the tables into a Value of the kind the property's type is stored
// as. It needs p.type, and for a constant p.group as well, to be filled in already. A number that
// cannot be read throws, while a logical is true only for the exact word True and false for
// anything else.
Value Model::defaultValue(const PropDef& p, const std::string& d) const {
  switch (p.type) {
    case PropType::Logical: return Value{d == "True"};
    case PropType::SmallInt:
    case PropType::LongInt: return Value{std::int64_t{std::stoll(d)}};
    case PropType::Number: return Value{std::stod(d)};
    case PropType::Point: {
      Point pt;
      // The text must be written without blanks, since the tables are split at them:
      // "(12240,15840)" gives x = 12240 and y = 15840.
      std::sscanf(d.c_str(), "(%ld,%ld)", &pt.x, &pt.y);
      return Value{pt};
    }
    // The name is looked up in the property's own group: Left in TextAlignment gives 0. A name the
    // group lacks makes value() throw, so a misspelt default is noticed when the Model is built.
    case PropType::Constant: return Value{constantValue(p.group, d).value()};
    // Text properties and references to objects both come here and keep their default as text.
    default: return Value{d};
  }
}

namespace {

// Reads the property descriptions into a map by name, which readClasses then consults for each
// property of each class. A name described twice keeps its last description.
std::map<std::string, DictEntry> readDictionary() {
  std::map<std::string, DictEntry> dict;
  std::istringstream in(kDictionary);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string name, type, a, b;
    // A line needs at least three words to count. This passes over the blank first line, but also
    // any entry whose default was left out.
    if (!(ls >> name >> type >> a)) continue;
    DictEntry e{typeOf(type[0]), "", ""};
    // Only constants have a fourth word. In "Alignment C TextAlignment Left" the third word is the
    // group and the fourth the default, while in "FirstRow I 1" the third word is already the
    // default.
    if (e.type == PropType::Constant) {
      e.group = a;
      ls >> b;
      e.def = b;
    } else {
      // The dash holds the place of a default that has no text. Without it the line would have
      // only two words and would be skipped, and a class listing the property would then fail to
      // load.
      e.def = a == "-" ? "" : a;
    }
    dict[name] = e;
  }
  return dict;
}

}  // namespace

// The order matters. The constants come first because readClasses turns default names such as
// Black into numbers through them, and numbering and indexing come last, when the list of classes
// and their properties is complete.
Model::Model() {
  std::istringstream in(kConstants);
  std::string g, n;
  std::int64_t v;
  while (in >> g >> n >> v) constants_.push_back({g, n, v});
  readClasses(readDictionary());
  for (ClassDef& c : classes_) {
    // The distance from the start of the array is the class's position, so the numbers run from 0
    // without gaps in the order of the table. foreignClass carries on from there.
    c.number = std::uint16_t(&c - classes_.data());
    c.index();
  }
}

// Goes through the class table word by word, with cur as the class being filled. A property word
// is taken apart from the right: first the default after =, then the version after @, then the
// access mark. What remains is the dictionary name. The table has to begin with a class name,
// since cur points nowhere until one is read.
void Model::readClasses(const std::map<std::string, DictEntry>& dict) {
  std::istringstream in(kClasses);
  std::string tok;
  ClassDef* cur = nullptr;
  while (in >> tok) {
    if (tok.back() == ':') {
      classes_.push_back({tok.substr(0, tok.size() - 1), {}, {}, {}});
      // Taken afresh after each push_back, because the array may have moved as it grew and an
      // older pointer would no longer be valid.
      cur = &classes_.back();
      continue;
    }
    PropDef p;
    int versions = vBoth;
    std::optional<std::string> ownDefault;
    if (auto eq = tok.find('='); eq != std::string::npos) {
      ownDefault = tok.substr(eq + 1);
      tok = tok.substr(0, eq);
    }
    if (auto at = tok.find('@'); at != std::string::npos) {
      // Only the digit 5 selects v50; any other character after the @ gives v45. For
      // "DeleteColumn^@5" this leaves "DeleteColumn^", whose last character is now the mark.
      versions = tok[at + 1] == '5' ? v50 : v45;
      tok = tok.substr(0, at);
    }
    // For a name without a mark this is simply its last letter. It matches none of the tests, here
    // or below, so the property is read/write and has no read fault.
    char mark = tok.back();
    if (mark == '!' || mark == '^' || mark == '%' || mark == '~') tok.pop_back();
    auto it = dict.find(tok);
    // Every property of a class must be described in the dictionary, for its type and group are
    // known from nowhere else.
    if (it == dict.end()) throw std::logic_error("property " + tok + " has no dictionary entry");
    p.name = tok;
    p.type = it->second.type;
    p.group = it->second.group;
    p.versions = versions;
    // The marks % and ~ do not restrict access here: such a property counts as read/write, and
    // what is special about its reads is recorded in fault.
    p.access = mark == '!' ? Access::ReadOnly : mark == '^' ? Access::WriteOnly : Access::ReadWrite;
    p.fault = mark == '%' ? ReadFault::internal : mark == '~' ? ReadFault::noAccessInDesign : ReadFault::none;
    // Has to follow the assignments of type and group, which defaultValue reads. For a line's
    // Color=Black it gives 0, where the dictionary's White would give 16777215.
    p.def = defaultValue(p, ownDefault.value_or(it->second.def));
    cur->props.push_back(std::move(p));
  }
}

// The name must match in case, unlike property names compared with sameName. The host's own
// classes are searched before the foreign ones, and nullptr means that neither list has the name.
const ClassDef* Model::cls(const std::string& name) const {
  for (auto& c : classes_)
    if (c.name == name) return &c;
  for (auto& c : foreign_)
    if (c.name == name) return &c;
  return nullptr;
}

// Finds or makes the class: asking again for a foreign name gives the class made the first time,
// and a name the host itself uses throws.
const ClassDef& Model::foreignClass(const std::string& name) {
  if (const ClassDef* c = cls(name)) {
    if (!isForeign(*c)) throw std::invalid_argument("the host has a class " + name + " of its own");
    return *c;
  }
  // What every placed object has, taken from the plainest of them.
  static const char* const kKept[] = {"Arrived", "Class", "ContainerName", "Design.ContainObjects",
                                      "Design.PinHorizontal", "Design.PinVertical", "Design.Selectable", "First",
                                      "Focus", "FullName", "FullSize", "Manager", "Name", "Next", "Owner",
                                      "PinHorizontal", "PinVertical", "Position", "Prev", "Select", "Size", "Visible"};
  // The number continues after the host's classes and the foreign ones made so far. With the 21
  // classes of the table, the first foreign class is 21 and the next 22.
  ClassDef def{name, {}, std::uint16_t(classes_.size() + foreign_.size()), {}};
  // The definitions are copied whole, with their access, versions and defaults, and in the order
  // Box lists them. A name in kKept that Box did not have would be left out without notice, so
  // removing a property from Box can also take it from foreign classes.
  for (const PropDef& p : cls("Box")->props)
    for (const char* k : kKept)
      if (p.name == k) def.props.push_back(p);
  def.index();
  foreign_.push_back(std::move(def));
  return foreign_.back();
}

// Goes by the address and not by the name, so it must be given the ClassDef held by this Model. A
// copy of a foreign class would be reported as not foreign.
bool Model::isForeign(const ClassDef& c) const {
  for (const ClassDef& f : foreign_)
    if (&f == &c) return true;
  return false;
}

// Both group and name must match exactly, case included. A name that exists only in another group
// gives nullopt.
std::optional<std::int64_t> Model::constantValue(const std::string& group, const std::string& name) const {
  for (auto& c : constants_)
    if (c.group == group && c.name == name) return c.value;
  return std::nullopt;
}

// Looks for exactly this value and does not split up sums: font style 6 gives nullopt, although 2
// and 4 both have names.
std::optional<std::string> Model::constantName(const std::string& group, std::int64_t value) const {
  for (auto& c : constants_)
    if (c.group == group && c.value == value) return c.name;
  return std::nullopt;
}

// For a name given without its group. The search follows the order of kConstants, so a name added
// to two groups would be answered with the value of the one that stands first.
std::optional<std::int64_t> Model::anyConstant(const std::string& name) const {
  for (auto& c : constants_)
    if (c.name == name) return c.value;
  return std::nullopt;
}

// Tells whether anything changed: false means that the same value was already there, and v has
// then not been moved from. An id has at most one entry, because a known one is overwritten in
// place.
bool StoredValues::set(PropId id, Value&& v) {
  for (Entry& e : values_)
    if (e.first == id) {
      if (e.second == v) return false;
      e.second = std::move(v);
      return true;
    }
  // Room for the few values most objects hold at once: a form being loaded sets three or four
  // on each of its objects, which would otherwise grow the array twice.
  // Past that, an object grows by one value at a time up to eight: a rescaling run gives a
  // label its fifth value, and doubling would make room for eight, which the kernel must
  // clear, on tens of thousands of labels. Further on the room grows by half, so that an
  // object given many values is not moved for every one.
  if (const std::size_t room = values_.capacity(); room == 0) values_.reserve(4);
  else if (values_.size() == room) values_.reserve(room < 8 ? room + 1 : room + room / 2);
  // Room has been made above, so this does not grow the array by itself. When reserve gives just
  // what it is asked for, the room goes 4, 5, 6, 7, 8, 12, 18. Making room moves the entries, so a
  // pointer to a stored value must not be kept across a set.
  values_.emplace_back(id, std::move(v));
  return true;
}

// Can stop at the first match, since set never leaves two entries with one id. False means that
// there was nothing to remove.
bool StoredValues::erase(PropId id) {
  for (auto it = values_.begin(); it != values_.end(); ++it)
    if (it->first == id) {
      values_.erase(it);
      return true;
    }
  return false;
}

// A value equal to the class default is not kept; the object's own value is dropped and the
// default shows again. The result tells whether the stored values changed. With a line's Thickness
// of default 15, storing 30 gives true, then 15 gives true as the 30 is erased, and 15 once more
// gives false. Without a class there is no default to compare with, and the value is kept.
bool Object::store(PropId prop, Value&& v) {
  if (const Value* d = classDef ? classDef->defaultOf(prop) : nullptr; d && *d == v) return values.erase(prop);
  return values.set(prop, std::move(v));
}

// An unknown name gives nullptr without a look at the object.
const Value* Object::storedOrDefault(std::string_view prop) const {
  const auto id = propertyId(prop);
  return id ? storedOrDefault(*id) : nullptr;
}

// Speaks only of the object's own value. Since store drops a value equal to the default, a
// property that was explicitly written with its default counts as not set.
bool Object::isSet(std::string_view prop) const {
  const auto id = propertyId(prop);
  return id && values.find(*id);
}

}  // namespace deskside
