#include "desktop/windows/JsonTree.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <nlohmann/json.hpp>

namespace deskside::json {

const Node* Node::find(const std::string& key) const {
  for (auto& m : members)
    if (m.key == key) return &m.value;
  return nullptr;
}

const char* Node::kindName() const {
  switch (kind) {
    case Kind::null: return "null";
    case Kind::boolean: return "true or false";
    case Kind::integer: return "a whole number";
    case Kind::number: return "a number";
    case Kind::string: return "a text";
    case Kind::array: return "a list";
    case Kind::object: return "an object";
  }
  return "?";
}

namespace {

/// Walks the text and leaves in *read how far the parser has got.
struct CountingIterator {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* p = nullptr;
  const char** read = nullptr;

  reference operator*() const { return *p; }
  CountingIterator& operator++() {
    ++p;
    *read = p;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator old = *this;
    ++*this;
    return old;
  }
  bool operator==(const CountingIterator& o) const { return p == o.p; }
  bool operator!=(const CountingIterator& o) const { return p != o.p; }
};

class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  TreeBuilder(const std::string& text, int maxDepth) : text_(text), maxDepth_(maxDepth) { read_ = text.data(); }

  const char** readPointer() { return &read_; }
  Node& root() { return root_; }
  bool failed() const { return failed_; }
  long errorLine() const { return errorLine_; }
  const std::string& error() const { return error_; }

  bool null() override { return add(Node{}); }
  bool boolean(bool v) override {
    Node n;
    n.kind = Node::Kind::boolean;
    n.boolean = v;
    return add(std::move(n));
  }
  bool number_integer(number_integer_t v) override {
    Node n;
    n.kind = Node::Kind::integer;
    n.integer = v;
    n.number = double(v);
    return add(std::move(n));
  }
  bool number_unsigned(number_unsigned_t v) override {
    Node n;
    if (v > std::uint64_t(INT64_MAX)) {
      n.kind = Node::Kind::number;
    } else {
      n.kind = Node::Kind::integer;
      n.integer = std::int64_t(v);
    }
    n.number = double(v);
    return add(std::move(n));
  }
  bool number_float(number_float_t v, const string_t&) override {
    Node n;
    n.kind = Node::Kind::number;
    n.number = v;
    return add(std::move(n));
  }
  bool string(string_t& v) override {
    Node n;
    n.kind = Node::Kind::string;
    n.text = std::move(v);
    return add(std::move(n));
  }
  bool binary(binary_t&) override { return fail(currentLine(), "binary values are not JSON"); }
  bool start_object(std::size_t) override { return open(Node::Kind::object); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Node::Kind::array); }
  bool end_array() override { return close(); }
  bool key(string_t& k) override {
    pendingKey_ = std::move(k);
    pendingKeyLine_ = currentLine();
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    // The library's text starts with its own tag and a position counted its way; the line
    // given here is ours.
    std::string what = ex.what();
    if (what.rfind("[json.exception", 0) == 0)
      if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    if (what.rfind("parse error", 0) == 0)
      if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    return fail(lineOf(position == 0 ? 0 : position - 1), what);
  }

 private:
  /// The line of the character at offset. The parser only reads on, so the line breaks are
  /// counted once, as it goes.
  long lineOf(std::size_t offset) {
    if (offset < counted_) {
      counted_ = 0;
      line_ = 1;
    }
    for (; counted_ < offset && counted_ < text_.size(); ++counted_)
      if (text_[counted_] == '\n') ++line_;
    return line_;
  }
  /// The line of the last character read that is not a blank: the parser may have read one
  /// character past the token (a number's end), and that may be the line break after it.
  long currentLine() {
    std::size_t end = std::size_t(read_ - text_.data());
    while (end > 0 && std::isspace(static_cast<unsigned char>(text_[end - 1]))) --end;
    return lineOf(end == 0 ? 0 : end - 1);
  }
  bool fail(long line, const std::string& what) {
    if (!failed_) {
      failed_ = true;
      errorLine_ = line;
      error_ = what;
    }
    return false;
  }
  bool add(Node n) {
    n.line = currentLine();
    if (stack_.empty()) {
      root_ = std::move(n);
      return true;
    }
    Node& parent = *stack_.back();
    if (parent.kind == Node::Kind::array) {
      parent.items.push_back(std::move(n));
    } else {
      parent.members.push_back({std::move(pendingKey_), pendingKeyLine_, std::move(n)});
    }
    return true;
  }
  bool open(Node::Kind kind) {
    if (int(stack_.size()) >= maxDepth_)
      return fail(currentLine(), "nesting deeper than " + std::to_string(maxDepth_) + " levels");
    Node n;
    n.kind = kind;
    n.line = currentLine();
    Node* placed;
    if (stack_.empty()) {
      root_ = std::move(n);
      placed = &root_;
    } else {
      Node& parent = *stack_.back();
      if (parent.kind == Node::Kind::array) {
        parent.items.push_back(std::move(n));
        placed = &parent.items.back();
      } else {
        parent.members.push_back({std::move(pendingKey_), pendingKeyLine_, std::move(n)});
        placed = &parent.members.back().value;
      }
    }
    // The parent's vector is not touched again until this child is closed, so the pointer
    // stays good.
    stack_.push_back(placed);
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  const std::string& text_;
  int maxDepth_;
  const char* read_;
  std::size_t counted_ = 0;
  long line_ = 1;
  std::vector<Node*> stack_;
  Node root_;
  std::string pendingKey_;
  long pendingKeyLine_ = 0;
  bool failed_ = false;
  long errorLine_ = 0;
  std::string error_;
};

}  // namespace

Node parse(const std::string& text, int maxDepth) {
  TreeBuilder builder(text, maxDepth);
  CountingIterator first{text.data(), builder.readPointer()};
  CountingIterator last{text.data() + text.size(), builder.readPointer()};
  nlohmann::json::sax_parse(first, last, &builder);
  if (builder.failed()) throw SyntaxError(builder.errorLine(), builder.error());
  return std::move(builder.root());
}

}  // namespace deskside::json
