/*
 * Builds text by recursion: renderObject writes a header, the properties and then the child blocks
 * one step deeper, while renderValue chooses a form by kind and hands a collection's items back to
 * renderProperties. Properties and child blocks marked removed are left out. The indent passed
 * down is that of the line a value starts on. A value never ends with a line end of its own;
 * renderProperties adds it.
 */
#include "formats/lfm/Render.h"

#include <charconv>

namespace deskside::lfm {

namespace {

constexpr const char* kStep = "  ";
// Binary data is written this many hex digits a line, as the format's writer does.
constexpr std::size_t kHexPerLine = 64;

// Bytes from 0x80 up are no control characters here, so multi-byte UTF-8 stays inside the quotes.
bool control(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string renderProperties(const PropertyList& list, const std::string& indent, const std::string& eol) {
  std::string out;
  for (const Property& p : list.props)
    if (!p.removed) out += indent + p.name + " = " + renderValue(p.value, indent, eol) + eol;
  return out;
}

// Items sit one step in and their properties two; the closing > stays on the line of the last end.
std::string renderCollection(const Value& v, const std::string& indent, const std::string& eol) {
  if (v.entries.empty()) return "<>";
  std::string out = "<";
  for (const Item& it : v.entries) {
    out += eol + indent + kStep + "item" + eol;
    out += renderProperties(it, indent + kStep + kStep, eol);
    out += indent + kStep + "end";
  }
  return out + ">";
}

std::string renderBinary(const std::string& bytes, const std::string& indent, const std::string& eol) {
  static const char* hex = "0123456789ABCDEF";
  std::string digits;
  // Unsigned, so that b >> 4 is an index from 0 to 15 for bytes of 0x80 and up too.
  for (unsigned char b : bytes) {
    digits += hex[b >> 4];
    digits += hex[b & 15];
  }
  std::string out = "{";
  // 64 digits are 32 bytes; substr shortens the last line, and no bytes at all give {}.
  for (std::size_t i = 0; i < digits.size(); i += kHexPerLine)
    out += eol + indent + kStep + digits.substr(i, kHexPerLine);
  return out + "}";
}

}  // namespace

std::string renderString(const std::string& s) {
  if (s.empty()) return "''";
  std::string out;
  bool quoted = false;
  // A control character closes the open quote and the next plain one opens it again: a, line feed,
  // b becomes 'a'#10'b', and it's becomes 'it''s'.
  for (unsigned char c : s) {
    if (control(c)) {
      if (quoted) out += '\'';
      quoted = false;
      out += "#" + std::to_string(int(c));
      continue;
    }
    if (!quoted) out += '\'';
    quoted = true;
    out += char(c);
    if (c == '\'') out += '\'';
  }
  if (quoted) out += '\'';
  return out;
}

std::string renderNumber(double d) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  std::string s(buf, r.ptr);
  // 2 comes out of to_chars as 2 and would be read back as an integer, so it becomes 2.0; 1e+20
  // has its exponent and stays.
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";
  return s;
}

std::string renderValue(const Value& v, const std::string& indent, const std::string& eol) {
  switch (v.kind) {
    case ValueKind::integer: return std::to_string(v.integer);
    case ValueKind::number: return renderNumber(v.number);
    case ValueKind::string: return renderString(v.text);
    case ValueKind::identifier: return v.text;
    case ValueKind::set: {
      std::string out = "[";
      for (std::size_t i = 0; i < v.elements.size(); ++i) out += (i ? ", " : "") + v.elements[i];
      return out + "]";
    }
    case ValueKind::list: {
      if (v.items.empty()) return "()";
      std::string out = "(";
      // The deeper indent goes into the call as well, so a list within a list closes its bracket
      // under its own start.
      for (const Value& item : v.items) out += eol + indent + kStep + renderValue(item, indent + kStep, eol);
      return out + eol + indent + ")";
    }
    case ValueKind::collection: return renderCollection(v, indent, eol);
    case ValueKind::binary: return renderBinary(v.text, indent, eol);
  }
  return "";
}

std::string renderHeader(const Object& o) {
  std::string out = std::string(o.keyword()) + " " + (o.name.empty() ? o.cls : o.name + ": " + o.cls);
  if (o.index) out += " [" + std::to_string(*o.index) + "]";
  return out;
}

std::string renderObject(const Object& o, const std::string& indent, const std::string& eol) {
  std::string out = indent + renderHeader(o) + eol;
  out += renderProperties(o, indent + kStep, eol);
  for (const Object& c : o.children)
    if (!c.removed) out += renderObject(c, indent + kStep, eol);
  return out + indent + "end" + eol;
}

}  // namespace deskside::lfm
