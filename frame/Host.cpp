/*
 * Holds the pointer to the running host and raises errors through it: the entry is pushed onto the
 * host's stack first, then a HostError with the same code and text is thrown.
 */
#include "frame/Host.h"

#include <cassert>

#include "frame/HostArray.h"
#include "frame/HostError.h"

namespace deskside {

namespace detail {
Host* runningHost = nullptr;
}  // namespace detail

Host* setHost(Host* h) {
  // Returned so that a caller can put the earlier host back; neither host is deleted here.
  Host* old = detail::runningHost;
  detail::runningHost = h;
  return old;
}

namespace {
/// A text made already.
class MadeText : public ErrorText::Source {
 public:
  explicit MadeText(std::string text) { made_ = std::move(text); }

 private:
  std::string make() const override { return *made_; }
};
}  // namespace

ErrorText::ErrorText(std::string text) : source_(std::make_shared<MadeText>(std::move(text))) {}

void pushHostError(int code, const ErrorText& text) {
  // With no host running the entry is dropped, but raiseHostError still throws.
  if (detail::runningHost) detail::runningHost->pushError(code, text);
}

void raiseHostError(int code, const ErrorText& text) {
  pushHostError(code, text);
  throw HostError(code, text);
}

void raiseArrayIndex(long i, long size) {
  raiseHostError(err::peArrayIndex, "Array index " + std::to_string(i) + " is out of bounds (size " +
                                        std::to_string(size) + ")");
}

}  // namespace deskside
