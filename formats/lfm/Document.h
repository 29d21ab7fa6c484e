// A Lazarus form file (.lfm, the text form of a streamed component tree) as read, with the place
// of every part in the text it came from.
//
// The document keeps the whole source text. Every object, property and collection item knows the
// bytes it was read from, so that writing the document back copies the source wherever nothing
// was changed and renders new text only for what was: an unchanged document writes exactly the
// bytes it was read from, and a change touches only the lines of the properties changed. Whatever
// this code does not understand (properties of any name, events, binary data, comments, the order
// of everything) is kept simply by being copied.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace deskside::lfm {

/// Bytes [begin, end) of the source text. A part made after reading has no span (begin == end
/// == npos) and is always rendered.
struct Span {
  static constexpr std::size_t npos = std::size_t(-1);
  std::size_t begin = npos;
  std::size_t end = npos;
  bool read() const { return begin != npos; }
};

enum class ValueKind { integer, number, string, identifier, set, list, collection, binary };

struct Item;

/// One property value, as the format writes it.
struct Value {
  ValueKind kind = ValueKind::integer;
  std::int64_t integer = 0;          ///< integer
  double number = 0;                 ///< number
  std::string text;                  ///< string (UTF-8), identifier, binary (the bytes)
  std::vector<std::string> elements; ///< set: its elements as written
  std::vector<Value> items;          ///< list
  std::vector<Item> entries;         ///< collection
  Span span;
  long line = 0;

  static Value ofInteger(std::int64_t v);
  static Value ofNumber(double v);
  static Value ofString(std::string v);
  static Value ofIdentifier(std::string v);
  static Value ofSet(std::vector<std::string> elements);
  static Value ofList(std::vector<Value> items);
  static Value ofBinary(std::string bytes);

  /// Whether two values say the same, wherever and however they were written.
  bool same(const Value& other) const;
  /// The kind as a word for messages ("a string", "a set").
  const char* kindName() const;
};

/// `Name = value`; the name may be dotted (`Font.Style`).
struct Property {
  std::string name;
  Value value;
  Span span;  ///< from the first byte of the name to the last of the value
  std::size_t valueBegin = Span::npos;  ///< where the value starts, kept when it changes
  long line = 0;
  bool changed = false;  ///< the value is rendered anew when written
  bool removed = false;  ///< its lines go when written
};

/// The properties of an object or of a collection item, in the order written.
struct PropertyList {
  std::vector<Property> props;

  /// The property of that name whatever its case (as Pascal names are), nullptr when there is
  /// none or it was removed.
  Property* find(std::string_view name);
  const Property* find(std::string_view name) const;
  /// Gives the property this value: a property there already changes (and keeps its place),
  /// a new one goes after the last. Setting the value it has changes nothing.
  void set(std::string_view name, Value v);
  /// Takes the property out; nothing when there is none.
  void remove(std::string_view name);
};

/// `item ... end` of a collection value.
struct Item : PropertyList {
  Span span;  ///< from `item` to the end of its `end`
  long line = 0;
};

enum class ObjectKind { object, inherited, inline_ };

/// An `object`, `inherited` or `inline` block: a header, properties, then child objects.
struct Object : PropertyList {
  ObjectKind kind = ObjectKind::object;
  std::string name;  ///< empty for an object written without one (`object TMenuItem`)
  std::string cls;
  std::optional<std::int64_t> index;  ///< the `[n]` after the class
  std::vector<Object> children;
  int id = 0;        ///< unique in its document, kept by every change; 0 for a new object
  long line = 0;     ///< of the keyword
  Span span;         ///< from the keyword to the end of its `end`
  std::size_t headerEnd = Span::npos;   ///< just after the class (or index)
  std::size_t endKeyword = Span::npos;  ///< where its `end` starts
  bool headerChanged = false;  ///< name or class changed: the header is rendered anew
  bool removed = false;

  /// The keyword of the kind ("object", "inherited", "inline").
  const char* keyword() const;
  /// The child (any depth) of that name, whatever its case; nullptr when none.
  Object* findObject(std::string_view name);
  const Object* findObject(std::string_view name) const;
  /// The object (this or any depth below) with that id; nullptr when none.
  Object* byId(int id);
  const Object* byId(int id) const;
  /// Appends a new child block, written before this object's `end`.
  Object& addChild(std::string name, std::string cls);
  /// Renames or reclasses the object; the header line alone changes.
  void rename(std::string name);
  void reclass(std::string cls);
};

struct Document {
  std::string file;    ///< named in messages
  std::string source;  ///< the text read, or empty for a document made from nothing
  Object root;
  /// The line end the file uses most ("\r\n" or "\n"), for the lines a change adds.
  std::string lineEnd = "\n";
  /// One more than the highest object id in use, for objects a change adds.
  int nextId = 1;
};

/// A new document holding one empty object, written from scratch.
Document newDocument(std::string file, std::string name, std::string cls);

/// Whether two Pascal names are the same whatever their case (ASCII, as Pascal names are).
bool sameName(std::string_view a, std::string_view b);
/// The name as sameName compares it, for looking names up in a table.
std::string foldedName(std::string_view name);

}  // namespace deskside::lfm
