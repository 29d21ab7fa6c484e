/*
 * Parses the text of a form file into a Document by recursive descent. readLfmFile loads the bytes
 * and hands them to readLfm, which runs one Parser over them. A block reads its header and then
 * its body, which calls block again for child objects and property for values; lists and
 * collections recurse in turn. All of these share one scanner and move it forward, stepping back
 * only to re-read a word or blanks. Lines and positions are recorded on the way, and the first
 * error ends the read, so no partial tree is returned.
 */
#include "formats/lfm/Reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "formats/lfm/Scanner.h"

namespace deskside::lfm {

namespace {

constexpr const char* kBodyParts = "a property (Name = value), object, inherited, inline or end";

bool blockKeyword(const std::string& w) {
  return sameName(w, "object") || sameName(w, "inherited") || sameName(w, "inline");
}

// Callers have checked the word with blockKeyword, so what falls through is "object".
ObjectKind kindOf(const std::string& w) {
  if (sameName(w, "inherited")) return ObjectKind::inherited;
  if (sameName(w, "inline")) return ObjectKind::inline_;
  return ObjectKind::object;
}

/// "Button1: TButton", or the class alone for an object written without a name.
std::string title(const Object& o) { return o.name.empty() ? o.cls : o.name + ": " + o.cls; }

/// The line end most lines of the text have.
std::string usualLineEnd(const std::string& s) {
  std::size_t crlf = 0, lf = 0;
  // A \n counts as CRLF only when a \r stands right before it. A tie, or a text without line ends,
  // gives "\n".
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] == '\n') ++(i > 0 && s[i - 1] == '\r' ? crlf : lf);
  return crlf > lf ? "\r\n" : "\n";
}

// The parsing methods rely on the scanner's fail not returning: they go on without a check after
// it.
class Parser {
 public:
  Parser(const std::string& text, const std::string& file) : s_(text, file) {}

  Object file(Document& doc) {
    // Must be set before block runs, which takes its ids from the document.
    doc_ = &doc;
    s_.skipByteOrderMark();
    s_.skipBlank();
    if (s_.atEnd()) s_.fail(1, "the file holds no object");
    const std::string first = nextWord();
    if (!blockKeyword(first)) {
      if (sameName(first, "end")) s_.fail("an end with no open object");
      s_.fail("unknown keyword " + s_.describeNext() + ": a form file starts with object, inherited or inline");
    }
    Object root = block(0);
    s_.skipBlank();
    // Only blanks may follow the root; the branches differ just in the message.
    if (!s_.atEnd()) {
      const std::string w = nextWord();
      if (sameName(w, "end")) s_.fail("an end with no open object");
      if (blockKeyword(w)) s_.fail("a second object after the end of the first; a form file holds one");
      s_.fail(s_.describeNext() + " after the end of the form");
    }
    return root;
  }

 private:
  /// The identifier that comes next, without stepping over it; "" when none does.
  std::string nextWord() {
    if (!s_.atIdentifier()) return "";
    const Scanner::Mark m = s_.mark();
    std::string w = s_.identifier();
    s_.reset(m);
    return w;
  }

  /// Whether a name that is no keyword comes next.
  bool nameNext() {
    // Refusing keywords lets a header such as "object end" fail at once instead of taking end for
    // the class.
    const std::string w = nextWord();
    return !w.empty() && !blockKeyword(w) && !sameName(w, "end");
  }

  // Bounds the recursion, so that deep nesting ends in an error and not in an exhausted stack.
  // Objects and values count on one scale: a property's value is one level below its object, a
  // list's items one further.
  void deeper(int depth) const {
    if (depth > kMaxDepth) s_.fail("objects and values nest deeper than " + std::to_string(kMaxDepth) + " levels");
  }

  Object block(int depth) {
    deeper(depth);
    Object o;
    o.line = s_.line();
    o.span.begin = s_.pos();
    o.kind = kindOf(s_.identifier());
    // Taken before the body is read, so a parent's id is lower than its children's and ids follow
    // the order in the file.
    o.id = doc_->nextId++;
    header(o);
    body(o, depth);
    return o;
  }

  // Reads "Button1: TButton [2]". Whether the first name is the object's name or its class is
  // known only once a colon has or hasn't followed.
  void header(Object& o) {
    s_.skipBlank();
    if (!nameNext())
      s_.fail(o.line, std::string(o.keyword()) + " is followed by " + s_.describeNext() + ", not by a name or class");
    std::string first = s_.dottedName();
    s_.skipBlank();
    if (s_.take(':')) {
      o.name = std::move(first);
      s_.skipBlank();
      if (!nameNext()) s_.fail(o.line, "\"" + o.name + ":\" is followed by " + s_.describeNext() + ", not by a class");
      o.cls = s_.dottedName();
    } else {
      o.cls = std::move(first);
    }
    o.headerEnd = s_.pos();
    // Without an index the scanner returns to the end of the class, so the blanks after it are not
    // taken as part of the header.
    const Scanner::Mark m = s_.mark();
    s_.skipBlank();
    if (!s_.take('[')) {
      s_.reset(m);
      return;
    }
    s_.skipBlank();
    if (!s_.atNumber()) s_.fail("the index of " + title(o) + " is " + s_.describeNext() + ", not an integer");
    Value index = s_.number();
    if (index.kind != ValueKind::integer) s_.fail("the index of " + title(o) + " is not an integer");
    s_.skipBlank();
    if (!s_.take(']')) s_.fail("the index of " + title(o) + " is not closed with a ]");
    o.index = index.integer;
    // Moved on so that the header takes in the index.
    o.headerEnd = s_.pos();
  }

  void body(Object& o, int depth) {
    bool hasChildren = false;
    for (;;) {
      s_.skipBlank();
      if (s_.atEnd())
        s_.fail(o.line, std::string(o.keyword()) + " " + title(o) + " is not closed: the file ends before its end");
      if (!s_.atIdentifier()) s_.fail(s_.unexpectedNext() + " in " + title(o) + "; expected " + kBodyParts);
      // The place before the word serves twice: as the position of the end keyword, and to step
      // back so that block or property reads the word itself and records its own start.
      const Scanner::Mark m = s_.mark();
      const std::string w = s_.identifier();
      if (sameName(w, "end")) {
        o.endKeyword = m.pos;
        o.span.end = s_.pos();
        return;
      }
      s_.reset(m);
      if (blockKeyword(w)) {
        o.children.push_back(block(depth + 1));
        hasChildren = true;
        continue;
      }
      Property p = property(depth);
      // Checked after the property is parsed, so an error inside its value is reported first.
      if (hasChildren)
        s_.fail(p.line, "the property " + p.name + " of " + title(o) + " comes after its child objects; properties come first");
      o.props.push_back(std::move(p));
    }
  }

  Property property(int depth) {
    Property p;
    p.line = s_.line();
    p.span.begin = s_.pos();
    p.name = s_.dottedName();
    s_.skipBlank();
    if (!s_.take('=')) s_.fail(p.line, "unknown keyword \"" + p.name + "\"; expected " + kBodyParts);
    s_.skipBlank();
    // The value must start on the name's line, though a list or collection may run on over later
    // ones. "Left =" with 8 on the next line fails.
    if (s_.line() != p.line) s_.fail(p.line, "the property " + p.name + " has no value after its =");
    p.valueBegin = s_.pos();
    p.value = value(depth + 1, p.name);
    p.span.end = p.value.span.end;
    return p;
  }

  // The first character decides the kind of value. prop serves only the error messages.
  Value value(int depth, const std::string& prop) {
    deeper(depth);
    const char c = s_.peek();
    if (c == '\'' || c == '#') return s_.string();
    if (s_.atNumber()) return s_.number();
    if (c == '{') return s_.binary();
    if (c == '[') return set();
    if (c == '(') return list(depth, prop);
    if (c == '<') return collection(depth);
    if (s_.atIdentifier()) {
      // Taken before dottedName moves the scanner, or the span would start at the end of the name.
      const Value start = here();
      return withSpan(Value::ofIdentifier(s_.dottedName()), start);
    }
    s_.fail((s_.atEnd() ? std::string("the file ends") : s_.unexpectedNext()) + " where the value of " + prop +
            " should be");
  }

  /// An empty value that starts where the scanner stands.
  Value here() const {
    Value v;
    v.line = s_.line();
    v.span.begin = s_.pos();
    return v;
  }

  /// v with the line and start of from and the end where the scanner stands.
  Value withSpan(Value v, const Value& from) const {
    v.line = from.line;
    v.span = {from.span.begin, s_.pos()};
    return v;
  }

  // Elements are kept as text in the order written, duplicates included: [fsBold, 3] gives
  // "fsBold" and "3". A comma must be followed by another element, so [fsBold,] fails.
  Value set() {
    const Value start = here();
    s_.take('[');
    std::vector<std::string> elements;
    s_.skipBlank();
    if (s_.take(']')) return withSpan(Value::ofSet({}), start);
    for (;;) {
      if (s_.atIdentifier()) elements.push_back(s_.identifier());
      else if (s_.atNumber()) elements.push_back(setNumber());
      else s_.fail("a set holds names or integers, not " + s_.describeNext());
      s_.skipBlank();
      if (s_.take(']')) break;
      if (!s_.take(',')) s_.fail("a set is not closed: " + s_.describeNext() + " where a , or ] should be");
      s_.skipBlank();
    }
    return withSpan(Value::ofSet(std::move(elements)), start);
  }

  std::string setNumber() {
    const Value n = s_.number();
    if (n.kind != ValueKind::integer) s_.fail("a set holds names or integers, not a number with a fraction");
    return std::to_string(n.integer);
  }

  // Items are separated by blanks alone, so (1 2 3) holds three. A list left open is reported at
  // the line of its opening parenthesis.
  Value list(int depth, const std::string& prop) {
    const Value start = here();
    s_.take('(');
    std::vector<Value> items;
    for (;;) {
      s_.skipBlank();
      if (s_.atEnd()) s_.fail(start.line, "a list is not closed: the file ends before its )");
      if (s_.take(')')) break;
      items.push_back(value(depth + 1, prop));
    }
    return withSpan(Value::ofList(std::move(items)), start);
  }

  Value collection(int depth) {
    Value v = here();
    v.kind = ValueKind::collection;
    s_.take('<');
    for (;;) {
      s_.skipBlank();
      if (s_.atEnd()) s_.fail(v.line, "a collection is not closed: the file ends before its >");
      if (s_.take('>')) break;
      // Only peeks at the word, so that item can record its span from the keyword on.
      if (!sameName(nextWord(), "item")) s_.fail("a collection holds items (item ... end), not " + s_.describeNext());
      v.entries.push_back(item(depth + 1));
    }
    v.span.end = s_.pos();
    return v;
  }

  // Holds properties only: an object inside would be read as a property name and fail for want of
  // an =.
  Item item(int depth) {
    deeper(depth);
    Item it;
    it.line = s_.line();
    it.span.begin = s_.pos();
    s_.identifier();
    for (;;) {
      s_.skipBlank();
      if (s_.atEnd()) s_.fail(it.line, "an item is not closed: the file ends before its end");
      if (!s_.atIdentifier()) s_.fail(s_.unexpectedNext() + " in an item; expected a property (Name = value) or end");
      if (sameName(nextWord(), "end")) {
        s_.identifier();
        it.span.end = s_.pos();
        return it;
      }
      it.props.push_back(property(depth));
    }
  }

  Scanner s_;
  Document* doc_ = nullptr;
};

}  // namespace

Document readLfm(std::string text, std::string file) {
  Document doc;
  doc.file = std::move(file);
  // Stored before parsing, so that the recorded positions refer to the very text the document
  // keeps.
  doc.source = std::move(text);
  doc.root = Parser(doc.source, doc.file).file(doc);
  doc.lineEnd = usualLineEnd(doc.source);
  return doc;
}

Document readLfmFile(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::error_code ec;
  // The error_code form keeps a failure from throwing a filesystem error, so callers get an
  // LfmError.
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) throw LfmError(name, 0, "cannot be read: " + ec.message());
  // Checked before the buffer is allocated; a file of exactly the limit passes.
  if (size > kMaxFileBytes)
    throw LfmError(name, 0, "the file is " + std::to_string(size) + " bytes; form files are limited to 64 MiB");
  // Binary mode keeps each \r, which usualLineEnd counts and the positions include.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LfmError(name, 0, "cannot be read: " + std::string(std::strerror(errno)));
  std::string text(size, '\0');
  in.read(text.data(), std::streamsize(size));
  // Catches a file that became shorter after its size was taken.
  if (in.gcount() != std::streamsize(size)) throw LfmError(name, 0, "cannot be read to its end");
  return readLfm(std::move(text), name);
}

}  // namespace deskside::lfm
