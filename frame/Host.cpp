#include "frame/Host.h"

#include <cassert>

#include "frame/HostArray.h"
#include "frame/HostError.h"

namespace deskside {

namespace {
Host* current = nullptr;
}

Host& host() {
  assert(current && "no host is running");
  return *current;
}

Host* setHost(Host* h) {
  Host* old = current;
  current = h;
  return old;
}

void raiseHostError(int code, const std::string& text) {
  if (current) current->pushError(code, text);
  throw HostError(code, text);
}

}  // namespace deskside
