#include "app/setup/HeapRoom.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace deskside::app {

namespace {

constexpr std::uintmax_t kLargeFile = 4u << 20;
constexpr std::uintptr_t kLargePage = 2u << 20;
/// A form in memory takes about five times its file.
constexpr std::uintmax_t kMemoryPerFileByte = 5;
constexpr std::uintmax_t kMostAtOnce = 1u << 30;
constexpr std::size_t kProbe = 64u << 10;
constexpr int kMostProbes = 256;

}  // namespace

void makeRoomFor(const std::filesystem::path& file) {
  std::error_code unknown;
  const std::uintmax_t bytes = std::filesystem::file_size(file, unknown);
  if (unknown || bytes < kLargeFile) return;
  // The heap then grows by this much whenever it grows, instead of a little at a time.
  const std::uintmax_t pad = std::min(bytes * kMemoryPerFileByte, kMostAtOnce);
  if (mallopt(M_TOP_PAD, int(pad)) != 1) return;
  // Blocks taken until the room left at the top runs out make the heap grow by the pad now
  // (each is small enough to come from the heap, not from a mapping of its own). Only what
  // the break moved by is marked: that is the heap's own fresh memory and nothing else,
  // whatever allocator the program runs with.
  char* const before = static_cast<char*>(sbrk(0));
  if (before == reinterpret_cast<char*>(-1)) return;
  std::vector<void*> taken;
  taken.reserve(kMostProbes);
  char* after = before;
  for (int i = 0; i < kMostProbes && after == before; ++i) {
    taken.push_back(std::malloc(kProbe));
    after = static_cast<char*>(sbrk(0));
  }
  for (void* p : taken) std::free(p);
  if (after <= before) return;
  const auto from = (reinterpret_cast<std::uintptr_t>(before) + kLargePage - 1) & ~(kLargePage - 1);
  const auto to = reinterpret_cast<std::uintptr_t>(after);
  // Refused where large pages are off: the heap simply keeps its small ones.
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace deskside::app
