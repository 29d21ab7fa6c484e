// The failure that the data layer's inner parts throw.
//
// Only DataStore's public methods turn it into a host error (raiseHostError pushes onto the
// host's error stack). Inner code can so try something and fall back quietly, as a cursor does
// when its table changed and can no longer be read, without leaving an entry on the stack.
#pragma once
#include <string>

namespace deskside::data {

struct DataFailure {
  int code;
  std::string text;
};

[[noreturn]] inline void fail(int code, std::string text) { throw DataFailure{code, std::move(text)}; }

}  // namespace deskside::data
