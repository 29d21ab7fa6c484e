// Writing JSON a value at a time, laid out as nlohmann::json's dump(2) lays it out (two spaces
// a level, "key": value, empty objects and lists as {} and []), so that a document written in
// pieces is the text a whole tree would have dumped, and nothing of the document is held but
// the piece not yet handed on.
#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace deskside::json {

/// Whether s is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF):
/// the texts JSON can hold.
bool validUtf8(std::string_view s);

/// A text handed to the writer that is not valid UTF-8; nothing of it was written.
struct InvalidText : std::invalid_argument {
  InvalidText() : std::invalid_argument("a text is not valid UTF-8") {}
};

class Writer {
 public:
  /// flush receives the text in pieces, in order; what it throws reaches the writer's caller.
  explicit Writer(std::function<void(std::string_view)> flush);
  /// A writer that goes on from where `at` stands, inside the same open objects and lists: a
  /// part of one document written apart (on another thread) and put in its place afterwards,
  /// while `at` counts it with written(). Without flush it keeps all it writes for take().
  struct Branch {};
  Writer(const Writer& at, Branch, std::function<void(std::string_view)> flush = {});

  void openObject() { open('{'); }
  void openArray() { open('['); }
  /// Ends the innermost open object or array.
  void close();
  /// The next member's key; its value follows.
  void key(std::string_view k);
  /// A text value. Throws InvalidText.
  void text(std::string_view s);
  void integer(std::int64_t n);
  void boolean(bool b);
  /// Ends the document with a line break and hands on what is left.
  void finish();

  /// Hands on what is held now, however little (a branch without flush keeps it).
  void handOn();
  /// n values of the innermost open list were written by a branch and go in here: what follows
  /// is separated from them.
  void written(long n) { levels_.back().count += n; }
  /// A branch's text so far, which it holds no more.
  std::string take() { return std::move(out_); }

 private:
  struct Level {
    bool object;
    long count;
  };
  void open(char bracket);
  void beforeValue();
  void nextLine(Level& l);
  void quoted(std::string_view s);
  void handOnWhenFull();

  std::function<void(std::string_view)> flush_;
  std::string out_;
  std::vector<Level> levels_;
};

}  // namespace deskside::json
