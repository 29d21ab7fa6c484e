// The host's error stack: its newest entries, oldest first. A handler that traps errors in a
// loop must not make it grow without bound, and a run that tries on every object of a large
// form a property most objects lack pushes an entry for each of them: the entries have fixed
// places in a ring, a push onto a full stack taking the oldest one's, so that none allocates.
// A property fault that no raised error shares is kept in its entry as it is, its text made
// only if the stack is shown: most are pushed and dropped unread.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "desktop/model/PropertyFault.h"
#include "frame/HostError.h"

namespace deskside {

class ErrorStack {
 public:
  static constexpr std::size_t kKept = 64;

  void push(int code, ErrorText text) {
    Entry& e = next();
    e.code = code;
    e.text = std::move(text);
  }
  /// The entry of a fault that reports by result: the fault itself, in the entry's own room.
  void push(int code, PropertyFault&& fault) {
    Entry& e = next();
    e.code = code;
    e.text.reset();
    e.fault.take(std::move(fault));
  }
  bool empty() const { return size_ == 0; }
  /// The newest entry's code, 0 when there is none.
  int code() const { return size_ ? newest().code : 0; }
  bool pop() {
    if (!size_) return false;
    // Let go of the text, so that its maker may use it again.
    newest().text.reset();
    --size_;
    return true;
  }
  void clear() {
    while (pop()) {
    }
    first_ = 0;
  }
  /// Calls visit with each entry's text, the newest first.
  template <class F>
  void eachNewestFirst(F&& visit) const {
    for (std::size_t i = size_; i-- > 0;) {
      const Entry& e = ring_[(first_ + i) % kKept];
      if (e.text) visit(e.text->str());
      else visit(e.fault.text());
    }
  }

 private:
  struct Entry {
    int code = 0;
    /// The entry's text; none for a fault kept as it is.
    std::optional<ErrorText> text;
    /// The fault, while text is none.
    PropertyFault fault{};
  };
  /// The place of the entry pushed next, counted in.
  Entry& next() {
    Entry& e = ring_[(first_ + size_) % kKept];
    if (size_ < kKept) ++size_;
    else first_ = (first_ + 1) % kKept;
    return e;
  }
  Entry& newest() { return ring_[(first_ + size_ - 1) % kKept]; }
  const Entry& newest() const { return ring_[(first_ + size_ - 1) % kKept]; }

  std::array<Entry, kKept> ring_;
  std::size_t first_ = 0;
  std::size_t size_ = 0;
};

}  // namespace deskside
