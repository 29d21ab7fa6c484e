#include "desktop/model/FaultTexts.h"

namespace deskside {

namespace {
/// More texts than the error stack keeps entries: the one next in turn was pushed so long ago
/// that the stack has let it go, unless a caught error is still kept somewhere.
constexpr std::size_t kRing = 128;
}  // namespace

class FaultTexts::Text : public ErrorText::Source {
 public:
  explicit Text(PropertyFault&& f) : fault_(std::move(f)) {}
  /// Only for a text that nothing but the ring refers to: no one can have read the old words.
  void reuse(PropertyFault&& f) {
    fault_ = std::move(f);
    made_.reset();
  }

 private:
  std::string make() const override { return fault_.text(); }
  PropertyFault fault_;
};

FaultTexts::FaultTexts() { ring_.reserve(kRing); }
FaultTexts::~FaultTexts() = default;

ErrorText FaultTexts::text(PropertyFault&& f) {
  if (ring_.size() < kRing) {
    ring_.push_back(std::make_shared<Text>(std::move(f)));
    return ErrorText(ring_.back());
  }
  std::shared_ptr<Text>& slot = ring_[next_];
  next_ = (next_ + 1) % kRing;
  if (slot.use_count() == 1) slot->reuse(std::move(f));
  else slot = std::make_shared<Text>(std::move(f));
  return ErrorText(slot);
}

}  // namespace deskside
