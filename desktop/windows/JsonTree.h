// Reading JSON with the line of every value and key, so that a reader checking a document
// against its schema can name the line that is wrong.
//
// nlohmann::json's DOM keeps no positions; its SAX interface does not hand them out either,
// so the text is fed through an iterator that notes the line of each character the parser
// reads, and each event takes the line of the last character read before it that is not a
// blank. That costs a call per character, so a document is first offered to a quick reader of
// the whole text (JsonQuick.cpp), which reads the common ones and gives the same events on the
// same lines; where it stops short, the library reads on, and words every refusal. A reader that does not need
// the whole document at once takes the events as they come (a Handler); one that does builds a
// Node tree of it (parse).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace deskside::json {

struct Node {
  enum class Kind { null, boolean, integer, number, string, array, object };
  Kind kind = Kind::null;
  long line = 0;
  bool boolean = false;
  std::int64_t integer = 0;
  double number = 0;
  std::string text;
  std::vector<Node> items;  ///< an array's elements
  /// An object's members in the order written; each key with the line it stands on.
  struct Member;
  std::vector<Member> members;

  /// The member of that key, or nullptr.
  const Node* find(std::string_view key) const;
  const char* kindName() const;
  static const char* kindName(Kind kind);
};

struct Node::Member {
  // Made in place in the member list (every compiler the project builds with takes a
  // constructor there; not all take an aggregate's brace-less form), out of the key and value
  // the reader has made, each moved once.
  Member() = default;
  Member(std::string&& k, long l, Node&& v) : key(std::move(k)), line(l), value(std::move(v)) {}

  std::string key;
  long line = 0;
  Node value;
};

/// What made a text unreadable as JSON, with the line it was found on.
struct SyntaxError : std::runtime_error {
  SyntaxError(long l, const std::string& what) : std::runtime_error(what), line(l) {}
  long line;
};

class Handler;

/// The characters a reader reads, from memory or from a file, and the lines they stand on.
class Source {
 public:
  /// A text in memory, which must outlive the source.
  explicit Source(std::string_view text);
  /// At most limit bytes of an open file, read in pieces as the parser needs them. The file
  /// descriptor stays the caller's.
  Source(int fd, std::uintmax_t limit);
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  /// errno of a read that failed, 0 when none did.
  int readError() const { return error_; }
  /// Whether the file ended before limit bytes.
  bool endedEarly() const { return endedEarly_; }

 private:
  friend class Cursor;
  friend class Driver;
  friend bool readQuickly(Source&, Handler&, int, std::size_t&);
  /// The whole text, the rest of a file read into memory first; empty when reading has begun
  /// already. A file's read error or early end is noted as it would be had it been read in
  /// pieces, and the characters already read stay the parser's to read.
  std::string_view holdWhole();
  bool atEnd() const { return p_ == end_; }
  char current() const { return *p_; }
  void advance() {
    const char c = *p_++;
    ++consumed_;
    lineOfPrev_ = lineOfLast_;
    lineOfLast_ = line_;
    if (c == '\n') ++line_;
    else if (c != ' ' && c != '\t' && c != '\r' && c != '\f' && c != '\v') lastNonBlank_ = line_;
    if (p_ == end_) refill();
  }
  void refill();
  /// The line of the character at offset, which is one of the last two read or the end.
  long lineAt(std::uintmax_t offset) const;

  const char* p_ = nullptr;
  const char* end_ = nullptr;
  int fd_ = -1;
  std::uintmax_t left_ = 0;  ///< bytes of the file still to read
  std::unique_ptr<char[]> buffer_;
  int error_ = 0;
  bool endedEarly_ = false;
  std::uintmax_t consumed_ = 0;
  long line_ = 1;          ///< the line the next character stands on
  long lastNonBlank_ = 1;  ///< the line of the last character read that is not a blank
  long lineOfLast_ = 1;    ///< the line of the last character read
  long lineOfPrev_ = 1;    ///< the line of the one before it
};

/// Takes a document's events as the parser reads them. A handler may throw to stop the
/// reading; what it throws reaches the caller of read.
class Handler {
 public:
  virtual ~Handler() = default;
  /// A null, logical, number or text, as a Node without members or items.
  virtual void value(Node&& scalar) = 0;
  /// An object or an array starts.
  virtual void open(Node::Kind kind, long line) = 0;
  virtual void key(std::string&& key, long line) = 0;
  /// The innermost open object or array ends.
  virtual void close() = 0;
};

/// Builds the Node of one value out of the events that make it up.
class NodeBuilder : public Handler {
 public:
  void value(Node&& scalar) override;
  void open(Node::Kind kind, long line) override;
  void key(std::string&& key, long line) override;
  void close() override;
  /// Whether the value is whole.
  bool done() const { return started_ && stack_.empty(); }
  /// The whole value; the builder starts afresh.
  Node take();
  /// Room for the members of the next object it reads: the members of one read before, no
  /// longer wanted, so that a reader taking one small object after another whole does not
  /// allocate for each. Kept only while it has no room already.
  void lend(std::vector<Node::Member>&& room);

 private:
  Node& place(Node&& n);
  Node root_;
  std::vector<Node*> stack_;
  std::vector<Node::Member> room_;
  std::string pendingKey_;
  long pendingKeyLine_ = 0;
  bool started_ = false;
};

/// Reads one JSON document from source, telling handler each event. Nesting deeper than
/// maxDepth arrays and objects is refused before the handler hears of it, so a hostile file
/// cannot exhaust memory or the stack. Throws SyntaxError.
void read(Source& source, Handler& handler, int maxDepth);

/// The two ways read goes, apart, so that they can be held to agreeing: the library's parser,
/// character by character, which reads every document and words every refusal; and a quick
/// reader of the whole text at once, which tells the handler the same events on the same lines
/// for as long as it is sure the library would read the text the same way. readQuickly returns
/// whether it read the whole document; when it did not, it has told the handler the first told
/// events the library tells, and readByLibrary, reading from the start, is to tell the rest.
void readByLibrary(Source& source, Handler& handler, int maxDepth);
bool readQuickly(Source& source, Handler& handler, int maxDepth, std::size_t& told);

/// Reads a whole JSON text into a tree. Throws SyntaxError.
Node parse(const std::string& text, int maxDepth);

}  // namespace deskside::json
