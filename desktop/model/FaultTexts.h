// The texts of property faults that raise: the error stack's entry and the raised error share
// one. A tool that traps such failures in a loop leaves an entry for each; the entries are
// made from a few texts used in turn, so that a loop over a large form does not allocate and
// free one for every failure. (A fault that reports by result keeps no text: its entry holds
// the fault, ErrorStack.h.)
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
