// A JSON document read into a small tree that remembers the line of every value and key, so
// that a reader checking the document against its schema can name the line that is wrong.
//
// nlohmann::json's DOM keeps no positions; its SAX interface does not hand them out either,
// so the text is fed through an iterator that records how far the parser has read, and each
// event takes the line of the last character read before it.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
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
  const Node* find(const std::string& key) const;
  const char* kindName() const;
};

struct Node::Member {
  std::string key;
  long line = 0;
  Node value;
};

/// What made a text unreadable as JSON, with the line it was found on.
struct SyntaxError : std::runtime_error {
  SyntaxError(long l, const std::string& what) : std::runtime_error(what), line(l) {}
  long line;
};

/// Reads a whole JSON text. Nesting deeper than maxDepth arrays and objects is refused before
/// it is built, so a hostile file cannot exhaust memory or the stack. Throws SyntaxError.
Node parse(const std::string& text, int maxDepth);

}  // namespace deskside::json
