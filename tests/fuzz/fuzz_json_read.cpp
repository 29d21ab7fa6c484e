// Whatever the text, the quick JSON reader and the library's parser agree on it: the same
// events on the same lines, or the same refusal; nested deeper than allowed as well.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/JsonAgree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 65536) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const int maxDepth : {200, 3}) {
    const auto a = deskside::jsonagree::compare(text, maxDepth);
    if (!a.parting.empty()) {
      std::fprintf(stderr, "the readers part at depth %d: %s\n", maxDepth, a.parting.c_str());
      std::abort();
    }
  }
  return 0;
}
