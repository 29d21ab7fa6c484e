#include "formats/lfm/Writer.h"

#include "formats/lfm/Render.h"

namespace deskside::lfm {

namespace {

bool hasNewEntries(const Value& v) {
  for (const Item& it : v.entries)
    if (!it.span.read()) return true;
  return false;
}

class Writer {
 public:
  explicit Writer(const Document& d) : src_(d.source), eol_(d.lineEnd) {}

  std::string run(const Object& root) {
    if (!root.span.read()) return renderObject(root, "", eol_);
    copy(0, root.span.begin);
    object(root);
    copy(root.span.end, src_.size());
    return std::move(out_);
  }

 private:
  void copy(std::size_t a, std::size_t b) {
    if (b > a) out_.append(src_, a, b - a);
  }

  bool blank(std::size_t i) const { return src_[i] == ' ' || src_[i] == '\t'; }

  /// Text written anew must not run into what follows it in the source (a value rendered in
  /// place of a string that had a name right after it, `#0r = 1`).
  void keepApart(std::size_t next) {
    if (next < src_.size() && !blank(next) && src_[next] != '\r' && src_[next] != '\n') out_ += ' ';
  }

  /// The spaces and tabs that start the line holding pos.
  std::string indentOf(std::size_t pos) const {
    std::size_t start = pos;
    while (start > 0 && src_[start - 1] != '\n') --start;
    std::size_t end = start;
    while (end < src_.size() && blank(end)) ++end;
    return src_.substr(start, end - start);
  }

  /// Where the line that pos is on ends (before its line end), when nothing but blanks and a
  /// comment follow pos on it; else pos itself.
  std::size_t lineEndAfter(std::size_t pos) const {
    std::size_t i = pos;
    while (i < src_.size() && blank(i)) ++i;
    if (src_.compare(i, 2, "//") == 0)
      while (i < src_.size() && src_[i] != '\n') ++i;
    if (i < src_.size() && src_[i] == '\n' && i > pos && src_[i - 1] == '\r') --i;
    if (i >= src_.size() || src_[i] == '\n' || src_[i] == '\r') return i;
    return pos;
  }

  /// The bytes to drop with a removed part: its whole lines when it has them to itself, else its
  /// span alone.
  Span linesOf(Span s) const {
    std::size_t a = s.begin;
    while (a > 0 && blank(a - 1)) --a;
    std::size_t b = lineEndAfter(s.end);
    const bool aloneBefore = a == 0 || src_[a - 1] == '\n';
    const bool aloneAfter = b != s.end || b >= src_.size() || src_[b] == '\n' || src_[b] == '\r';
    if (!aloneBefore || !aloneAfter) return s;
    if (src_.compare(b, 2, "\r\n") == 0) b += 2;
    else if (b < src_.size() && src_[b] == '\n') b += 1;
    return {a, b};
  }

  /// Copies the source up to a part read from it. A removed part's lines are stepped over
  /// instead, and false says it is gone.
  bool reach(Span part, bool removed, std::size_t& cursor) {
    if (!removed) {
      copy(cursor, part.begin);
      return true;
    }
    const Span gone = linesOf(part);
    copy(cursor, gone.begin);
    cursor = gone.end;
    return false;
  }

  /// The indentation new properties of a list take.
  std::string propIndent(const PropertyList& list, std::size_t ownerBegin, const std::vector<Object>* children) const {
    for (const Property& p : list.props)
      if (p.span.read()) return indentOf(p.span.begin);
    if (children)
      for (const Object& c : *children)
        if (c.span.read()) return indentOf(c.span.begin);
    return indentOf(ownerBegin) + "  ";
  }

  /// Writes the properties of a list from cursor on; new ones go after the last surviving read
  /// one (or after `after` when there is none). Returns the cursor past them.
  std::size_t properties(const PropertyList& list, std::size_t cursor, std::size_t after, const std::string& indent) {
    const Property* last = nullptr;
    for (const Property& p : list.props)
      if (p.span.read() && !p.removed) last = &p;
    auto insertNew = [&](std::size_t at) {
      copy(cursor, at);
      cursor = at;
      bool any = false;
      for (const Property& p : list.props)
        if (!p.span.read()) {
          out_ += eol_ + indent + p.name + " = " + renderValue(p.value, indent, eol_);
          any = true;
        }
      if (any) keepApart(at);
    };
    if (!last) insertNew(lineEndAfter(after));
    for (const Property& p : list.props) {
      if (!p.span.read() || !reach(p.span, p.removed, cursor)) continue;
      property(p);
      cursor = p.span.end;
      if (&p == last) insertNew(lineEndAfter(p.span.end));
    }
    return cursor;
  }

  void property(const Property& p) {
    if (p.changed || hasNewEntries(p.value)) {
      copy(p.span.begin, p.valueBegin);
      out_ += renderValue(p.value, indentOf(p.span.begin), eol_);
      keepApart(p.span.end);
    } else if (p.value.kind == ValueKind::collection) {
      copy(p.span.begin, p.value.span.begin);
      std::size_t cursor = p.value.span.begin;
      for (const Item& it : p.value.entries) {
        copy(cursor, it.span.begin);
        item(it);
        cursor = it.span.end;
      }
      copy(cursor, p.value.span.end);
    } else {
      copy(p.span.begin, p.span.end);
    }
  }

  void item(const Item& it) {
    const std::size_t afterKeyword = it.span.begin + 4;
    copy(it.span.begin, afterKeyword);
    const std::size_t cursor = properties(it, afterKeyword, afterKeyword, propIndent(it, it.span.begin, nullptr));
    copy(cursor, it.span.end);
  }

  void object(const Object& o) {
    if (o.headerChanged) {
      out_ += renderHeader(o);
      keepApart(o.headerEnd);
    } else {
      copy(o.span.begin, o.headerEnd);
    }
    const std::string indent = propIndent(o, o.span.begin, &o.children);
    std::size_t cursor = properties(o, o.headerEnd, o.headerEnd, indent);
    for (const Object& c : o.children) {
      if (!c.span.read() || !reach(c.span, c.removed, cursor)) continue;
      object(c);
      cursor = c.span.end;
    }
    cursor = newChildren(o, cursor, indent);
    copy(cursor, o.span.end);
  }

  /// New blocks go on lines of their own before the object's end.
  std::size_t newChildren(const Object& o, std::size_t cursor, const std::string& indent) {
    std::string blocks;
    for (const Object& c : o.children)
      if (!c.span.read() && !c.removed) blocks += renderObject(c, indent, eol_);
    if (blocks.empty()) return cursor;
    std::size_t lineStart = o.endKeyword;
    while (lineStart > 0 && blank(lineStart - 1)) --lineStart;
    if (lineStart > 0 && src_[lineStart - 1] == '\n' && lineStart >= cursor) {
      copy(cursor, lineStart);
      out_ += blocks;
      return lineStart;
    }
    copy(cursor, o.endKeyword);
    out_ += eol_ + blocks + indentOf(o.span.begin);
    return o.endKeyword;
  }

  const std::string& src_;
  const std::string& eol_;
  std::string out_;
};

}  // namespace

std::string writeLfm(const Document& doc) { return Writer(doc).run(doc.root); }

}  // namespace deskside::lfm
