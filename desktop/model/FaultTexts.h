// The texts of property faults pushed onto the error stack. A tool that tries properties an
// object may lack fails several times an object, and each failure leaves its entry on the
// stack; the entries are made from a few texts used in turn, so that a run over a large form
// does not allocate and free one for every failure.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "desktop/model/PropertyFault.h"
#include "frame/HostError.h"

namespace deskside {

class FaultTexts {
 public:
  FaultTexts();
  ~FaultTexts();
  FaultTexts(const FaultTexts&) = delete;
  FaultTexts& operator=(const FaultTexts&) = delete;

  /// The fault's text, made only when someone reads it. The text taken is one no entry and no
  /// raised error holds any more; a new one is made only when the next in turn is still held.
  ErrorText text(PropertyFault&& f);

  class Text;

 private:
  std::vector<std::shared_ptr<Text>> ring_;
  std::size_t next_ = 0;
};

}  // namespace deskside
