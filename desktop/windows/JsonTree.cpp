/*
 * Reads a JSON document as a stream of events, and can gather those events into a tree of nodes. A
 * source hands out the characters, from memory or piece by piece from a descriptor, and knows
 * their lines. The quick reader goes over the text first; if it stops, the library's parser reads
 * the same source from its start, and the events already told are swallowed. The driver stands
 * between that parser and the handler, adding lines and limiting depth. The tree builder is one
 * such handler, with a stack of the values still open.
 */
#include "desktop/windows/JsonTree.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <nlohmann/json.hpp>

namespace deskside::json {

// Searches in document order, so the first of two equal keys wins. The pointer leads into the
// members and lasts only as long as they stay put.
const Node* Node::find(std::string_view key) const {
  for (auto& m : members)
    if (m.key == key) return &m.value;
  return nullptr;
}

const char* Node::kindName() const { return kindName(kind); }

const char* Node::kindName(Kind kind) {
  switch (kind) {
    case Kind::null: return "null";
    case Kind::boolean: return "true or false";
    case Kind::integer: return "a whole number";
    case Kind::number: return "a number";
    case Kind::string: return "a text";
    case Kind::array: return "a list";
    case Kind::object: return "an object";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

// ---------------------------------------------------------------- the characters

namespace {
/// A file is read in pieces of this size: enough that a read costs little per character,
/// small beside the form the file makes.
constexpr std::size_t kPiece = 64 * 1024;
}  // namespace

// The text is not copied: it must outlive the source.
Source::Source(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

// The first piece is read at once, so there is a current character before anything advances.
Source::Source(int fd, std::uintmax_t limit) : fd_(fd), left_(limit), buffer_(new char[kPiece]) {
  p_ = end_ = buffer_.get();
  refill();
}

// Overwrites the buffer, so it may run only when all of it has been consumed. Leaving p_ equal to
// end_ is how it reports that nothing more came.
void Source::refill() {
  if (fd_ < 0) return;
  p_ = end_ = buffer_.get();
  while (left_ > 0) {
    // With a limit of 100000 the first read asks for 65536 bytes and, if it gets them, the next
    // for 34464. A short read is fine, since only what came is taken off.
    const ssize_t n = ::read(fd_, buffer_.get(), std::size_t(std::min<std::uintmax_t>(left_, kPiece)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error_ = errno;
    // The file ended before its limit was used up, which is kept apart from a read error.
    if (n == 0) endedEarly_ = true;
    if (n <= 0) break;
    left_ -= std::uintmax_t(n);
    end_ = p_ + n;
    return;
  }
  // After a failure or an early end, later calls must not read again.
  left_ = 0;
}

// Consumes nothing, so the library can still read from the first character afterwards. Once a
// character has been taken the start may be gone, and the answer is an empty view.
std::string_view Source::holdWhole() {
  if (consumed_ != 0) return {};
  if (fd_ < 0) return {p_, std::size_t(end_ - p_)};
  // The first piece is in already; the rest follows it in one block of the file's size.
  const std::size_t first = std::size_t(end_ - p_);
  std::unique_ptr<char[]> whole(new char[first + std::size_t(left_)]);
  std::copy(p_, end_, whole.get());
  std::size_t have = first;
  while (left_ > 0) {
    const ssize_t n = ::read(fd_, whole.get() + have, std::size_t(left_));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error_ = errno;
    if (n == 0) endedEarly_ = true;
    if (n <= 0) break;
    left_ -= std::uintmax_t(n);
    have += std::size_t(n);
  }
  left_ = 0;
  // From here the source behaves like a text in memory: refill returns at once and leaves the
  // block alone.
  fd_ = -1;
  buffer_ = std::move(whole);
  p_ = buffer_.get();
  end_ = p_ + have;
  return {p_, have};
}

// Offsets count from 0: with 10 characters consumed, 9 is the last and 8 the one before it. Just
// these two lines are remembered; any other offset gets the current line.
long Source::lineAt(std::uintmax_t offset) const {
  if (offset + 1 == consumed_) return lineOfLast_;
  if (offset + 2 == consumed_) return lineOfPrev_;
  return line_;
}

/// The parser's view of a source: an input iterator whose end is wherever the source ends.
class Cursor {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = char;

  // Copies share one source, so advancing one moves them all: the text can be passed over once
  // only.
  Cursor(Source* s, bool end) : s_(s), end_(end) {}
  char operator*() const { return s_->current(); }
  Cursor& operator++() {
    s_->advance();
    return *this;
  }
  Cursor operator++(int) {
    Cursor old = *this;
    ++*this;
    return old;
  }
  // Tells only whether both are at the end, which is all the parser needs to find where to stop.
  bool operator==(const Cursor& o) const { return atEnd() == o.atEnd(); }
  bool operator!=(const Cursor& o) const { return !(*this == o); }

 private:
  bool atEnd() const { return end_ || s_->atEnd(); }
  Source* s_;
  bool end_;
};

// ---------------------------------------------------------------- the events

/// Turns the parser's events into a handler's, each with its line, and keeps the nesting
/// within bounds.
class Driver : public nlohmann::json_sax<nlohmann::json> {
 public:
  Driver(Source& s, Handler& h, int maxDepth) : s_(s), h_(h), maxDepth_(maxDepth) {}

  bool null() override { return scalar(Node{}); }
  bool boolean(bool v) override {
    Node n;
    n.kind = Node::Kind::boolean;
    n.boolean = v;
    return scalar(std::move(n));
  }
  bool number_integer(number_integer_t v) override {
    Node n;
    n.kind = Node::Kind::integer;
    n.integer = v;
    n.number = double(v);
    return scalar(std::move(n));
  }
  // The library sends whole numbers without a minus sign here. 9223372036854775807 stays an
  // integer; one more becomes a number, held only as a double.
  bool number_unsigned(number_unsigned_t v) override {
    Node n;
    n.kind = v > std::uint64_t(INT64_MAX) ? Node::Kind::number : Node::Kind::integer;
    if (n.kind == Node::Kind::integer) n.integer = std::int64_t(v);
    n.number = double(v);
    return scalar(std::move(n));
  }
  bool number_float(number_float_t v, const string_t&) override {
    Node n;
    n.kind = Node::Kind::number;
    n.number = v;
    return scalar(std::move(n));
  }
  bool string(string_t& v) override {
    Node n;
    n.kind = Node::Kind::string;
    n.text = std::move(v);
    return scalar(std::move(n));
  }
  bool binary(binary_t&) override { throw SyntaxError(s_.lastNonBlank_, "binary values are not JSON"); }
  bool start_object(std::size_t) override { return open(Node::Kind::object); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Node::Kind::array); }
  bool end_array() override { return close(); }
  bool key(string_t& k) override {
    h_.key(std::move(k), s_.lastNonBlank_);
    return true;
  }
  // Throws instead of returning false, so a refusal reaches the caller of read as a SyntaxError.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    // The library's text starts with its own tag and a position counted its way; the line
    // given here is ours.
    std::string what = ex.what();
    if (what.rfind("[json.exception", 0) == 0)
      if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    if (what.rfind("parse error", 0) == 0)
      if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    throw SyntaxError(position == 0 ? 1 : s_.lineAt(position - 1), what);
  }

 private:
  bool scalar(Node&& n) {
    // The parser ends a number by reading the character after it, perhaps a line break; the last
    // non-blank character is still on the number's line.
    n.line = s_.lastNonBlank_;
    h_.value(std::move(n));
    return true;
  }
  bool open(Node::Kind kind) {
    // Checked before counting: with a limit of 2, the third bracket of "[[[" is refused, as in the
    // quick reader.
    if (depth_ >= maxDepth_) throw SyntaxError(s_.lastNonBlank_, "nesting deeper than " + std::to_string(maxDepth_) + " levels");
    ++depth_;
    h_.open(kind, s_.lastNonBlank_);
    return true;
  }
  bool close() {
    --depth_;
    h_.close();
    return true;
  }

  Source& s_;
  Handler& h_;
  int maxDepth_;
  int depth_ = 0;
};

// The parser's result can be ignored: the driver's callbacks either return true or throw.
void readByLibrary(Source& source, Handler& handler, int maxDepth) {
  Driver driver(source, handler, maxDepth);
  nlohmann::json::sax_parse(Cursor(&source, false), Cursor(&source, true), &driver);
}

namespace {

/// The library's events from the first one the handler has not heard yet.
class Skipping : public Handler {
 public:
  Skipping(Handler& h, std::size_t heard) : handler_(h), left_(heard) {}
  void value(Node&& n) override {
    if (!skipped()) handler_.value(std::move(n));
  }
  void open(Node::Kind kind, long line) override {
    if (!skipped()) handler_.open(kind, line);
  }
  void key(std::string&& k, long line) override {
    if (!skipped()) handler_.key(std::move(k), line);
  }
  void close() override {
    if (!skipped()) handler_.close();
  }

 private:
  // With 3 events heard, the first three are dropped and the fourth is passed on. This holds only
  // if both readers tell the same events in the same order.
  bool skipped() {
    if (left_ == 0) return false;
    --left_;
    return true;
  }
  Handler& handler_;
  std::size_t left_;
};

}  // namespace

// On a refusal the handler has already heard the events before it, so its state is then
// incomplete.
void read(Source& source, Handler& handler, int maxDepth) {
  std::size_t told = 0;
  if (readQuickly(source, handler, maxDepth, told)) return;
  if (told == 0) return readByLibrary(source, handler, maxDepth);
  Skipping rest(handler, told);
  readByLibrary(source, rest, maxDepth);
}

// ---------------------------------------------------------------- the tree

Node& NodeBuilder::place(Node&& n) {
  started_ = true;
  if (stack_.empty()) {
    root_ = std::move(n);
    return root_;
  }
  Node& parent = *stack_.back();
  if (parent.kind == Node::Kind::array) {
    parent.items.push_back(std::move(n));
    return parent.items.back();
  }
  // The key comes from the last key event, which must precede each value in an object.
  parent.members.emplace_back(std::move(pendingKey_), pendingKeyLine_, std::move(n));
  return parent.members.back().value;
}

void NodeBuilder::value(Node&& scalar) { place(std::move(scalar)); }

void NodeBuilder::open(Node::Kind kind, long line) {
  Node n;
  n.kind = kind;
  n.line = line;
  // Most objects of the documents read here have a handful of members: room for them at once
  // costs one allocation instead of three.
  if (kind == Node::Kind::object) {
    // The swap leaves room_ without the lent capacity, so only one object gets it.
    if (room_.capacity()) std::swap(n.members, room_);
    else n.members.reserve(4);
  }
  // The parent's vector is not touched again until this child is closed, so the pointer
  // stays good.
  stack_.push_back(&place(std::move(n)));
}

void NodeBuilder::key(std::string&& key, long line) {
  pendingKey_ = std::move(key);
  pendingKeyLine_ = line;
}

void NodeBuilder::close() { stack_.pop_back(); }

// The stack points into the root, so it is emptied before the root moves out.
Node NodeBuilder::take() {
  started_ = false;
  stack_.clear();
  return std::move(root_);
}

// Keeps the larger of the two vectors. Clearing destroys the old members but keeps their storage,
// which is what is wanted.
void NodeBuilder::lend(std::vector<Node::Member>&& room) {
  if (room_.capacity() >= room.capacity()) return;
  room_ = std::move(room);
  room_.clear();
}

Node parse(const std::string& text, int maxDepth) {
  Source source(text);
  NodeBuilder builder;
  read(source, builder, maxDepth);
  return builder.take();
}

}  // namespace deskside::json
