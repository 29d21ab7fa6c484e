// Whatever waits on the developer goes through a User: questions, popups, outside forms and
// the font dialog. Boxes need no answer. A scripted user takes answers queued in order; the
// terminal and the browser answer live by installing a responder.
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace deskside {

/// One queued answer: its kind ("answer", "popup", "pickone", "colors", "font", "control")
/// and its words as the scenario gave them.
struct Answer {
  std::string kind;
  std::vector<std::string> words;
};

/// What a handler waited for and found no answer to.
struct NoAnswer : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ScriptedUser {
 public:
  void queue(Answer a) { answers_.push_back(std::move(a)); }
  bool pending() const { return !answers_.empty(); }
  /// The next answer, which must be of this kind. Without a queued answer the responder is
  /// asked (the terminal, the browser); without one either, NoAnswer is thrown.
  Answer take(const std::string& kind, const std::string& what);
  /// A live responder: given the kind and a description, returns the answer's words, or
  /// nullopt to refuse.
  std::function<std::optional<std::vector<std::string>>(const std::string& kind, const std::string& what)>
      responder;
  void clear() { answers_.clear(); }

 private:
  std::deque<Answer> answers_;
};

}  // namespace deskside
